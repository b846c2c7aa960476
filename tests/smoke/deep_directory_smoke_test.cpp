// Started from a directory deeper than DOS reaches: the real program gives
// it a drive of its own, so the descriptions are listed from it and saved
// into it rather than the root of C:.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/facility_in_tmux.h"
#include "tests/support/tmux_steps.h"

namespace mvtest {
namespace {

class DeepDirectorySmoke : public FacilityInTmux {};

TEST_F(DeepDirectorySmoke, TheWorkingDirectoryIsTheRootOfDriveD) {
    // "C:\" and two names of 40 characters: beyond what DOS and the
    // directory prompts hold.
    const std::string deep = std::string(40, 'b') + "/" + std::string(40, 'c');
    std::filesystem::create_directories(std::filesystem::path(files_.Path()) / deep);
    files_.Write(deep + "/DEEP.MVP", std::vector<uint8_t>(1024, 0));
    files_.Write("ROOT.MVP", std::vector<uint8_t>(1024, 0));
    ASSERT_TRUE(tmux_.Start(binary_, {}, Environment({}, /*asHome=*/false), files_.Path() + "/" + deep));
    ASSERT_TRUE(AnswerOpeningQuestion());

    // The list offers the home, D:\, and finds what lies there.
    tmux_.SendText("2");
    ASSERT_TRUE(tmux_.WaitForText("Where are the printer descriptions?")) << tmux_.Capture();
    tmux_.SendKey("Enter");
    ASSERT_TRUE(tmux_.WaitForText("1 Printer Descriptions Found")) << tmux_.Capture();
    EXPECT_NE(tmux_.Capture().find("Printers in D:\\*.MVP"), std::string::npos) << tmux_.Capture();
    EXPECT_NE(tmux_.Capture().find("DEEP.MVP"), std::string::npos) << tmux_.Capture();
    EXPECT_EQ(tmux_.Capture().find("ROOT.MVP"), std::string::npos) << tmux_.Capture();
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitForText(" Choose ")) << tmux_.Capture();

    // A new description is saved there too.
    ASSERT_TRUE(RunSteps(
        tmux_, Joined({CreateNamed("epson"), LeaveToTheSaveDirectory(), {Press("Enter"), Await(" Choose ")}})));
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
    EXPECT_EQ(files_.Names(deep), (std::vector<std::string>{"DEEP.MVP", "EPSON.MVP"}));
    EXPECT_FALSE(files_.Exists("EPSON.MVP"));
}

// The word processor's program deeper than DOS reaches: found at once and
// started again, with its switch, when the user leaves.
TEST_F(DeepDirectorySmoke, TheWordProcessorFromDeepDownStartsAgain) {
    const std::string deep = std::string(40, 'w') + "/" + std::string(40, 'p');
    files_.WriteText(deep + "/MV.EXE", "#!/bin/sh\necho \"the word processor: $*\"\nsleep 5\n");
    ASSERT_EQ(::chmod((files_.Path() + "/" + deep + "/MV.EXE").c_str(), 0755), 0);
    const std::string caller = "C:\\" + std::string(40, 'W') + "\\" + std::string(40, 'P') + "\\MV.EXE";
    ASSERT_TRUE(tmux_.Start(binary_, {caller, "/S"}, Environment({"MVPRINT=1"}, false), files_.Path()));
    ASSERT_TRUE(tmux_.WaitForText("Do you want to continue ? (Y/N)")) << tmux_.Capture();
    tmux_.SendText("n");
    ASSERT_TRUE(tmux_.WaitForText("the word processor: /S")) << tmux_.Capture();
    EXPECT_EQ(tmux_.Capture().find("Can't Find Miravo"), std::string::npos) << tmux_.Capture();
}

}  // namespace
}  // namespace mvtest
