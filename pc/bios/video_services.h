// The video BIOS, interrupt 10h: the services the program calls, each as a
// typed function that takes and gives what the registers would carry.
// Every adapter kind answers as that adapter does: a CGA or monochrome
// adapter leaves the registers of EGA/VGA-only services unchanged.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr uint8_t kVideoModeColourText = 0x03;  // 80x25 16-colour text
inline constexpr uint8_t kVideoModeMonoText = 0x07;    // 80x25 monochrome text

// Service 00h: set video mode. Clears the screen, resets to the default
// font of the adapter (25 rows), cursor shape 0607h (colour) or 0B0Ch (mono).
void VideoSetMode(uint8_t mode);

// Service 01h: set cursor type; high byte the start line (bit 5 hides the
// cursor), low byte the end line.
void VideoSetCursorType(uint16_t shape);

// Service 02h: set cursor position, 0-based row and column.
void VideoSetCursorPosition(uint8_t page, uint8_t row, uint8_t column);

// Service 03h: read cursor position and type.
struct CursorState {
    uint8_t row = 0;     // DH
    uint8_t column = 0;  // DL
    uint16_t shape = 0;  // CX
};
CursorState VideoGetCursor(uint8_t page);

// Service 0Fh: current video mode.
struct VideoModeState {
    uint8_t mode = 0;     // AL
    uint8_t columns = 0;  // AH
    uint8_t page = 0;     // BH
};
VideoModeState VideoGetMode();

// Service 11h sub-function 12h: load the 8x8 ROM font into `block` and
// recalculate the rows (43 on an EGA, 50 on a VGA). EGA, VGA.
void VideoLoadFont8x8(uint8_t block);
// Service 11h sub-function 14h: load the 8x16 ROM font (VGA) and recalculate.
void VideoLoadFont8x16(uint8_t block);

// Service 11h sub-function 30h: font information for `pointerSelector`.
// On an adapter without the service the registers come back unchanged:
// `changed` is false and the other fields are zero.
struct FontInformation {
    bool changed = false;
    uint16_t points = 0;       // CX: character height in scan lines
    uint8_t rowsLessOne = 0;   // DL
    uint16_t fontSegment = 0;  // ES
    uint16_t fontOffset = 0;   // BP
};
inline constexpr uint8_t kFontPointer8x14 = 0x02;
inline constexpr uint8_t kFontPointer8x8 = 0x03;
FontInformation VideoGetFontInformation(uint8_t pointerSelector);

// Service 12h sub-function 10h: EGA information. The caller enters BL = 10h;
// an EGA or later returns the installed memory code (0-3) there, any other
// adapter leaves 10h.
struct EgaInformation {
    uint8_t bh = 0;  // 0 colour, 1 monochrome
    uint8_t bl = 0x10;
    uint8_t ch = 0;  // feature bits
    uint8_t cl = 0;  // switch settings
};
inline constexpr uint8_t kEgaInformationSubfunction = 0x10;
EgaInformation VideoGetEgaInformation();

// Service 12h sub-function 30h: select the scan lines of the next text mode
// (0 = 200, 1 = 350, 2 = 400). VGA only; returns AL = 12h when supported.
inline constexpr uint8_t kScanLines400 = 0x02;
uint8_t VideoSelectScanLines(uint8_t code);

// Service 1Ah sub-function 00h: read display combination. The caller enters
// AL = 0; a VGA or MCGA returns AL = 1Ah and the display codes, any other
// adapter leaves AL = 0.
struct DisplayCombination {
    uint8_t al = 0;
    uint8_t active = 0;     // BL
    uint8_t alternate = 0;  // BH
};
inline constexpr uint8_t kDisplayCombinationSupported = 0x1A;
inline constexpr uint8_t kDisplayVgaMono = 0x07;
inline constexpr uint8_t kDisplayVgaColour = 0x08;
inline constexpr uint8_t kDisplayMcgaMono = 0x0B;
inline constexpr uint8_t kDisplayMcgaColour = 0x0C;
DisplayCombination VideoReadDisplayCombination();

}  // namespace pc
