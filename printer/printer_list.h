// The list of printers: the .MVP files of a directory with their labels, a
// page at a time; the chosen one becomes the current description.
#pragma once

#include <cstddef>
#include <cstdint>

#include "printer/directory_prompt.h"

namespace mv {

inline constexpr std::size_t PrinterListEntryBytes = 13;
inline constexpr uint16_t PrinterListLimit = 255;

// 1 when ChooseDescription loaded a description (the list was left with
// Enter), 0 otherwise.
extern uint16_t DescriptionChosen;

void ChooseDescription();
// Lists the descriptions of the directory `path` (ending in a separator);
// 1 when one was chosen, its file name then appended to `path`.
uint16_t ListDescriptions(char (&path)[DescriptionPathBytes]);
uint16_t FindDescriptionFiles(const char* pattern);

}  // namespace mv
