// The search behind the list of printers: the names of the .MVP files of a
// directory in PrinterListBuffer, 13 bytes each, sorted by their bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mv {

inline constexpr std::size_t PrinterListEntryBytes = 13;  // an 8.3 name and its NUL
inline constexpr uint16_t PrinterListLimit = 255;

struct DescriptionsFound {
    uint16_t count = 0;
    // The directory could not be listed (access denied): what it holds is
    // unknown, which is not the same as nothing.
    bool directoryUnreadable = false;
};

// Finds the normal files matching `pattern` (at most PrinterListLimit) into
// PrinterListBuffer, sorted.
[[nodiscard]] DescriptionsFound FindDescriptionFiles(const char* pattern);

}  // namespace mv
