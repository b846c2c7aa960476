// Help on the real program in a real terminal (tmux), started as the README
// says (the build's mvinst, no MV.HLP in the home, so the one built beside
// it serves): Ctrl+H (08h) opens help, while Backspace (DEL, 7Fh) still
// deletes in a prompt.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/facility_in_tmux.h"
#include "tests/support/help_source.h"

namespace mvtest {
namespace {

constexpr const char* HelpTitle = " Miravo Help ";

class HelpSmoke : public FacilityInTmux {
protected:
    bool HelpShown() { return tmux_.Capture().find(HelpTitle) != std::string::npos; }
};

TEST_F(HelpSmoke, CtrlHShowsTheScreensHelpAndBackspaceStillDeletes) {
    const std::string menuHelp = FirstHelpLine(800);
    const std::string nameHelp = FirstHelpLine(809);
    ASSERT_FALSE(menuHelp.empty()) << "data/help/800.txt";
    ASSERT_FALSE(nameHelp.empty()) << "data/help/809.txt";
    ASSERT_FALSE(files_.Exists("MV.HLP"));

    ASSERT_TRUE(StartAtMainMenu());
    ASSERT_TRUE(tmux_.WaitForText("4) Return to Miravo")) << tmux_.Capture();
    const std::string menu = tmux_.Capture();
    tmux_.SendKey("C-h");
    ASSERT_TRUE(tmux_.WaitForText(HelpTitle)) << tmux_.Capture();
    ASSERT_TRUE(tmux_.WaitForText(menuHelp)) << "the menu's own help:\n" << tmux_.Capture();
    EXPECT_EQ(tmux_.Capture().find("Unknown Help Request"), std::string::npos);
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitUntil([&] { return tmux_.Capture() == menu; })) << "the menu put back:\n" << tmux_.Capture();

    // The Name prompt: Backspace deletes the last letter typed...
    tmux_.SendText("1");
    ASSERT_TRUE(tmux_.WaitForText("Page 1 of 5 pages")) << tmux_.Capture();
    tmux_.SendKey("Enter");
    ASSERT_TRUE(tmux_.WaitForText(" Enter Printer Name ")) << tmux_.Capture();
    tmux_.SendText("epsonx");
    ASSERT_TRUE(tmux_.WaitForText("epsonx")) << tmux_.Capture();
    tmux_.SendKey("BSpace");
    ASSERT_TRUE(tmux_.WaitUntil([&] { return tmux_.Capture().find("epsonx") == std::string::npos; }))
        << "Backspace did not delete:\n"
        << tmux_.Capture();
    EXPECT_FALSE(HelpShown()) << "Backspace opened help:\n" << tmux_.Capture();

    // ...and Ctrl+H there shows the prompt's help, the field kept.
    tmux_.SendKey("C-h");
    ASSERT_TRUE(tmux_.WaitForText(nameHelp)) << tmux_.Capture();
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitUntil([&] { return !HelpShown(); })) << tmux_.Capture();
    tmux_.SendKey("Enter");
    ASSERT_TRUE(tmux_.WaitForText("Name  : EPSON\n")) << "the field as left by Backspace:\n" << tmux_.Capture();

    // Leave without saving.
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitForText(" Save This Description? ")) << tmux_.Capture();
    tmux_.SendText("n");
    ASSERT_TRUE(tmux_.WaitForText(" Choose ")) << tmux_.Capture();
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
    EXPECT_EQ(tmux_.Finish(), std::optional<int>(0));
}

}  // namespace
}  // namespace mvtest
