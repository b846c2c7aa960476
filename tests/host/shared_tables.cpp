/*
 * Finds fact files in the directory of this source file, as the compiler was given its path, and
 * parses cp437.tsv into a table indexed by byte.
 */
#include "shared_tables.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace hosttest {

std::string SharedFile(const std::string& name) {
    // A copy of the facts file stands beside the tests.
    return (std::filesystem::path(__FILE__).parent_path() / name).string();
}

Cp437Table ReadCp437Table() {
    Cp437Table table;
    std::ifstream in(SharedFile("cp437.tsv"));
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string byte, code;
        if (!std::getline(fields, byte, '\t') || !std::getline(fields, code, '\t')) continue;
        // A row needs two hex digits, a tab and "U+" with a code point; anything else is skipped.
        if (byte.size() != 2 || code.rfind("U+", 0) != 0) continue;
        const unsigned long b = std::stoul(byte, nullptr, 16);
        if (b > 255) continue;
        table.unicode[b] = static_cast<char32_t>(std::stoul(code.substr(2), nullptr, 16));
        ++rows;
    }
    // Skipped rows are not counted, so a short file leaves ok false.
    table.ok = rows == 256;
    return table;
}

}  // namespace hosttest
