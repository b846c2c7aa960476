/*
 * Tries the colon-separated directories of PATH from left to right and returns the first candidate
 * the process may execute.
 */
#include "tests/common/find_program.h"

#include <unistd.h>

#include <cstdlib>

namespace mvtest {

std::optional<std::string> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string directories = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= directories.size()) {
        std::size_t end = directories.find(':', start);
        // The last entry ends with the string; start then becomes size + 1, which stops the loop.
        if (end == std::string::npos) end = directories.size();
        const std::string candidate = directories.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace mvtest
