// Screen output (being filled in).
#include "screen/screen_output.h"

#include <cstring>

namespace mv {

void CopyCellsPlain(const uint8_t* source, uint8_t* destination, uint16_t byteCount) {
    std::memmove(destination, source, byteCount);
}
void CopyCellsSynchronised(const uint8_t* source, uint8_t* destination, uint16_t byteCount) {
    std::memmove(destination, source, byteCount);
}
CopyCellsRoutine CopyCells = CopyCellsPlain;

uint16_t CellIndex(uint16_t row, uint16_t column) {
    return static_cast<uint16_t>((row - 1) * ScreenColumns + (column - 1));
}
void WriteText(const char*, uint8_t, uint16_t, uint16_t) {}
void PutCell(uint8_t, uint8_t, uint16_t, uint16_t) {}
void ClearBox(uint16_t, uint16_t, uint16_t, uint16_t, uint8_t) {}
void DrawWindow(uint16_t, uint16_t, uint16_t, uint16_t, uint8_t) {}
void DrawNoticeFrame() {}
void CentreText(char*, uint16_t) {}
void FillWords(uint8_t*, uint16_t, uint16_t) {}
void SaveScreen() {}
void RestoreScreen() {}
void SaveWindowBand() {}
void RestoreWindowBand() {}
void SetCursorPosition(uint16_t, uint16_t) {}
uint16_t GetCursorRow() { return 1; }
uint16_t GetCursorColumn() { return 1; }
uint16_t GetCursorShape() { return 0; }
void SetCursorShape(uint16_t) {}

}  // namespace mv
