// The daily work on the real program in a real terminal (tmux): create a
// description, name it, save it into a directory of its own, list that
// directory and load the description again.
#include <cstdlib>
#include <gtest/gtest.h>

#include "tests/support/scenario.h"
#include "tests/support/tmux.h"

namespace mvtest {
namespace {

TEST(WorkflowSmoke, CreateNameSaveListAndLoad) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    const char* binary = std::getenv("MVINST_BINARY");
    if (binary == nullptr || *binary == '\0') GTEST_SKIP() << "MVINST_BINARY is not set (CTest sets it)";

    // The directory is drive C: and the product's home, so it is what the
    // save dialog and the list offer.
    TempDirectory files;
    TmuxSession tmux;
    const std::vector<std::string> environment = {
        "HOME=" + files.Path(),
        "LANG=C.UTF-8",
        "MVINST_DRIVES=C=" + files.Path(),
        "MV=C:\\",
    };
    ASSERT_TRUE(tmux.Start(binary, {}, environment, files.Path()));
    ASSERT_TRUE(tmux.WaitForText("Do you want to continue ? (Y/N)")) << tmux.Capture();
    tmux.SendText("Y");
    ASSERT_TRUE(tmux.WaitForText(" Choose ")) << tmux.Capture();

    // Create, with the Name typed in the editor.
    tmux.SendText("1");
    ASSERT_TRUE(tmux.WaitForText("Page 1 of 5 pages")) << tmux.Capture();
    tmux.SendKey("Enter");
    ASSERT_TRUE(tmux.WaitForText(" Enter Printer Name ")) << tmux.Capture();
    tmux.SendText("epson");
    tmux.SendKey("Enter");
    ASSERT_TRUE(tmux.WaitForText("Name  : EPSON")) << tmux.Capture();

    // Leave the editor and save into the offered directory.
    tmux.SendKey("Escape");
    ASSERT_TRUE(tmux.WaitForText(" Save This Description? ")) << tmux.Capture();
    tmux.SendText("y");
    ASSERT_TRUE(tmux.WaitForText("Where should this printer description be copied to?")) << tmux.Capture();
    tmux.SendKey("Enter");
    ASSERT_TRUE(tmux.WaitForText(" Choose ")) << tmux.Capture();
    ASSERT_TRUE(files.Exists("EPSON.MVP")) << tmux.Capture();
    EXPECT_EQ(files.Read("EPSON.MVP").size(), 1024u);

    // Modify: the list of the directory, and the description loaded from it.
    tmux.SendText("2");
    ASSERT_TRUE(tmux.WaitForText("Where are the printer descriptions?")) << tmux.Capture();
    tmux.SendKey("Enter");
    ASSERT_TRUE(tmux.WaitForText("1 Printer Descriptions Found")) << tmux.Capture();
    EXPECT_NE(tmux.Capture().find("Printers in C:\\*.MVP"), std::string::npos) << tmux.Capture();
    EXPECT_NE(tmux.Capture().find("EPSON.MVP"), std::string::npos) << tmux.Capture();
    tmux.SendKey("Enter");
    ASSERT_TRUE(tmux.WaitForText("Page 1 of 5 pages")) << tmux.Capture();
    EXPECT_NE(tmux.Capture().find("Name  : EPSON"), std::string::npos) << tmux.Capture();

    // Nothing changed: Esc goes straight back to the menu, Esc again ends.
    tmux.SendKey("Escape");
    ASSERT_TRUE(tmux.WaitForText(" Choose ")) << tmux.Capture();
    tmux.SendKey("Escape");
    ASSERT_TRUE(tmux.WaitForProgramEnd()) << tmux.Capture();
    EXPECT_EQ(tmux.Finish(), std::optional<int>(0));
    EXPECT_EQ(files.Names(), std::vector<std::string>{"EPSON.MVP"});
}

}  // namespace
}  // namespace mvtest
