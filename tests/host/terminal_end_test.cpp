// The process's terminal on a pseudo-terminal of the test's own: a process
// that ends by an uncaught exception while the terminal is taken gives it
// back before the reason is written, so that the reason is left on the
// main screen for the user to read and not on the alternate one.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <stdexcept>
#include <string>

#include "host/terminal.h"

namespace hosttest {
namespace {

constexpr const char* kLeaveAlternateScreen = "\x1b[?1049l";
constexpr const char* kReason = "the test's own failure";

// As an exception no one catches ends a process: std::terminate while it
// is the current one.
[[noreturn]] void EndByAnException() {
    try {
        throw std::runtime_error(kReason);
    } catch (...) {
        std::terminate();
    }
}

TEST(TerminalEnd, AnUncaughtExceptionGivesTheTerminalBackBeforeItsReasonIsWritten) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    int slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &size), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(master);
        ::setsid();
        ::dup2(slave, STDIN_FILENO);
        ::dup2(slave, STDOUT_FILENO);
        ::dup2(slave, STDERR_FILENO);
        host::TerminalProfile profile;
        profile.applicationKeypad = true;
        if (!host::terminal::Open(profile)) ::_exit(2);
        EndByAnException();
    }
    ::close(slave);
    std::string output;
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) break;
        char chunk[4096];
        const ssize_t n = ::read(master, chunk, sizeof chunk);
        if (n <= 0) break;  // EIO: the child and its terminal are gone
        output.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(master);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << "status " << status;

    const std::size_t left = output.find(kLeaveAlternateScreen);
    const std::size_t reason = output.find(kReason);
    ASSERT_NE(left, std::string::npos) << "the terminal was not given back";
    ASSERT_NE(reason, std::string::npos) << "the reason was not written:\n" << output;
    EXPECT_LT(left, reason) << "the reason went to the alternate screen, gone when it is left";
}

}  // namespace
}  // namespace hosttest
