// The daily work on the real program in a real terminal (tmux): create a
// description, name it, save it into a directory of its own, list that
// directory and load the description again.
#include <gtest/gtest.h>

#include "tests/support/facility_in_tmux.h"

namespace mvtest {
namespace {

class WorkflowSmoke : public FacilityInTmux {};

TEST_F(WorkflowSmoke, CreateNameSaveListAndLoad) {
    // The directory is drive C: and the product's home, so it is what the
    // save dialog and the list offer.
    ASSERT_TRUE(StartAtMainMenu(/*asHome=*/true));

    // Create, with the Name typed in the editor.
    tmux_.SendText("1");
    ASSERT_TRUE(tmux_.WaitForText("Page 1 of 5 pages")) << tmux_.Capture();
    tmux_.SendKey("Enter");
    ASSERT_TRUE(tmux_.WaitForText(" Enter Printer Name ")) << tmux_.Capture();
    tmux_.SendText("epson");
    tmux_.SendKey("Enter");
    ASSERT_TRUE(tmux_.WaitForText("Name  : EPSON")) << tmux_.Capture();

    // Leave the editor and save into the offered directory.
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitForText(" Save This Description? ")) << tmux_.Capture();
    tmux_.SendText("y");
    ASSERT_TRUE(tmux_.WaitForText("Where should this printer description be copied to?")) << tmux_.Capture();
    tmux_.SendKey("Enter");
    ASSERT_TRUE(tmux_.WaitForText(" Choose ")) << tmux_.Capture();
    ASSERT_TRUE(files_.Exists("EPSON.MVP")) << tmux_.Capture();
    EXPECT_EQ(files_.Read("EPSON.MVP").size(), 1024u);

    // Modify: the list of the directory, and the description loaded from it.
    tmux_.SendText("2");
    ASSERT_TRUE(tmux_.WaitForText("Where are the printer descriptions?")) << tmux_.Capture();
    tmux_.SendKey("Enter");
    ASSERT_TRUE(tmux_.WaitForText("1 Printer Descriptions Found")) << tmux_.Capture();
    EXPECT_NE(tmux_.Capture().find("Printers in C:\\*.MVP"), std::string::npos) << tmux_.Capture();
    EXPECT_NE(tmux_.Capture().find("EPSON.MVP"), std::string::npos) << tmux_.Capture();
    tmux_.SendKey("Enter");
    ASSERT_TRUE(tmux_.WaitForText("Page 1 of 5 pages")) << tmux_.Capture();
    EXPECT_NE(tmux_.Capture().find("Name  : EPSON"), std::string::npos) << tmux_.Capture();

    // Nothing changed: Esc goes straight back to the menu, Esc again ends.
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitForText(" Choose ")) << tmux_.Capture();
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
    EXPECT_EQ(tmux_.Finish(), std::optional<int>(0));
    EXPECT_EQ(files_.Names(), std::vector<std::string>{"EPSON.MVP"});
}

}  // namespace
}  // namespace mvtest
