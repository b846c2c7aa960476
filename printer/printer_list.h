// The list of printers: the .MVP files of a directory with their labels, a
// page at a time; the chosen one becomes the current description.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mv {

inline constexpr std::size_t PrinterListEntryBytes = 13;
inline constexpr uint16_t PrinterListLimit = 255;

// 1 when ChooseDescription loaded a description (the list was left with
// Enter), 0 otherwise.
extern uint16_t DescriptionChosen;

void ChooseDescription();
// `path` ends in a backslash and has room for a file name to be appended.
uint16_t ListDescriptions(char* path);
uint16_t FindDescriptionFiles(const char* pattern);

}  // namespace mv
