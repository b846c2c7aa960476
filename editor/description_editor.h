// The five-page editor of the current description.
#pragma once

#include <cstdint>

#include "printer/description.h"

namespace mv {

inline constexpr uint16_t EditorPages = 5;

void EditDescription();
void DrawEditorPage();
// Shows `codes` from column 23 of `row` in the current entry mode.
void ShowCodeString(const CodeString& codes, uint16_t row);
// "0".."9", "A".."F".
char HexDigit(uint8_t value);

}  // namespace mv
