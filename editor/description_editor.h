// The five-page editor of the current description.
#pragma once

#include <cstdint>

#include "printer/description.h"

namespace mv {

inline constexpr uint16_t EditorPages = 5;

extern uint16_t editorPage;               // 1..5, 1 each time the editor opens
extern uint16_t editorItem[EditorPages];  // the highlighted item of each page, kept for the run

void EditDescription();
void DrawEditorPage();
// Shows `codes` from column 23 of `row` in the current entry mode.
void ShowCodeString(const CodeString& codes, uint16_t row);
// "0".."9", "A".."F".
char HexDigit(uint8_t value);

}  // namespace mv
