// How mvp and mvhelp speak, one manner for both, so that a script or an
// editor reads either the same way: the usage in one form, every problem on
// standard error as "program: file:line:column: message", and three exit
// statuses.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mvp {

enum class ExitStatus {
    Success = 0,
    Finding = 1,  // a problem in an input, a file that cannot be read or written
    Misuse = 2,   // the command line is wrong
};

[[nodiscard]] constexpr int ExitCode(ExitStatus status) { return static_cast<int>(status); }

// Where a problem lies: a file and, where known, a line and a column, both
// from 1 (0 where not known).
struct ProblemPlace {
    std::string file;
    std::size_t line = 0;
    std::size_t column = 0;
};

// "file:line:column: message", "file:line: message" or "file: message", as
// much of the place as is known. The file's name is spelt out by
// host::PrintableText here; the message must spell out anything it quotes
// itself.
[[nodiscard]] std::string PlacedMessage(const ProblemPlace& place, std::string_view message);

// "program: " and a placed message, on standard error.
void Report(std::string_view program, std::string_view placedMessage);
void ReportProblem(std::string_view program, const ProblemPlace& place, std::string_view message);

// --help: the usage on standard output; ExitStatus::Success.
[[nodiscard]] ExitStatus ShowUsage(std::string_view usage);

// A wrong command line: "program: problem", then the usage, on standard
// error; ExitStatus::Misuse.
[[nodiscard]] ExitStatus Misuse(std::string_view program, std::string_view problem, std::string_view usage);

// The options both tools answer alike: --help and -h (the usage), and
// --version ("program VERSION"), each on standard output; misuse when
// anything follows one. Nothing when `command` is none of them.
[[nodiscard]] std::optional<ExitStatus> AnswerCommonOption(std::string_view program, std::string_view command,
                                                           std::size_t argumentsAfter, std::string_view usage);

// The code to exit with once standard output is flushed: an answer that
// could not be written is a finding, said on standard error, never success.
[[nodiscard]] int FinalExitCode(std::string_view program, ExitStatus result);

}  // namespace mvp
