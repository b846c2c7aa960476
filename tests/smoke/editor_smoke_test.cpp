// The editor's prompts on the real program in a real terminal (tmux): a pc
// name and a hexadecimal code string typed through the terminal's keys,
// shown on the page and saved.
#include <cstdlib>
#include <gtest/gtest.h>

#include "tests/support/scenario.h"
#include "tests/support/tmux.h"

namespace mvtest {
namespace {

TEST(EditorSmoke, APcNameAndHexadecimalCodesTypedOnTheTerminal) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    const char* binary = std::getenv("MVINST_BINARY");
    if (binary == nullptr || *binary == '\0') GTEST_SKIP() << "MVINST_BINARY is not set (CTest sets it)";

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
    tmux.SendText("1");
    ASSERT_TRUE(tmux.WaitForText("Page 1 of 5 pages")) << tmux.Capture();

    // Page 3: the pc1 label.
    tmux.SendKey("PageDown");
    tmux.SendKey("PageDown");
    ASSERT_TRUE(tmux.WaitForText("Page 3 of 5 pages")) << tmux.Capture();
    tmux.SendKey("Enter");
    ASSERT_TRUE(tmux.WaitForText(" Enter pc Name ")) << tmux.Capture();
    tmux.SendText("Form feed");
    tmux.SendKey("Enter");
    ASSERT_TRUE(tmux.WaitForText("pc1 label       : Form feed")) << tmux.Capture();

    // Its codes, typed in hexadecimal and corrected with the editing keys.
    tmux.SendKey("Down");
    tmux.SendKey("Enter");
    ASSERT_TRUE(tmux.WaitForText(" Hexadecimal Entry Mode ")) << tmux.Capture();
    tmux.SendText("1A 40");
    tmux.SendKey("BSpace");
    tmux.SendKey("BSpace");
    tmux.SendText("0C");
    ASSERT_TRUE(tmux.WaitForText("1A 0C")) << tmux.Capture();  // the line as typed so far
    tmux.SendKey("Home");
    tmux.SendKey("DC");
    tmux.SendKey("DC");
    tmux.SendText("1b");
    ASSERT_TRUE(tmux.WaitForText("1b 0C")) << tmux.Capture();
    tmux.SendKey("Enter");
    ASSERT_TRUE(tmux.WaitForText("pc1 codes       : 1B 0C")) << tmux.Capture();

    // Save it under a Name, then leave.
    tmux.SendKey("Escape");
    ASSERT_TRUE(tmux.WaitForText(" Save This Description? ")) << tmux.Capture();
    tmux.SendText("y");
    ASSERT_TRUE(tmux.WaitForText("Where should this printer description be copied to?")) << tmux.Capture();
    tmux.SendKey("Enter");
    ASSERT_TRUE(tmux.WaitForText(" Printer Name ")) << tmux.Capture();
    tmux.SendText("smoke");
    tmux.SendKey("Enter");
    ASSERT_TRUE(tmux.WaitForText(" Choose ")) << tmux.Capture();
    tmux.SendKey("Escape");
    ASSERT_TRUE(tmux.WaitForProgramEnd()) << tmux.Capture();
    EXPECT_EQ(tmux.Finish(), std::optional<int>(0));

    ASSERT_TRUE(files.Exists("SMOKE.MVP")) << tmux.Capture();
    const std::vector<uint8_t> file = files.Read("SMOKE.MVP");
    ASSERT_EQ(file.size(), 1024u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 16), std::string("Form feed      \0", 16));
    EXPECT_EQ(file[368], 0x1B);  // pc1 codes
    EXPECT_EQ(file[369], 0x0C);
    EXPECT_EQ(file[370], 0xFF);
}

}  // namespace
}  // namespace mvtest
