// The command-line programs run as a script runs them, each in a process of
// its own under a time limit: a program that waits for ever (on a FIFO, on
// an input that never ends) is killed and reported as hung, never left to
// hold the test run.
#pragma once

#include <unistd.h>  // environ

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace tooltest {

// What the program reads as its standard input.
enum class StandardInput {
    Empty,        // /dev/null
    Endless,      // /dev/zero: a device that never ends
    EndlessPipe,  // a pipe whose writer never stops (until the reader has gone)
};

struct RunOptions {
    char** environment = environ;
    // Standard output to this file, and `output` holding standard error
    // alone; without it both go to `output`.
    const char* outputTo = nullptr;
    StandardInput input = StandardInput::Empty;
    std::chrono::milliseconds limit = mvtest::kChildSafetyLimit;
};

struct ToolRun {
    int exitCode = -1;  // -1: ended by a signal, or never started
    bool hung = false;  // killed at the time limit
    std::string output;
};

ToolRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const RunOptions& options = {});

// A run with its standard output kept apart from its standard error, for
// answers read line by line, where a warning must not read as a line of
// them. `options.outputTo` is the run's own.
struct Answer {
    ToolRun run;                 // run.output: what it said on standard error
    std::string standardOutput;  // what it printed
};
Answer RunForOutput(const std::string& program, const std::vector<std::string>& arguments, RunOptions options = {});

// The programs of this build.
std::string MvpProgram();
std::string MvhelpProgram();

}  // namespace tooltest
