// What mvp and mvhelp read is bounded: a file, standard input or a pipe past
// the bound is refused with a message that gives the bound, at once and in
// bounded memory; a named input that is not a regular file (a device, a FIFO
// no one writes, a directory) is refused without being waited on. Each run
// has a time limit far beyond what a bounded read takes, so that a read that
// waits for ever fails the test instead of holding it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/common/temp_directory.h"
#include "tests/support/child_process.h"
#include "tests/tools/tool_run.h"
#include "tools/mvhelp/input_limits.h"
#include "tools/mvp/file_io.h"
#include "tools/mvp/input_limits.h"

namespace {

using mvtest::TempDirectory;

// Milliseconds for a run that reads at most a few hundred kilobytes.
constexpr std::chrono::milliseconds kPromptly{20000};
constexpr std::size_t kFarTooLargeBytes = std::size_t{300} << 20;  // the 300 MB a user gave mvp build

std::string Refusal(const mvp::ReadLimit& limit) {
    return "cannot be read: more than " + std::to_string(limit.mostBytes) + " bytes, the most read of " + limit.what;
}

// A file of `bytes` zero bytes that takes no room on the disk.
void MakeSparse(const std::string& path, std::size_t bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(bytes)), 0);
    ::close(fd);
}

// The reader's answer for `path`, in a process of its own under the time
// limit: "N bytes" or the error.
std::string ReadAnswer(const std::string& path, const mvp::ReadLimit& limit) {
    const mvtest::ChildResult child = mvtest::RunChild(
        [&](int reportFd) {
            std::string error;
            const auto bytes = mvp::ReadWholeFile(path, limit, error);
            const std::string answer = bytes ? std::to_string(bytes->size()) + " bytes" : error;
            (void)mvtest::WriteAll(reportFd, std::vector<uint8_t>(answer.begin(), answer.end()));
        },
        kPromptly);
    if (child.hung) return "hung";
    return std::string(child.report.begin(), child.report.end());
}

constexpr mvp::ReadLimit kSmall{16, "a small test file"};
const std::string kSmallRefusal = "more than 16 bytes, the most read of a small test file";

TEST(BoundedRead, AFileIsReadUpToItsLimitAndNoFurther) {
    TempDirectory dir;
    struct Case {
        std::string path;
        std::string answer;
    };
    dir.Write("empty", {});
    dir.Write("at", std::vector<uint8_t>(16, 'a'));
    dir.Write("past", std::vector<uint8_t>(17, 'a'));
    MakeSparse(dir.File("huge"), kFarTooLargeBytes);
    const std::vector<Case> cases = {
        {dir.File("empty"), "0 bytes"},
        {dir.File("at"), "16 bytes"},
        {dir.File("past"), kSmallRefusal},
        {dir.File("huge"), kSmallRefusal},
        // A regular file whose size says 0 and that holds more: the read
        // itself stops one byte past the limit.
        {"/proc/self/status", kSmallRefusal},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAnswer(c.path, kSmall), c.answer) << c.path;
}

TEST(BoundedRead, WhatIsNotARegularFileIsRefusedWithoutWaitingOnIt) {
    TempDirectory dir;
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);  // no writer: an open for reading would wait for one
    dir.MakeDirectory("directory");
    ASSERT_EQ(::symlink("fifo", dir.File("link").c_str()), 0);
    struct Case {
        std::string path;
        std::string answer;
    };
    const std::vector<Case> cases = {
        {dir.File("fifo"), "not a regular file"},  {dir.File("link"), "not a regular file"},
        {"/dev/zero", "not a regular file"},       {"/dev/null", "not a regular file"},
        {dir.File("directory"), "Is a directory"}, {dir.File("none"), "No such file or directory"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAnswer(c.path, kSmall), c.answer) << c.path;
}

