/*
 * Builds the messages a command-line tool prints and settles the status it exits with. Problems
 * and misuse go to stderr, while the usage and version that were asked for go to stdout.
 * AnswerCommonOption deals with the options that need no further work, and FinalExitCode comes
 * last, once all output is written.
 */
#include "tools/mvp/diagnostics.h"

#include <cstdio>

#include "host/printable_text.h"
#include "tools/mvp/file_io.h"

namespace mvp {

std::string PlacedMessage(const ProblemPlace& place, std::string_view message) {
    std::string placed = host::PrintableText(place.file);
    if (place.line != 0) {
        placed += ":" + std::to_string(place.line);
        if (place.column != 0) placed += ":" + std::to_string(place.column);
    }
    placed += ": ";
    placed += message;
    return placed;
}

void Report(std::string_view program, std::string_view placedMessage) {
    std::string line(program);
    line += ": ";
    line += placedMessage;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void ReportProblem(std::string_view program, const ProblemPlace& place, std::string_view message) {
    Report(program, PlacedMessage(place, message));
}

ExitStatus ShowUsage(std::string_view usage) {
    std::fwrite(usage.data(), 1, usage.size(), stdout);
    return ExitStatus::Success;
}

ExitStatus Misuse(std::string_view program, std::string_view problem, std::string_view usage) {
    std::string text(program);
    text += ": ";
    text += problem;
    text += '\n';
    text += usage;
    std::fwrite(text.data(), 1, text.size(), stderr);
    return ExitStatus::Misuse;
}

std::optional<ExitStatus> AnswerCommonOption(std::string_view program, std::string_view command,
                                             std::size_t argumentsAfter, std::string_view usage) {
    const bool help = command == "--help" || command == "-h";
    // No value tells the caller that the command is not one of these and is still to be handled.
    if (!help && command != "--version") return std::nullopt;
    if (argumentsAfter != 0) return Misuse(program, std::string(command) + " takes nothing after it", usage);
    if (help) return ShowUsage(usage);
    const std::string version = std::string(program) + " " + MVINST_VERSION + "\n";
    std::fwrite(version.data(), 1, version.size(), stdout);
    return ExitStatus::Success;
}

int FinalExitCode(std::string_view program, ExitStatus result) {
    std::string error;
    // Output is buffered, so a failed write, as on a full disk, may show only here; it then
    // overrides even a successful result.
    if (!FlushStandardOutput(error)) {
        ReportProblem(program, {.file = "standard output"}, "cannot be written: " + error);
        return ExitCode(ExitStatus::Finding);
    }
    return ExitCode(result);
}

}  // namespace mvp
