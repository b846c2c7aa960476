// Smoke tests of the questions the program asks the terminal on its way in
// (its sixteen colours, then its device attributes): run on a pseudo-
// terminal that this test answers for, with the key that ends the program
// typed before it starts. Its answers must not outlive the program, where
// the shell would read them as typed text, and the colours it reported are
// the ones the way out sets.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/common/temp_directory.h"

namespace mvtest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string LastQuestion = "\x1b]4;15;?\a";

// The terminal's answers: each colour as rgb:1212/3434/00nn, then DA1's.
std::string Answers() {
    std::string answers;
    for (int n = 0; n < 16; ++n) {
        char text[48];
        std::snprintf(text, sizeof text, "\x1b]4;%d;rgb:1212/3434/%04x\a", n, n);
        answers += text;
    }
    return answers + "\x1b[?62;22c";
}

class TerminalAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        const char* binary = std::getenv("MVINST_BINARY");
        if (binary == nullptr || *binary == '\0') GTEST_SKIP() << "MVINST_BINARY is not set (CTest sets it)";
        binary_ = binary;
    }
    void TearDown() override {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }

    // Starts the program on a fresh 80 x 25 pseudo-terminal with `typed`
    // already waiting in its input. The terminal stays open after the
    // program ends, as the shell keeps it.
    bool Start(const std::string& typed) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        int slave = -1;
        if (::openpty(&master_, &slave, nullptr, nullptr, &size) != 0) return false;
        if (::write(master_, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) return false;
        const std::string drives = "MVINST_DRIVES=C=" + home_.Path();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(master_);
            ::setsid();
            ::ioctl(slave, TIOCSCTTY, 0);
            ::dup2(slave, 0);
            ::dup2(slave, 1);
            ::dup2(slave, 2);
            if (slave > 2) ::close(slave);
            const char* argv[] = {binary_.c_str(), nullptr};
            const char* envp[] = {"PATH=/usr/bin:/bin",
                                  "TERM=xterm-256color",
                                  "LANG=C.UTF-8",
                                  "MVINST_MOUSE=off",
                                  drives.c_str(),
                                  "MV=C:\\",
                                  nullptr};
            ::execve(argv[0], const_cast<char* const*>(argv), const_cast<char* const*>(envp));
            ::_exit(127);
        }
        slave_ = slave;  // held, as the shell holds it
        return pid_ > 0;
    }

    // Reads what the program writes until `done` holds for it or `limit`
    // passes, looking again at least every 10 ms.
    template <typename Done>
    bool ReadUntil(Done done, std::chrono::milliseconds limit) {
        const auto until = Clock::now() + limit;
        while (!done(output_)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left <= 0ms) return false;
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(std::min(left, 10ms).count())) <= 0) continue;
            char chunk[4096];
            const ssize_t n = ::read(master_, chunk, sizeof chunk);
            if (n > 0) output_.append(chunk, static_cast<std::size_t>(n));
        }
        return true;
    }

    bool Ended() {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        pid_ = -1;
        status_ = status;
        return true;
    }

    // What the terminal showed after the program gave it back.
    std::string AfterTheEnd() const {
        const std::string leave = "\x1b[?1049l";
        const std::size_t at = output_.rfind(leave);
        return at == std::string::npos ? output_ : output_.substr(at + leave.size());
    }

    std::string binary_;
    TempDirectory home_;
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    int status_ = 0;
    std::string output_;
};

// The answers come 20 ms after the questions, when the program has long
// read the N that ends it: it waits for them rather than leave them to
// the shell, and sets the colours they reported on its way out.
TEST_F(TerminalAnswers, AnswersAfterTheLastKeyAreReadBeforeTheEnd) {
    ASSERT_TRUE(Start("N"));
    ASSERT_TRUE(ReadUntil([](const std::string& out) { return out.find(LastQuestion) != std::string::npos; }, 10s))
        << output_;
    std::this_thread::sleep_for(20ms);
    const std::string answers = Answers();
    ASSERT_EQ(::write(master_, answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
    ASSERT_TRUE(ReadUntil([&](const std::string&) { return Ended(); }, 10s)) << "the program did not end";
    ReadUntil([](const std::string&) { return false; }, 100ms);  // whatever the terminal echoes now
    EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << status_;
    EXPECT_EQ(AfterTheEnd(), "") << "the terminal's answers reached the shell";
    EXPECT_NE(output_.find("\x1b]4;6;rgb:1212/3434/0006\x1b\\"), std::string::npos)
        << "the reported colours are not set on the way out";
}

// A terminal that never answers delays the end only a moment.
TEST_F(TerminalAnswers, ATerminalThatDoesNotAnswerIsNotWaitedForLong) {
    ASSERT_TRUE(Start("N"));
    ASSERT_TRUE(ReadUntil([](const std::string& out) { return out.find(LastQuestion) != std::string::npos; }, 10s))
        << output_;
    const auto asked = Clock::now();
    ASSERT_TRUE(ReadUntil([&](const std::string&) { return Ended(); }, 10s)) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << status_;
    EXPECT_LT(Clock::now() - asked, 3s);
}

}  // namespace
}  // namespace mvtest
