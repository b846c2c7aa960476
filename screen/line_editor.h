// The one-line text editor behind every prompt for a name, a label, a
// directory or a number.
#pragma once

#include <cstdint>

namespace mv {

inline constexpr uint16_t LineEditorCells = 81;

// Edits the NUL-ended text in `buffer` (room for maxLength + 1 bytes) in a
// field at (row, column); maxLength 1 to 81.
void EditLine(char* buffer, uint16_t maxLength, uint16_t row, uint16_t column, uint16_t clearOnFirstKey);

}  // namespace mv
