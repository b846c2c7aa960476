// The editor's prompts on the real program in a real terminal (tmux): a pc
// name and a hexadecimal code string typed through the terminal's keys,
// shown on the page and saved.
#include <gtest/gtest.h>

#include "tests/support/facility_in_tmux.h"

namespace mvtest {
namespace {

class EditorSmoke : public FacilityInTmux {};

TEST_F(EditorSmoke, APcNameAndHexadecimalCodesTypedOnTheTerminal) {
    ASSERT_TRUE(StartAtMainMenu(/*asHome=*/true));
    tmux_.SendText("1");
    ASSERT_TRUE(tmux_.WaitForText("Page 1 of 5 pages")) << tmux_.Capture();

    // Page 3: the pc1 label.
    tmux_.SendKey("PageDown");
    tmux_.SendKey("PageDown");
    ASSERT_TRUE(tmux_.WaitForText("Page 3 of 5 pages")) << tmux_.Capture();
    tmux_.SendKey("Enter");
    ASSERT_TRUE(tmux_.WaitForText(" Enter pc Name ")) << tmux_.Capture();
    tmux_.SendText("Form feed");
    tmux_.SendKey("Enter");
    ASSERT_TRUE(tmux_.WaitForText("pc1 label       : Form feed")) << tmux_.Capture();

    // Its codes, typed in hexadecimal and corrected with the editing keys.
    tmux_.SendKey("Down");
    tmux_.SendKey("Enter");
    ASSERT_TRUE(tmux_.WaitForText(" Hexadecimal Entry Mode ")) << tmux_.Capture();
    tmux_.SendText("1A 40");
    tmux_.SendKey("BSpace");
    tmux_.SendKey("BSpace");
    tmux_.SendText("0C");
    ASSERT_TRUE(tmux_.WaitForText("1A 0C")) << tmux_.Capture();  // the line as typed so far
    tmux_.SendKey("Home");
    tmux_.SendKey("DC");
    tmux_.SendKey("DC");
    tmux_.SendText("1b");
    ASSERT_TRUE(tmux_.WaitForText("1b 0C")) << tmux_.Capture();
    tmux_.SendKey("Enter");
    ASSERT_TRUE(tmux_.WaitForText("pc1 codes       : 1B 0C")) << tmux_.Capture();

    // Save it under a Name, then leave.
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitForText(" Save This Description? ")) << tmux_.Capture();
    tmux_.SendText("y");
    ASSERT_TRUE(tmux_.WaitForText("Where should this printer description be copied to?")) << tmux_.Capture();
    tmux_.SendKey("Enter");
    ASSERT_TRUE(tmux_.WaitForText(" Printer Name ")) << tmux_.Capture();
    tmux_.SendText("smoke");
    tmux_.SendKey("Enter");
    ASSERT_TRUE(tmux_.WaitForText(" Choose ")) << tmux_.Capture();
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
    EXPECT_EQ(tmux_.Finish(), std::optional<int>(0));

    ASSERT_TRUE(files_.Exists("SMOKE.MVP")) << tmux_.Capture();
    const std::vector<uint8_t> file = files_.Read("SMOKE.MVP");
    ASSERT_EQ(file.size(), 1024u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 16), std::string("Form feed      \0", 16));
    EXPECT_EQ(file[368], 0x1B);  // pc1 codes
    EXPECT_EQ(file[369], 0x0C);
    EXPECT_EQ(file[370], 0xFF);
}

}  // namespace
}  // namespace mvtest
