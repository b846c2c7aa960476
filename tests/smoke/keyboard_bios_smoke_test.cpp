// Alt+Esc from a real terminal (tmux sends ESC ESC) on both keyboard BIOSes:
// on the standard one only the keyboard hook makes it the extended key that
// cancels control-code entry (that BIOS itself gives a plain Esc, which is a
// code there), so the same session must end the same way on both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/facility_in_tmux.h"
#include "tests/support/tmux_steps.h"

namespace mvtest {
namespace {

class KeyboardBiosSmoke : public FacilityInTmux, public ::testing::WithParamInterface<const char*> {};

constexpr const char* EntryTitle = " Hexadecimal Entry Mode ";

TEST_P(KeyboardBiosSmoke, AltEscCancelsCodeEntry) {
    ASSERT_TRUE(StartProgramIn(80, 25, {std::string("MVINST_KEYBOARD=") + GetParam()}));
    ASSERT_TRUE(AnswerOpeningQuestion());
    const std::vector<TmuxStep> toCodeEntry = {
        Type("1"),         Await("Page 1 of 5 pages"), Press("PageDown"),
        Press("PageDown"), Await("Page 3 of 5 pages"), Press("Down"),
        Press("Enter"),    Await(EntryTitle),          Type("1A 40"),
        Await("1A 40"),
    };
    ASSERT_TRUE(RunSteps(tmux_, toCodeEntry));
    tmux_.SendKey("M-Escape");
    ASSERT_TRUE(tmux_.WaitUntil([&] { return tmux_.Capture().find(EntryTitle) == std::string::npos; }))
        << "Alt+Esc did not cancel:\n"
        << tmux_.Capture();
    const std::string page = tmux_.Capture();
    EXPECT_EQ(page.find("1A 40"), std::string::npos) << "the codes were taken:\n" << page;
    EXPECT_NE(page.find("Page 3 of 5 pages"), std::string::npos) << page;
    // Nothing changed: Esc leaves the editor for the menu, Esc there ends.
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitForText(" Choose ")) << tmux_.Capture();
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
    EXPECT_EQ(tmux_.Finish(), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(Bios, KeyboardBiosSmoke, ::testing::Values("enhanced", "standard"));

}  // namespace
}  // namespace mvtest
