// Reading the project's shared fact tables from the tests.
#pragma once

#include <array>
#include <string>

namespace hosttest {

// The path of a file in the shared folder beside the source tree
// ($MVINST_SOURCE/../shared), falling back to /work/shared.
std::string SharedFile(const std::string& name);

// Byte -> Unicode code point from cp437.tsv; ok is false when the file
// could not be read or did not hold 256 rows.
struct Cp437Table {
    bool ok = false;
    std::array<char32_t, 256> unicode{};
};
Cp437Table ReadCp437Table();

}  // namespace hosttest
