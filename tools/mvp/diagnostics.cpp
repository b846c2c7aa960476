#include "tools/mvp/diagnostics.h"

#include <cstdio>

#include "host/printable_text.h"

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

}  // namespace mvp
