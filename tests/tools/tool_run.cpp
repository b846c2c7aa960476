#include "tests/tools/tool_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

#include "tests/common/temp_directory.h"

namespace tooltest {

namespace {

constexpr int kExecFailed = 127;
constexpr std::size_t kPipeChunkBytes = 4096;

// A writer that fills the pipe for as long as anyone reads it, then ends
// (the write fails, or SIGPIPE ends it). Its own process, so that the
// program's end lets it go.
[[noreturn]] void WriteForEver(int writeEnd) {
    std::signal(SIGPIPE, SIG_DFL);
    const std::vector<uint8_t> chunk(kPipeChunkBytes, 'y');
    while (mvtest::WriteAll(writeEnd, chunk)) {
    }
    ::_exit(0);
}

// In the forked child: standard input as asked; -1 when it cannot be made.
int OpenInput(StandardInput input, int reportFd) {
    switch (input) {
        case StandardInput::Empty:
            return ::open("/dev/null", O_RDONLY);
        case StandardInput::Endless:
            return ::open("/dev/zero", O_RDONLY);
        case StandardInput::EndlessPipe: {
            int ends[2] = {-1, -1};
            if (::pipe(ends) != 0) return -1;
            const pid_t writer = ::fork();
            if (writer < 0) return -1;
            if (writer == 0) {
                ::close(reportFd);  // the test reads the report until every writer of it is gone
                ::close(ends[0]);
                WriteForEver(ends[1]);
            }
            ::close(ends[1]);
            return ends[0];
        }
    }
    return -1;
}

}  // namespace

ToolRun RunProgram(const std::string& program, const std::vector<std::string>& arguments, const RunOptions& options) {
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const mvtest::ChildResult child = mvtest::RunChild(
        [&](int reportFd) {
            std::vector<char*> argv;
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            const int input = OpenInput(options.input, reportFd);
            const int output = options.outputTo != nullptr ? ::open(options.outputTo, O_WRONLY) : reportFd;
            if (input < 0 || output < 0 || ::dup2(input, STDIN_FILENO) < 0 || ::dup2(output, STDOUT_FILENO) < 0 ||
                ::dup2(reportFd, STDERR_FILENO) < 0) {
                ::_exit(kExecFailed);
            }
            if (input != STDIN_FILENO) ::close(input);
            if (output != reportFd) ::close(output);
            ::execve(program.c_str(), argv.data(), options.environment);
            ::_exit(kExecFailed);
        },
        options.limit);
    ToolRun run;
    run.hung = child.hung;
    run.output.assign(child.report.begin(), child.report.end());
    if (WIFEXITED(child.status)) run.exitCode = WEXITSTATUS(child.status);
    return run;
}

Answer RunForOutput(const std::string& program, const std::vector<std::string>& arguments, RunOptions options) {
    const mvtest::TempDirectory scratch("mvoutput");
    scratch.WriteText("stdout", "");  // the runner opens it as it is
    const std::string outputFile = scratch.File("stdout");
    options.outputTo = outputFile.c_str();
    Answer answer;
    answer.run = RunProgram(program, arguments, options);
    answer.standardOutput = scratch.ReadText("stdout");
    return answer;
}

std::string MvpProgram() { return std::string(MVINST_BUILD_DIRECTORY) + "/tools/mvp/mvp"; }
std::string MvhelpProgram() { return std::string(MVINST_BUILD_DIRECTORY) + "/mvhelp"; }

}  // namespace tooltest
