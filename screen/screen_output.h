// The character-cell screen library: texts and cells written straight into
// text video memory at 1-based (row, column) positions, blank rectangles,
// double-line framed windows, centred texts, the saved screen and the saved
// band of rows 10 to 15, and the hardware cursor.
//
// Every byte reaches or leaves the screen through CopyCells. Nothing is
// clipped to the screen: a text that passes column 80 goes on at column 1 of
// the next row, as cells lie in memory; but nothing is ever written beyond
// the end of video memory.
#pragma once

#include <cstdint>

#include "screen/copy_cells.h"
#include "screen/screen_cursor.h"

namespace mv {

inline constexpr uint16_t ScreenColumns = 80;
inline constexpr uint16_t BytesPerCell = 2;
inline constexpr uint16_t BytesPerRow = ScreenColumns * BytesPerCell;

// Attributes used by value (not from the ColorSet).
inline constexpr uint8_t AttributeBlack = 0x00;          // black on black
inline constexpr uint8_t AttributeGreyOnBlack = 0x07;    // the DOS screen
inline constexpr uint8_t AttributeWhiteOnBlack = 0x0F;   // bright white on black
inline constexpr uint8_t AttributeBlackOnGrey = 0x70;    // reverse
inline constexpr uint8_t AttributeBlinkingWhite = 0x8F;  // blinking bright white on black
inline constexpr uint8_t AttributeBlinkBit = 0x80;

// Code-page-437 characters the screens draw with.
inline constexpr uint8_t FrameTopLeft = 0xC9;      // ╔
inline constexpr uint8_t FrameTopRight = 0xBB;     // ╗
inline constexpr uint8_t FrameBottomLeft = 0xC8;   // ╚
inline constexpr uint8_t FrameBottomRight = 0xBC;  // ╝
inline constexpr uint8_t FrameHorizontal = 0xCD;   // ═
inline constexpr uint8_t FrameVertical = 0xBA;     // ║
inline constexpr uint8_t FrameTeeLeft = 0xCC;      // ╠
inline constexpr uint8_t FrameTeeRight = 0xB9;     // ╣
inline constexpr uint8_t Blank = 0x20;
inline constexpr uint8_t LowerHalfBlock = 0xDC;  // ▄
inline constexpr uint8_t ArrowRight = 0x1A;      // →
inline constexpr uint8_t ArrowLeft = 0x1B;       // ←
inline constexpr uint8_t ArrowUp = 0x18;         // ↑
inline constexpr uint8_t ArrowDown = 0x19;       // ↓

uint16_t CellIndex(uint16_t row, uint16_t column);
void WriteText(const char* text, uint8_t attribute, uint16_t row, uint16_t column);
void PutCell(uint8_t character, uint8_t attribute, uint16_t row, uint16_t column);
// Copies `count` ready-made cells (character, attribute) in one call from
// (row, column) on, as far as the screen's last row: how an edited field
// shows its cells.
void PutCells(const uint8_t* cells, uint16_t count, uint16_t row, uint16_t column);
void ClearBox(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right, uint8_t attribute);
void DrawWindow(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right, uint8_t attribute);
void DrawNoticeFrame();
// Rewrites `text` in place, centred in `width` characters, NUL at `width`.
// The buffer holds at least width + 1 bytes.
void CentreText(char* text, uint16_t width);
// Stores `value` into `count` consecutive little-endian words.
void FillWords(uint8_t* destination, uint16_t value, uint16_t count);

void SaveScreen();
void RestoreScreen();
void SaveWindowBand();
void RestoreWindowBand();
// Copies `rowCount` whole rows from `firstRow` into `buffer` (rowCount x 160
// bytes), and back; rows past the screen's end are left out.
void SaveRows(uint16_t firstRow, uint16_t rowCount, uint8_t* buffer);
void RestoreRows(uint16_t firstRow, uint16_t rowCount, const uint8_t* buffer);

}  // namespace mv
