// The hardware cursor: its position (1-based row and column) and its shape
// on display page 0.
#pragma once

#include <cstdint>

namespace mv {

// The cursor hidden: bit 5 of the start line.
inline constexpr uint16_t HiddenCursor = 0x2000;

void SetCursorPosition(uint16_t row, uint16_t column);
uint16_t GetCursorRow();
uint16_t GetCursorColumn();
uint16_t GetCursorShape();
void SetCursorShape(uint16_t shape);

}  // namespace mv
