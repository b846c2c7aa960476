// The sixteen colours of the PC's colour text modes and where the sixteen
// ANSI colours of a terminal stand among them: one home for the renderer
// (true colour, SGR numbers) and the terminal (its palette set to these).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace host {

// PC colour order is blue, green, red (bits 0-2); ANSI's is red, green, blue.
inline constexpr auto kAnsiOfPc = std::to_array<uint8_t>({
    0,  // black
    4,  // blue
    2,  // green
    6,  // cyan
    1,  // red
    5,  // magenta
    3,  // brown / yellow
    7,  // light grey / white
});
static_assert(kAnsiOfPc.size() == 8, "one ANSI colour per PC colour 0-7");

// Bit 3 of a PC colour, and the bright half of the ANSI colours (8-15).
inline constexpr uint8_t kBrightColourBit = 0x08;

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};
// The VGA's default text palette (brown is 55h green, not AAh).
inline constexpr auto kVgaPalette = std::to_array<Rgb>({
    {0x00, 0x00, 0x00},  // 0 black
    {0x00, 0x00, 0xAA},  // 1 blue
    {0x00, 0xAA, 0x00},  // 2 green
    {0x00, 0xAA, 0xAA},  // 3 cyan
    {0xAA, 0x00, 0x00},  // 4 red
    {0xAA, 0x00, 0xAA},  // 5 magenta
    {0xAA, 0x55, 0x00},  // 6 brown
    {0xAA, 0xAA, 0xAA},  // 7 light grey
    {0x55, 0x55, 0x55},  // 8 dark grey
    {0x55, 0x55, 0xFF},  // 9 light blue
    {0x55, 0xFF, 0x55},  // 10 light green
    {0x55, 0xFF, 0xFF},  // 11 light cyan
    {0xFF, 0x55, 0x55},  // 12 light red
    {0xFF, 0x55, 0xFF},  // 13 light magenta
    {0xFF, 0xFF, 0x55},  // 14 yellow
    {0xFF, 0xFF, 0xFF},  // 15 white
});
static_assert(kVgaPalette.size() == 16, "one colour per attribute nibble");

// The PC colour that the ANSI colour `ansi` (0-15) stands for.
constexpr uint8_t PcColourOfAnsi(uint8_t ansi) {
    for (uint8_t pc = 0; pc < kAnsiOfPc.size(); ++pc) {
        if (kAnsiOfPc[pc] == (ansi & 0x07)) return static_cast<uint8_t>(pc | (ansi & kBrightColourBit));
    }
    return 0;
}

// A colour as a terminal reports one of its own (the reply to OSC 4's
// query), sixteen bits a component.
struct ReportedColour {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
};
inline constexpr std::size_t kAnsiColours = 16;
// The terminal's own sixteen ANSI colours, those it has reported.
using OwnPalette = std::array<std::optional<ReportedColour>, kAnsiColours>;

}  // namespace host
