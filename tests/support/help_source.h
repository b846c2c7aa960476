// The help sources as the tests that use the shipped MV.HLP read them: what
// the help window's first text row shows for a number is the first line of
// its source.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace mvtest {

inline std::string FirstHelpLine(int number) {
    std::ifstream in(std::filesystem::path(MVINST_SOURCE_DIRECTORY) / "data" / "help" /
                     (std::to_string(number) + ".txt"));
    std::string line;
    std::getline(in, line);
    return line;
}

// The MV.HLP the build made beside mvinst.
inline std::vector<char> BuiltHelpFile() {
    std::ifstream in(std::filesystem::path(MVINST_BUILD_DIRECTORY) / "MV.HLP", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace mvtest
