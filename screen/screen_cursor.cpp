// The hardware cursor: its position and shape on display page 0, through
// the video BIOS, or on an EGA in 43 rows through the CRT controller with
// the BIOS's record of the shape kept in step.
#include "screen/screen_cursor.h"

#include "pc/bios/video_services.h"
#include "pc/cpu/memory_services.h"
#include "pc/cpu/port_services.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"

namespace mv {

namespace {

constexpr uint8_t DisplayPage = 0;

// Start and end scan lines for the cursor registers of an EGA showing 43
// rows of the 8-line font. Its BIOS takes a shape as lines of the 14-line
// font and draws the wrong cursor there, so the controller is programmed
// directly.
struct EgaCursorLines {
    uint8_t start = 0;
    uint8_t end = 0;
};
constexpr EgaCursorLines EgaBlock{4, 8};
constexpr EgaCursorLines EgaHalf{4, 0};
constexpr EgaCursorLines EgaUnderline{6, 0};
constexpr EgaCursorLines EgaOff{pc::kCrtcCursorOffBit, 0};

EgaCursorLines EgaLinesFor(uint16_t shape) {
    if (shape == BlockCursor) {
        return EgaBlock;
    }
    if (shape == HalfCursor) {
        return EgaHalf;
    }
    if (shape == UnderlineCursor) {
        return EgaUnderline;
    }
    return EgaOff;  // HiddenCursor and every other shape
}

// One 16-bit OUT: the register index to the index port, its value to the
// data port after it.
void WriteCrtcRegister(uint16_t indexPort, uint8_t index, uint8_t value) {
    pc::OutPortWord(indexPort, static_cast<uint16_t>(value << 8 | index));
}

}  // namespace

void SetCursorPosition(uint16_t row, uint16_t column) {
    pc::VideoSetCursorPosition(DisplayPage, static_cast<uint8_t>(row - 1), static_cast<uint8_t>(column - 1));
}

uint16_t GetCursorRow() { return static_cast<uint16_t>(pc::VideoGetCursor(DisplayPage).row + 1); }

uint16_t GetCursorColumn() { return static_cast<uint16_t>(pc::VideoGetCursor(DisplayPage).column + 1); }

uint16_t GetCursorShape() { return pc::VideoGetCursor(DisplayPage).shape; }

void SetCursorShape(uint16_t shape) {
    if (EgaAdapter != 0 && PermanentChoices.HighResolution != 0) {
        const EgaCursorLines lines = EgaLinesFor(shape);
        // The controller in use, as the BIOS records it.
        const uint16_t port = pc::PeekWord({pc::kBiosDataSegment, pc::kBdaCrtcPort});
        WriteCrtcRegister(port, pc::kCrtcCursorStartRegister, lines.start);
        WriteCrtcRegister(port, pc::kCrtcCursorEndRegister, lines.end);
        // The BIOS's record of the cursor type (0040h:0060h) is what service
        // 03h reads back: it must name the shape now in force, or a shape
        // kept and put back would turn a hidden cursor on again.
        pc::PokeWord({pc::kBiosDataSegment, pc::kBdaCursorType}, shape);
        return;
    }
    pc::VideoSetCursorType(shape);
}

}  // namespace mv
