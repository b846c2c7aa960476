// The mouse on the real program in a real terminal (tmux): the program asks
// for the terminal's mouse reports, and SGR reports as a terminal sends
// them walk the menu and choose from it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/facility_in_tmux.h"

namespace mvtest {
namespace {

class MouseSmoke : public FacilityInTmux {};

// An SGR report of motion with no button held, at a 1-based cell.
std::string Motion(int column, int row) {
    return "\x1b[<35;" + std::to_string(column) + ";" + std::to_string(row) + "M";
}

TEST_F(MouseSmoke, MotionWalksTheMenuAndALeftClickChooses) {
    ASSERT_TRUE(StartAtMainMenu());
    EXPECT_EQ(tmux_.Format("#{mouse_any_flag} #{mouse_sgr_flag}"), "1 1") << "mouse reports asked for";
    // Seven reports, six changes of row: the sixth walks the highlight
    // from the first item to the second; a left click then chooses it.
    std::string reports;
    for (int row = 10; row <= 16; ++row) reports += Motion(40, row);
    reports += "\x1b[<0;40;16M\x1b[<0;40;16m";
    tmux_.SendText(reports);
    ASSERT_TRUE(tmux_.WaitForText("Where are the printer descriptions?")) << tmux_.Capture();
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitForText(" Choose ")) << tmux_.Capture();
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
    EXPECT_FALSE(tmux_.StateAfterProgram().mouseReporting) << "mouse reports are still on";
    EXPECT_EQ(tmux_.Finish(), std::optional<int>(0));
}

}  // namespace
}  // namespace mvtest