TEST(BoundedRead, StandardInputIsAPipeReadUpToTheSameLimit) {
    for (const std::size_t bytes : {std::size_t{0}, std::size_t{16}, std::size_t{17}, std::size_t{4096}}) {
        SCOPED_TRACE(bytes);
        const mvtest::ChildResult child = mvtest::RunChild(
            [&](int reportFd) {
                int ends[2] = {-1, -1};
                if (::pipe(ends) != 0) return;
                (void)mvtest::WriteAll(ends[1], std::vector<uint8_t>(bytes, 'p'));  // within the pipe's buffer
                ::close(ends[1]);
                ::dup2(ends[0], STDIN_FILENO);
                std::string error;
                const auto read = mvp::ReadWholeFile("-", kSmall, error);
                const std::string answer = read ? std::to_string(read->size()) + " bytes" : error;
                (void)mvtest::WriteAll(reportFd, std::vector<uint8_t>(answer.begin(), answer.end()));
            },
            kPromptly);
        ASSERT_FALSE(child.hung);
        const std::string answer(child.report.begin(), child.report.end());
        EXPECT_EQ(answer, bytes <= 16 ? std::to_string(bytes) + " bytes" : kSmallRefusal);
    }
}

TEST(BoundedReadCommands, DevicesFifosAndDirectoriesAreRefusedAtOnce) {
    TempDirectory dir;
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
    dir.MakeDirectory("directory");
    const std::string mvp = tooltest::MvpProgram();
    const std::string mvhelp = tooltest::MvhelpProgram();
    const std::string out = dir.File("OUT");
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<Case> cases = {
        {mvp, {"check", "/dev/zero"}, "/dev/zero: cannot be read: not a regular file"},
        {mvp, {"show", "/dev/zero"}, "mvp: /dev/zero: cannot be read: not a regular file"},
        {mvp, {"check", dir.File("fifo")}, "fifo: cannot be read: not a regular file"},
        {mvp, {"show", dir.File("fifo")}, "fifo: cannot be read: not a regular file"},
        {mvp, {"build", dir.File("fifo"), "-o", out}, "fifo: cannot be read: not a regular file"},
        {mvp, {"check", dir.File("directory")}, "directory: cannot be read: Is a directory"},
        {mvhelp, {"list", dir.File("fifo")}, "fifo: cannot be read: not a regular file"},
        {mvhelp, {"dump", "/dev/zero", "800"}, "/dev/zero: cannot be read: not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.arguments[0] + " " + c.arguments[1]);
        const tooltest::ToolRun run = tooltest::RunProgram(c.program, c.arguments, {.limit = kPromptly});
        ASSERT_FALSE(run.hung) << "waited on " << c.arguments[1];
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    EXPECT_FALSE(dir.Exists("OUT"));
}

TEST(BoundedReadCommands, AnInputPastItsBoundIsRefusedNamingTheBound) {
    TempDirectory dir;
    MakeSparse(dir.File("huge"), kFarTooLargeBytes);
    MakeSparse(dir.File("help-file-past"), mvhelp::kHelpFileLimit.mostBytes + 1);
    dir.WriteText("sources/800.txt", std::string(mvhelp::kHelpSourceLimit.mostBytes + 1, 'x'));
    const std::string mvp = tooltest::MvpProgram();
    const std::string mvhelp = tooltest::MvhelpProgram();
    const std::string out = dir.File("OUT");
    using tooltest::StandardInput;
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        StandardInput input;
        std::string message;
    };
    const std::string description = Refusal(mvp::kDescriptionFileLimit);
    const std::string text = Refusal(mvp::kDescriptionTextLimit);
    const std::vector<Case> cases = {
        {mvp, {"build", dir.File("huge"), "-o", out}, StandardInput::Empty, "mvp: " + dir.File("huge") + ": " + text},
        {mvp, {"show", dir.File("huge")}, StandardInput::Empty, "mvp: " + dir.File("huge") + ": " + description},
        {mvp, {"check", dir.File("huge")}, StandardInput::Empty, dir.File("huge") + ": " + description},
        {mvp, {"build", "-", "-o", out}, StandardInput::Endless, "mvp: -: " + text},
        {mvp, {"build", "-", "-o", out}, StandardInput::EndlessPipe, "mvp: -: " + text},
        {mvp, {"show", "-"}, StandardInput::EndlessPipe, "mvp: -: " + description},
        {mvp, {"check", "-"}, StandardInput::Endless, "-: " + description},
        {mvhelp, {"list", dir.File("huge")}, StandardInput::Empty, Refusal(mvhelp::kHelpFileLimit)},
        {mvhelp, {"list", dir.File("help-file-past")}, StandardInput::Empty, Refusal(mvhelp::kHelpFileLimit)},
        {mvhelp, {"dump", "-", "800"}, StandardInput::EndlessPipe, "mvhelp: -: " + Refusal(mvhelp::kHelpFileLimit)},
        {mvhelp,
         {"build", dir.File("sources"), "-o", out},
         StandardInput::Empty,
         "800.txt: " + Refusal(mvhelp::kHelpSourceLimit)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.arguments[0] + " " + c.arguments[1] + " input " +
                     std::to_string(static_cast<int>(c.input)));
        const tooltest::ToolRun run =
            tooltest::RunProgram(c.program, c.arguments, {.input = c.input, .limit = kPromptly});
        ASSERT_FALSE(run.hung);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    EXPECT_FALSE(dir.Exists("OUT"));
}

// At the bounds: the largest description mvp reads gives a text within the
// bound of texts, so that show then build still gives back its very bytes;
// the largest help file build could make is listed; a source as large as a
// source may be reaches the compiler's own rules.
TEST(BoundedReadCommands, InputsAtTheBoundsAreReadWhole) {
    TempDirectory dir;
    std::mt19937 generator(1);
    std::vector<uint8_t> largest(mvp::kDescriptionFileLimit.mostBytes);
    for (uint8_t& byte : largest) byte = static_cast<uint8_t>(generator());
    dir.Write("LARGEST.MVP", largest);
    const std::string mvp = tooltest::MvpProgram();
    const tooltest::ToolRun show = tooltest::RunProgram(mvp, {"show", dir.File("LARGEST.MVP"), "-o", dir.File("t")});
    ASSERT_EQ(show.exitCode, 0) << show.output;
    EXPECT_LE(dir.Read("t").size(), mvp::kDescriptionTextLimit.mostBytes);
    const tooltest::ToolRun build = tooltest::RunProgram(mvp, {"build", dir.File("t"), "-o", dir.File("AGAIN.MVP")});
    ASSERT_EQ(build.exitCode, 0) << build.output;
    EXPECT_EQ(dir.Read("AGAIN.MVP"), largest);

    MakeSparse(dir.File("help-file-at"), mvhelp::kHelpFileLimit.mostBytes);
    const tooltest::ToolRun list = tooltest::RunProgram(tooltest::MvhelpProgram(), {"list", dir.File("help-file-at")});
    EXPECT_EQ(list.exitCode, 0) << list.output;
    EXPECT_EQ(list.output, "number  offset  bytes  lines\n");  // an index length of 0: no entries

    std::string source;
    while (source.size() < mvhelp::kHelpSourceLimit.mostBytes) source += std::string(38, 'x') + "\n";
    source.resize(mvhelp::kHelpSourceLimit.mostBytes);
    dir.WriteText("sources/800.txt", source);
    const tooltest::ToolRun compile =
        tooltest::RunProgram(tooltest::MvhelpProgram(), {"build", dir.File("sources"), "-o", dir.File("MV.HLP")});
    EXPECT_EQ(compile.exitCode, 1);
    EXPECT_NE(compile.output.find("bytes; a help text holds at most 4800"), std::string::npos) << compile.output;
    EXPECT_EQ(compile.output.find(Refusal(mvhelp::kHelpSourceLimit)), std::string::npos) << compile.output;
}

// The manual pages give the bounds the programs keep.
TEST(BoundedReadCommands, TheManualPagesGiveTheBounds) {
    struct Case {
        const char* page;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"mvp.1", mvp::kDescriptionFileLimit.mostBytes},
        {"mvp.1", mvp::kDescriptionTextLimit.mostBytes},
        {"mvhelp.1", mvhelp::kHelpSourceLimit.mostBytes},
        {"mvhelp.1", mvhelp::kHelpFileLimit.mostBytes},
    };
    for (const Case& c : cases) {
        std::ifstream in(std::string(MVINST_SOURCE_DIRECTORY) + "/data/man/" + c.page);
        const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_FALSE(page.empty()) << c.page;
        EXPECT_NE(page.find(" " + std::to_string(c.bytes) + " bytes"), std::string::npos) << c.page << ": " << c.bytes;
    }
}

}  // namespace
