// A code string as one line of text in an entry mode, and such a line
// parsed back into codes.
#pragma once

#include <cstdint>

#include "editor/entry_mode.h"
#include "printer/description.h"

namespace mv {

// ASCII mode writes a control code in its caret form: a caret and the
// character 40h above it («^[» for Esc).
inline constexpr uint8_t Caret = '^';
inline constexpr uint8_t CaretOffset = 0x40;     // ^@ is 0, ^A is 1, ^[ is 1Bh
inline constexpr uint8_t FirstPrintable = 0x20;  // codes below it take the caret form

// One code as it is written in an entry mode: two hexadecimal digits, one
// to three decimal digits, or a character or its caret form.
struct CodeCharacters {
    uint8_t characters[3] = {};
    uint16_t count = 0;
};
[[nodiscard]] CodeCharacters CodeAsText(uint8_t code, EntryMode mode);

// A line holds 32 codes in their longest form, with room to spare.
inline constexpr uint16_t CodeLineCells = 135;

// The text form of `codes` in `mode` into `line` (blanks after it); returns
// the number of cells written.
uint16_t CodeStringToText(const CodeString& codes, EntryMode mode, uint8_t line[CodeLineCells]);
// Parses the first `length` cells of `line` into `codes` (filled with FFh first).
void ParseCodeLine(const uint8_t line[CodeLineCells], uint16_t length, EntryMode mode, CodeString& codes);

}  // namespace mv
