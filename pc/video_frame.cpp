// The frame the host shows: the cells of the displayed page, the rows, and
// the cursor as the CRT controller draws it.
#include <algorithm>
#include <cstring>

#include "pc/machine.h"
#include "pc/memory_map.h"
#include "pc/video_adapter.h"

namespace pc {

namespace {
constexpr uint8_t kCursorLineMask = 0x1F;
constexpr uint8_t kCursorControlMask = 0x60;  // bits 5-6 of the start register
constexpr uint8_t kCursorNonDisplay = 0x20;   // 6845: 01b in bits 5-6
}  // namespace

// Whether the cursor's scan lines show. The VGA and MCGA hide the cursor
// when bit 5 (or 6) is set or when it starts below its end; the EGA takes
// any value in bits 5-6 as "off" and, like the 6845 of the MDA and CGA,
// still draws a cursor whose end lies above its start (from the start line
// down, or split in two). A start below the cell's last line shows nothing.
bool VideoAdapter::CursorVisible(uint8_t start, uint8_t end, uint8_t height) const {
    const uint8_t startLine = start & kCursorLineMask;
    const uint8_t endLine = end & kCursorLineMask;
    if (startLine >= height) return false;
    switch (Kind()) {
        case AdapterKind::Vga:
        case AdapterKind::Mcga:
            return (start & kCursorControlMask) == 0 && startLine <= endLine;
        case AdapterKind::Ega:
            return (start & kCursorControlMask) == 0;
        case AdapterKind::Cga:
        case AdapterKind::Monochrome:
            return (start & kCursorControlMask) != kCursorNonDisplay;
    }
    return false;
}

host::Frame VideoAdapter::BuildFrame() {
    host::Frame frame;
    const uint16_t rows = Rows();
    const uint8_t* text = machine_.Memory().Text();
    // The display starts where the start address register says, in cells,
    // and wraps round the end of video memory as the address counter does.
    const uint16_t startCell = crtc_.RegisterPair(kCrtcStartAddressHigh);
    const std::size_t startByte = std::size_t{startCell} * kBytesPerCell;
    const std::size_t bytes = std::size_t{rows} * kBytesPerRow;
    const std::size_t from = startByte % kTextVideoBytes;
    const std::size_t beforeWrap = std::min(bytes, kTextVideoBytes - from);
    std::memcpy(frameCells_.data(), text + from, beforeWrap);
    std::memcpy(frameCells_.data() + beforeWrap, text, bytes - beforeWrap);

    frame.cells = frameCells_.data();
    frame.rows = rows;
    frame.monochrome = Kind() == AdapterKind::Monochrome;
    frame.blink = true;

    const uint16_t location = crtc_.RegisterPair(kCrtcCursorLocationHigh);
    const uint16_t cell = static_cast<uint16_t>(location - startCell);
    const uint8_t start = crtc_.Register(kCrtcCursorStartRegister);
    const uint8_t end = crtc_.Register(kCrtcCursorEndRegister);
    const uint8_t height = CharacterHeight();
    if (cell < rows * kTextColumns && CursorVisible(start, end, height)) {
        frame.cursorVisible = true;
        frame.cursorRow = static_cast<uint8_t>(cell / kTextColumns);
        frame.cursorColumn = static_cast<uint8_t>(cell % kTextColumns);
        // An underline-like cursor starts in the lower quarter of the cell.
        frame.cursorUnderline = (start & kCursorLineMask) * 4 >= height * 3;
    }
    return frame;
}

}  // namespace pc
