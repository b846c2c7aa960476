/*
 * Writes characters into text screen memory as a teletype and hands out keystrokes one byte at a
 * time. Output fetches the screen and cursor afresh through the link, changes a local copy of the
 * cursor and stores it back, so no position is kept here between calls. What is kept is the scan
 * code of an extended key, held from one Input call to the next.
 */
#include "pc/dos/console.h"

#include <cstddef>
#include <cstring>

namespace pc {
namespace {

constexpr uint8_t kBell = 0x07;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kBlank = 0x20;
constexpr uint8_t kTabStop = 8;  // DOS expands a TAB to the next multiple of 8 columns
constexpr std::size_t kBytesPerCell = 2;
constexpr unsigned kScanCodeShift = 8;       // a keystroke word: scan code in AH...
constexpr uint16_t kCharacterMask = 0x00FF;  // ...and the character in AL

std::size_t CellOffset(const TextScreen& screen, unsigned row, unsigned column) {
    return (static_cast<std::size_t>(row) * screen.columns + column) * kBytesPerCell;
}

}  // namespace

DosConsole::DosConsole(DosMachineLink& link) : link_(link) {}

// Expects a cursor already on the screen, since it reads the attribute there. The column is left
// alone, so a line feed moves straight down; on the last row the text moves and the cursor stays.
void DosConsole::NewLine(const TextScreen& screen, TextCursor& cursor) {
    if (cursor.row + 1u < screen.rows) {
        ++cursor.row;
        return;
    }
    // The BIOS teletype scrolls with the attribute of the cell at the cursor.
    const uint8_t attribute = screen.cells[CellOffset(screen, cursor.row, cursor.column) + 1];
    const std::size_t rowBytes = static_cast<std::size_t>(screen.columns) * kBytesPerCell;
    // The ranges overlap, which memmove allows. At 80 by 25, 3840 bytes move up by 160.
    std::memmove(screen.cells, screen.cells + rowBytes, rowBytes * (screen.rows - 1u));
    uint8_t* lastRow = screen.cells + rowBytes * (screen.rows - 1u);
    for (std::size_t column = 0; column < screen.columns; ++column) {
        lastRow[column * kBytesPerCell] = kBlank;
        lastRow[column * kBytesPerCell + 1] = attribute;
    }
}

void DosConsole::Output(uint8_t character) {
    if (character == kBell) {
        link_.Host().Bell();
        return;
    }
    const TextScreen screen = link_.Screen();
    if (screen.cells == nullptr || screen.rows == 0 || screen.columns == 0) return;
    TextCursor cursor = link_.Cursor();
    // A cursor the program set off the screen writes at its last cell.
    if (cursor.row >= screen.rows) cursor.row = static_cast<uint8_t>(screen.rows - 1u);
    if (cursor.column >= screen.columns) cursor.column = static_cast<uint8_t>(screen.columns - 1u);

    switch (character) {
        case kCarriageReturn:
            cursor.column = 0;
            break;
        case kLineFeed:
            NewLine(screen, cursor);
            break;
        case kBackspace:
            if (cursor.column > 0) --cursor.column;
            break;
        case kTab:
            // Each nested call stores its own advanced cursor, so the local copy is stale
            // afterwards and the return skips SetCursor. From column 10, 8 - 2 = 6 blanks lead to
            // column 16.
            for (unsigned blanks = kTabStop - cursor.column % kTabStop; blanks > 0; --blanks) Output(kBlank);
            return;
        default:
            screen.cells[CellOffset(screen, cursor.row, cursor.column)] = character;
            if (cursor.column + 1u < screen.columns) {
                ++cursor.column;
            } else {
                // Reset before NewLine, so a scroll takes its attribute from column 0 of the last
                // row.
                cursor.column = 0;
                NewLine(screen, cursor);
            }
            break;
    }
    link_.SetCursor(cursor);
}

uint8_t DosConsole::Input() {
    if (scanCodePending_) {
        scanCodePending_ = false;
        return pendingScanCode_;
    }
    const uint16_t keystroke = link_.ReadKeystroke();
    const uint8_t character = static_cast<uint8_t>(keystroke & kCharacterMask);
    // A keystroke word of 4800h returns 00h now and leaves 48h for the next call, which then reads
    // no key.
    if (character == 0) {
        pendingScanCode_ = static_cast<uint8_t>(keystroke >> kScanCodeShift);
        scanCodePending_ = true;
    }
    return character;
}

}  // namespace pc
