// The editor's prompts on the real program in a real terminal (tmux): a pc
// name and a hexadecimal code string typed through the terminal's keys,
// shown on the page and saved.
#include <gtest/gtest.h>

#include "tests/support/facility_in_tmux.h"
#include "tests/support/screen_facts.h"
#include "tests/support/tmux_steps.h"

namespace mvtest {
namespace {

class EditorSmoke : public FacilityInTmux {};

TEST_F(EditorSmoke, APcNameAndHexadecimalCodesTypedOnTheTerminal) {
    ASSERT_TRUE(StartAtMainMenu(/*asHome=*/true));
    const std::vector<TmuxStep> typeNameAndCodesThenSave = Joined({
        {
            Type("1"),
            Await("Page 1 of 5 pages"),
            // Page 3: the pc1 label.
            Press("PageDown"),
            Press("PageDown"),
            Await("Page 3 of 5 pages"),
            Press("Enter"),
            Await(" Enter pc Name "),
            Type("Form feed"),
            Press("Enter"),
            Await("pc1 label       : Form feed"),
            // Its codes, typed in hexadecimal and corrected with the editing keys.
            Press("Down"),
            Press("Enter"),
            Await(" Hexadecimal Entry Mode "),
            Type("1A 40"),
            Press("BSpace"),
            Press("BSpace"),
            Type("0C"),
            Await("1A 0C"),  // the line as typed so far
            Press("Home"),
            Press("DC"),
            Press("DC"),
            Type("1b"),
            Await("1b 0C"),
            Press("Enter"),
            Await("pc1 codes       : 1B 0C"),
        },
        // Save it under a Name, then leave.
        LeaveToTheSaveDirectory(),
        {
            Press("Enter"),
            Await(" Printer Name "),
            Type("smoke"),
            Press("Enter"),
            Await(" Choose "),
            Press("Escape"),
        },
    });
    ASSERT_TRUE(RunSteps(tmux_, typeNameAndCodesThenSave));
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
    EXPECT_EQ(tmux_.Finish(), std::optional<int>(0));

    ASSERT_TRUE(files_.Exists("SMOKE.MVP")) << tmux_.Capture();
    const std::vector<uint8_t> file = files_.Read("SMOKE.MVP");
    ASSERT_EQ(file.size(), facts::DescriptionFileBytes);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 16), std::string("Form feed      \0", 16));
    EXPECT_EQ(file[368], 0x1B);  // pc1 codes
    EXPECT_EQ(file[369], 0x0C);
    EXPECT_EQ(file[370], 0xFF);
}

}  // namespace
}  // namespace mvtest
