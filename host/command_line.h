// The usual manners of a command-line program, for a facility that
// otherwise takes its arguments from the word processor.
#pragma once

#include <optional>
#include <string>

namespace host {

// Answers --help and --version when started on its own (without MVPRINT:
// the word processor's arguments are never taken for these); the exit code
// when answered, nothing when the facility is to start.
[[nodiscard]] std::optional<int> AnswerCommandLine(int argc, char** argv);

// Started with MVPRINT but without the word processor's program as the
// first argument (MVPRINT left set in a shell, say): the line that tells
// the user there is no program to start again at the end; else empty.
[[nodiscard]] std::string CallerProblem(int argc, char** argv);

}  // namespace host
