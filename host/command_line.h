// The usual manners of a command-line program, for a facility that
// otherwise takes its arguments from the word processor.
#pragma once

#include <optional>

namespace host {

// Answers --help and --version when started on its own (without MVPRINT:
// the word processor's arguments are never taken for these); the exit code
// when answered, nothing when the facility is to start.
[[nodiscard]] std::optional<int> AnswerCommandLine(int argc, char** argv);

}  // namespace host
