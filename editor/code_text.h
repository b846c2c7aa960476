// A code string as one line of text in an entry mode, and such a line
// parsed back into codes.
#pragma once

#include <cstdint>

#include "editor/entry_mode.h"
#include "printer/description.h"

namespace mv {

// A line holds 32 codes in their longest form, with room to spare.
inline constexpr uint16_t CodeLineCells = 135;

// The text form of `codes` in `mode` into `line` (blanks after it); returns
// the number of cells written.
uint16_t CodeStringToText(const CodeString& codes, EntryMode mode, uint8_t line[CodeLineCells]);
// Parses the first `length` cells of `line` into `codes` (filled with FFh first).
void ParseCodeLine(const uint8_t line[CodeLineCells], uint16_t length, EntryMode mode, CodeString& codes);

}  // namespace mv
