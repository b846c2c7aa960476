// The help sources in data/help as the tests read them: one file per help
// number, plain UTF-8.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace mvtest {

inline std::filesystem::path HelpSourcePath(int number) {
    return std::filesystem::path(MVINST_SOURCE_DIRECTORY) / "data" / "help" / (std::to_string(number) + ".txt");
}

// The whole source of `number`; empty when it cannot be read.
inline std::string HelpSourceText(int number) {
    std::ifstream in(HelpSourcePath(number));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace mvtest
