// The tmux driver itself, on small shell programs: it must see a terminal
// that was left in a bad state as well as one that was given back.
#include <gtest/gtest.h>
#include <csignal>

#include "tests/support/tmux.h"

namespace mvtest {
namespace {

const std::vector<std::string> ShellEnvironment = {"PATH=/usr/bin:/bin"};

class TmuxDriver : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    }
    bool RunShell(const std::string& script) { return tmux_.Start("/bin/sh", {"-c", script}, ShellEnvironment, "/"); }
    TmuxSession tmux_;
};

TEST_F(TmuxDriver, SeesATerminalLeftInFullScreenRawMode) {
    // Alternate screen, hidden cursor, raw mode, application cursor keys and
    // mouse reports: and then it ends without giving any of it back.
    ASSERT_TRUE(
        RunShell("printf '\\033[?1049h\\033[?25l\\033[?1h\\033[?1000h'; stty raw -echo; printf READY; "
                 "dd bs=1 count=1 >/dev/null 2>&1; exit 3"));
    ASSERT_TRUE(tmux_.WaitForText("READY")) << tmux_.Capture();
    tmux_.SendText("q");
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
    const TmuxSession::TerminalState state = tmux_.StateAfterProgram();
    EXPECT_FALSE(state.sttyBefore.empty());
    EXPECT_NE(state.sttyBefore, state.sttyAfter);
    EXPECT_TRUE(state.alternateScreen);
    EXPECT_FALSE(state.cursorVisible);
    EXPECT_TRUE(state.applicationCursorKeys);
    EXPECT_TRUE(state.mouseReporting);
    EXPECT_EQ(tmux_.Finish(), std::optional<int>(3));
}

TEST_F(TmuxDriver, SeesATerminalGivenBackAndKeysArrive) {
    // Only the chosen environment reaches the program (no HOME of the user).
    ASSERT_TRUE(
        RunShell("printf 'home=%s\\n' \"${HOME-unset}\"; "
                 "printf '\\033[?1049h\\033[?25l'; saved=$(stty -g); stty raw -echo; printf READY; "
                 "key=$(dd bs=1 count=3 2>/dev/null); stty \"$saved\"; printf '\\033[?25h\\033[?1049l'; "
                 "printf 'got %s\\n' \"$key\" | od -An -c; exit 0"));
    ASSERT_TRUE(tmux_.WaitForText("READY")) << tmux_.Capture();
    EXPECT_EQ(tmux_.Format("#{window_width}x#{window_height}"), "80x25");
    tmux_.SendKey("Down");  // ESC [ B, three bytes
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
    EXPECT_NE(tmux_.Capture().find("033   [   B"), std::string::npos) << tmux_.Capture();
    EXPECT_NE(tmux_.Capture().find("home=unset"), std::string::npos) << tmux_.Capture();
    const TmuxSession::TerminalState state = tmux_.StateAfterProgram();
    EXPECT_EQ(state.sttyBefore, state.sttyAfter);
    EXPECT_FALSE(state.alternateScreen);
    EXPECT_TRUE(state.cursorVisible);
    EXPECT_FALSE(state.mouseReporting);
    EXPECT_EQ(tmux_.Finish(), std::optional<int>(0));
}

TEST_F(TmuxDriver, ReportsTheProgramsPidAndAnEndBySignal) {
    ASSERT_TRUE(RunShell("printf READY; exec sleep 600"));
    ASSERT_TRUE(tmux_.WaitForText("READY"));
    const pid_t pid = tmux_.ProgramPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
    EXPECT_EQ(tmux_.Finish(), std::optional<int>(128 + SIGTERM));
}

}  // namespace
}  // namespace mvtest
