// Control-code entry: a code string edited as one line of text in the
// current entry mode and parsed back into at most 32 codes.
#pragma once

#include <cstdint>

#include "editor/entry_mode.h"
#include "printer/description.h"

namespace mv {

inline constexpr uint16_t CodeLineCells = 135;

void EnterCodeString(CodeString& codes);
void EditCodes(CodeString& codes, uint16_t row, uint16_t column);

// The text form of `codes` in `mode` into `line` (blanks after it); returns
// the number of cells written.
uint16_t CodeStringToText(const CodeString& codes, EntryMode mode, uint8_t line[CodeLineCells]);
// Parses the first `length` cells of `line` into `codes` (filled with FFh first).
void ParseCodeLine(const uint8_t line[CodeLineCells], uint16_t length, EntryMode mode, CodeString& codes);

}  // namespace mv
