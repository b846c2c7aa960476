// The mouse on the real program in a real terminal (tmux): the program asks
// for the terminal's mouse reports, and SGR reports as a terminal sends
// them walk the menu and choose from it; the reports are off whenever the
// terminal is given away (the word processor started, a stop) and on again
// when it is taken back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/facility_in_tmux.h"
#include "tests/support/screen_facts.h"

namespace mvtest {
namespace {

// An SGR report of motion with no button held, at a 1-based cell.
std::string Motion(int column, int row) {
    return "\x1b[<35;" + std::to_string(column) + ";" + std::to_string(row) + "M";
}

class MouseSmoke : public FacilityInTmux {
protected:
    // At the menu: seven reports, six changes of row, walk the highlight
    // from the first item to the second and a left click chooses it; Esc
    // leaves the directory prompt and Esc again ends the run, which leaves
    // the terminal without mouse reports.
    void ChooseModifyByMouseThenLeave() {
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
};

TEST_F(MouseSmoke, MotionWalksTheMenuAndALeftClickChooses) {
    ASSERT_TRUE(StartAtMainMenu());
    EXPECT_EQ(tmux_.Format("#{mouse_any_flag} #{mouse_sgr_flag}"), "1 1") << "mouse reports asked for";
    ChooseModifyByMouseThenLeave();
}

// Started by the word processor, the program hands the terminal to it with
// the mouse reports turned off: a right click at the opening question is
// No, and the word processor (a shell script standing in for it) then runs
// in a terminal that sends it no mouse reports.
TEST_F(MouseSmoke, TheWordProcessorGetsTheTerminalWithoutMouseReports) {
    files_.WriteText("MV.EXE", "#!/bin/sh\necho \"the word processor: $*\"\nread answer\necho \"read: $answer\"\n");
    ASSERT_EQ(::chmod((files_.Path() + "/MV.EXE").c_str(), 0755), 0);
    ASSERT_TRUE(tmux_.Start(binary_, {"C:\\MV.EXE", "/S"}, Environment({"MVPRINT=1"}, false), files_.Path()));
    ASSERT_TRUE(tmux_.WaitForText(facts::OpeningQuestion)) << tmux_.Capture();
    EXPECT_EQ(tmux_.Format("#{mouse_any_flag} #{mouse_sgr_flag}"), "1 1") << "mouse reports asked for";

    tmux_.SendText("\x1b[<2;40;12M\x1b[<2;40;12m");
    ASSERT_TRUE(tmux_.WaitForText("the word processor: /S")) << tmux_.Capture();
    EXPECT_EQ(tmux_.Format("#{mouse_any_flag} #{mouse_button_flag} #{mouse_standard_flag} #{mouse_sgr_flag}"),
              "0 0 0 0")
        << "the word processor was left with mouse reports";
    EXPECT_EQ(tmux_.Format("#{alternate_on}"), "0");
    // Its input is the plain terminal again: a line typed reaches it as typed.
    tmux_.SendText("abc\r");
    ASSERT_TRUE(tmux_.WaitForText("read: abc")) << tmux_.Capture();
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
    EXPECT_EQ(tmux_.Finish(), std::optional<int>(0));
}

// A child of `parent`, or -1: the process whose parent it is, by the
// fourth field of /proc/<pid>/stat (after the command's parenthesis).
pid_t ChildOf(pid_t parent) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const std::size_t end = line.rfind(')');
        if (end == std::string::npos) continue;
        std::istringstream fields(line.substr(end + 1));
        char state = 0;
        long ppid = -1;
        fields >> state >> ppid;
        if (ppid == parent) return static_cast<pid_t>(std::stol(name));
    }
    return -1;
}

// Stopped (as by Ctrl+Z in a shell), the program gives the terminal back
// with the mouse reports off; continued, it takes them again and the mouse
// works as before. A shell with job control runs it, so that its stop is
// not discarded (as it would be in the orphaned process group of a pane
// running it directly), and runs `fg` when a line is typed.
TEST_F(MouseSmoke, AStopGivesTheMouseReportsBackAndTheContinuationTakesThemAgain) {
    const char* bash = "/bin/bash";
    if (::access(bash, X_OK) != 0) GTEST_SKIP() << "no " << bash << " to stop and continue the program";
    ASSERT_TRUE(StartProgramThrough(
        {bash, "--norc", "--noprofile", "-m", "-c", "\"$0\"; echo \"[stopped: $?]\"; read line; fg"}, {}));
    ASSERT_TRUE(AnswerOpeningQuestion());
    EXPECT_EQ(tmux_.Format("#{mouse_any_flag} #{mouse_sgr_flag}"), "1 1");
    pid_t program = -1;
    ASSERT_TRUE(tmux_.WaitUntil([&] { return (program = ChildOf(tmux_.ProgramPid())) > 0; }));

    ASSERT_EQ(::kill(program, SIGTSTP), 0);
    ASSERT_TRUE(tmux_.WaitForText("[stopped: 148]")) << tmux_.Capture();
    EXPECT_EQ(tmux_.Format("#{mouse_any_flag} #{mouse_sgr_flag} #{alternate_on}"), "0 0 0")
        << "the shell was left with mouse reports";

    tmux_.SendText("\r");
    ASSERT_TRUE(tmux_.WaitUntil([&] { return tmux_.Format("#{mouse_any_flag} #{mouse_sgr_flag}") == "1 1"; }))
        << "mouse reports not asked for again";
    ASSERT_TRUE(tmux_.WaitForText("4) Return to Miravo")) << tmux_.Capture();
    ChooseModifyByMouseThenLeave();
}

}  // namespace
}  // namespace mvtest
