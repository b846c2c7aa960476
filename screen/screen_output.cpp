// Texts, cells, blank boxes, framed windows, centred texts and the saved
// screen and band, written straight into text video memory.
//
// Positions are not clipped to the screen: cells lie in memory row after
// row, so a text that runs past column 80 goes on at column 1 of the next
// row, and rows below the last go on into the rest of video memory as on a
// PC. What would fall outside video memory is simply not written.
#include "screen/screen_output.h"

#include <algorithm>
#include <cstring>

#include "pc/cpu/memory_services.h"
#include "pc/cpu/port_services.h"
#include "screen/color_set.h"
#include "screen/dialog_layout.h"
#include "screen/screen_variables.h"
#include "screen/sound.h"
#include "screen/work_buffers.h"

namespace mv {

namespace {

constexpr int32_t VideoBytes = static_cast<int32_t>(pc::kTextVideoBytes);
// The rows of the dialog window, the band the centred message windows cover.
constexpr uint16_t BandBytes = DialogRows * BytesPerRow;
static_assert(BandBytes == WindowSaveBufferBytes);
// DrawNoticeFrame draws the dialog window's frame as lines of text.
constexpr uint16_t NoticeWidth = DialogRight - DialogLeft + 1;
// The window sound: a rising sweep.
constexpr int16_t OpeningChirpStep = -100;

// Cell (1, 1). Before the video set-up has run (a disk error while MV.SYS
// is read), the memory of the adapter the BIOS data area names.
uint8_t* Screen() {
    if (VideoMemory != nullptr) {
        return VideoMemory;
    }
    const uint16_t crtc = pc::PeekWord({pc::kBiosDataSegment, pc::kBdaCrtcPort});
    return pc::TextVideoMemory(crtc == pc::kCrtcMonoIndexPort ? pc::kMonoTextSegment : pc::kColourTextSegment);
}

// Byte offset of (row, column) from cell (1, 1); negative before it.
int32_t CellOffset(uint32_t row, uint32_t column) {
    return (static_cast<int32_t>(row) - 1) * BytesPerRow + (static_cast<int32_t>(column) - 1) * BytesPerCell;
}

// Hands `count` bytes from `source` to CopyCells at `offset` in video
// memory, as far as they lie inside it.
void CopyToScreen(const uint8_t* source, int32_t offset, int32_t count) {
    uint8_t* screen = Screen();
    if (screen == nullptr) {
        return;
    }
    if (offset < 0) {
        source += -offset;
        count += offset;
        offset = 0;
    }
    count = std::min(count, VideoBytes - offset);
    if (count > 0) {
        CopyCells(source, screen + offset, static_cast<uint16_t>(count));
    }
}

void CopyFromScreen(int32_t offset, uint8_t* destination, int32_t count) {
    const uint8_t* screen = Screen();
    count = std::min(count, VideoBytes - offset);
    if (screen != nullptr && count > 0) {
        CopyCells(screen + offset, destination, static_cast<uint16_t>(count));
    }
}

int32_t SavedScreenBytes() {
    return std::min<int32_t>(ScreenRows * BytesPerRow, static_cast<int32_t>(ScreenBufferBytes));
}

}  // namespace

uint16_t CellIndex(uint16_t row, uint16_t column) {
    return static_cast<uint16_t>((row - 1) * ScreenColumns + (column - 1));
}

void WriteText(const char* text, uint8_t attribute, uint16_t row, uint16_t column) {
    int32_t offset = CellOffset(row, column);
    for (const char* character = text; *character != '\0' && offset < VideoBytes; ++character) {
        const uint8_t cell[BytesPerCell] = {static_cast<uint8_t>(*character), attribute};
        CopyToScreen(cell, offset, BytesPerCell);
        offset += BytesPerCell;
    }
}

void PutCell(uint8_t character, uint8_t attribute, uint16_t row, uint16_t column) {
    const uint8_t cell[BytesPerCell] = {character, attribute};
    CopyToScreen(cell, CellOffset(row, column), BytesPerCell);
}

void PutCells(const uint8_t* cells, uint16_t count, uint16_t row, uint16_t column) {
    const int32_t offset = CellOffset(row, column);
    const int32_t screenBytes = static_cast<int32_t>(ScreenRows) * BytesPerRow;
    if (offset < 0 || offset >= screenBytes) {
        return;
    }
    CopyToScreen(cells, offset, std::min<int32_t>(count * BytesPerCell, screenBytes - offset));
}

void ClearBox(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right, uint8_t attribute) {
    if (top > bottom || left > right) {
        return;
    }
    uint8_t rowImage[BytesPerRow];
    FillWords(rowImage, static_cast<uint16_t>(attribute << 8 | Blank), ScreenColumns);
    // One row of cells at most: the image holds no more.
    const int32_t width = std::min<int32_t>(right - left + 1, ScreenColumns);
    for (uint32_t row = top; row <= bottom; ++row) {
        const int32_t offset = CellOffset(row, left);
        if (offset >= VideoBytes) {
            break;
        }
        CopyToScreen(rowImage, offset, width * BytesPerCell);
    }
}

void DrawWindow(uint16_t top, uint16_t left, uint16_t bottom, uint16_t right, uint8_t attribute) {
    PutCell(FrameTopLeft, attribute, top, left);
    for (uint32_t column = left + 1u; column < right; ++column) {
        PutCell(FrameHorizontal, attribute, top, static_cast<uint16_t>(column));
    }
    PutCell(FrameTopRight, attribute, top, right);
    if (bottom > top + 1u && right > left + 1u) {
        ClearBox(static_cast<uint16_t>(top + 1), static_cast<uint16_t>(left + 1), static_cast<uint16_t>(bottom - 1),
                 static_cast<uint16_t>(right - 1), attribute);
    }
    for (uint32_t row = top + 1u; row < bottom; ++row) {
        PutCell(FrameVertical, attribute, static_cast<uint16_t>(row), left);
        PutCell(FrameVertical, attribute, static_cast<uint16_t>(row), right);
    }
    PutCell(FrameBottomLeft, attribute, bottom, left);
    for (uint32_t column = left + 1u; column < right; ++column) {
        PutCell(FrameHorizontal, attribute, bottom, static_cast<uint16_t>(column));
    }
    PutCell(FrameBottomRight, attribute, bottom, right);
    WindowChirp(OpeningChirpStep);
}

void DrawNoticeFrame() {
    char line[NoticeWidth + 1] = {};
    const auto drawLine = [&line](uint16_t row, uint8_t first, uint8_t middle, uint8_t last) {
        line[0] = static_cast<char>(first);
        std::memset(line + 1, middle, NoticeWidth - 2);
        line[NoticeWidth - 1] = static_cast<char>(last);
        WriteText(line, ColorSet.windowFrame, row, DialogLeft);
    };
    drawLine(DialogTop, FrameTopLeft, FrameHorizontal, FrameTopRight);
    for (uint16_t row = DialogTop + 1; row < DialogBottom; ++row) {
        drawLine(row, FrameVertical, Blank, FrameVertical);
    }
    drawLine(DialogBottom, FrameBottomLeft, FrameHorizontal, FrameBottomRight);
    WindowChirp(OpeningChirpStep);
}

void CentreText(char* text, uint16_t width) {
    const std::size_t length = std::strlen(text);
    if (length > width) {
        // Too long for the field: keep its end, where a file's name is.
        std::memmove(text, text + (length - width), width);
    } else {
        const std::size_t surplus = width - length;
        const std::size_t before = surplus / 2;  // an odd blank goes after
        std::memmove(text + before, text, length);
        std::memset(text, Blank, before);
        std::memset(text + before + length, Blank, surplus - before);
    }
    text[width] = '\0';
}

void FillWords(uint8_t* destination, uint16_t value, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) {
        destination[i * 2] = static_cast<uint8_t>(value & 0xFF);
        destination[i * 2 + 1] = static_cast<uint8_t>(value >> 8);
    }
}

void SaveScreen() { CopyFromScreen(0, ScreenBuffer, SavedScreenBytes()); }

void RestoreScreen() { CopyToScreen(ScreenBuffer, 0, SavedScreenBytes()); }

void SaveWindowBand() { CopyFromScreen(CellOffset(DialogTop, 1), WindowSaveBuffer, BandBytes); }

void RestoreWindowBand() { CopyToScreen(WindowSaveBuffer, CellOffset(DialogTop, 1), BandBytes); }

void SaveRows(uint16_t firstRow, uint16_t rowCount, uint8_t* buffer) {
    CopyFromScreen(CellOffset(firstRow, 1), buffer, rowCount * BytesPerRow);
}

void RestoreRows(uint16_t firstRow, uint16_t rowCount, const uint8_t* buffer) {
    CopyToScreen(buffer, CellOffset(firstRow, 1), rowCount * BytesPerRow);
}

}  // namespace mv
