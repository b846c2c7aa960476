// The search behind the list of printers: the names of the .MVP files of a
// directory in PrinterListBuffer, 13 bytes each, sorted by their bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mv {

inline constexpr std::size_t PrinterListEntryBytes = 13;  // an 8.3 name and its NUL
inline constexpr uint16_t PrinterListLimit = 255;

// Finds the normal files matching `pattern` (at most PrinterListLimit) into
// PrinterListBuffer, sorted; gives their number.
uint16_t FindDescriptionFiles(const char* pattern);

}  // namespace mv
