// The daily work on the real program in a real terminal (tmux): create a
// description, name it, save it into a directory of its own, list that
// directory and load the description again.
#include <gtest/gtest.h>

#include "tests/support/facility_in_tmux.h"
#include "tests/support/screen_facts.h"
#include "tests/support/tmux_steps.h"

namespace mvtest {
namespace {

class WorkflowSmoke : public FacilityInTmux {};

TEST_F(WorkflowSmoke, CreateNameSaveListAndLoad) {
    // The directory is drive C: and the product's home, so it is what the
    // save dialog and the list offer.
    ASSERT_TRUE(StartAtMainMenu(/*asHome=*/true));

    const std::vector<TmuxStep> createAndSave = Joined({
        // Create, with the Name typed in the editor.
        CreateNamed("epson"),
        // Leave the editor and save into the offered directory.
        LeaveToTheSaveDirectory(),
        {Press("Enter"), Await(" Choose ")},
    });
    ASSERT_TRUE(RunSteps(tmux_, createAndSave));
    ASSERT_TRUE(files_.Exists("EPSON.MVP")) << tmux_.Capture();
    EXPECT_EQ(files_.Read("EPSON.MVP").size(), facts::DescriptionFileBytes);

    // Modify: the list of the directory, and the description loaded from it.
    const std::vector<TmuxStep> listAndLoad = {
        Type("2"),
        Await("Where are the printer descriptions?"),
        Press("Enter"),
        Await("1 Printer Descriptions Found"),
    };
    ASSERT_TRUE(RunSteps(tmux_, listAndLoad));
    EXPECT_NE(tmux_.Capture().find("Printers in C:\\*.MVP"), std::string::npos) << tmux_.Capture();
    EXPECT_NE(tmux_.Capture().find("EPSON.MVP"), std::string::npos) << tmux_.Capture();
    ASSERT_TRUE(RunSteps(tmux_, {Press("Enter"), Await("Page 1 of 5 pages")}));
    EXPECT_NE(tmux_.Capture().find("Name  : EPSON"), std::string::npos) << tmux_.Capture();

    // Nothing changed: Esc goes straight back to the menu, Esc again ends.
    ASSERT_TRUE(RunSteps(tmux_, {Press("Escape"), Await(" Choose "), Press("Escape")}));
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
    EXPECT_EQ(tmux_.Finish(), std::optional<int>(0));
    EXPECT_EQ(files_.Names(), std::vector<std::string>{"EPSON.MVP"});
}

}  // namespace
}  // namespace mvtest
