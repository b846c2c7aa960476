// Screens as the program left them: reading text and attributes back.
#include <cstdio>
#include <utility>

#include "host/cp437.h"
#include "tests/support/scenario.h"

namespace mvtest {
namespace {

constexpr int kColumns = 80;
constexpr int kBytesPerCell = 2;  // character, then attribute
// 160 bytes, so a screen of 25 rows takes 4000.
constexpr int kBytesPerRow = kColumns * kBytesPerCell;

}  // namespace

Screen::Screen(uint16_t rows, std::vector<uint8_t> cells, const host::Frame& cursor)
    : rows_(rows), cells_(std::move(cells)), cursor_(cursor) {
    cursor_.cells = nullptr;  // the frame's memory belongs to the machine
    // Pads with zeros or cuts to exactly the size the row count calls for. The readers below index
    // cells_ without a check of their own and rely on this: every offset from CellOffset() lies
    // inside.
    cells_.resize(std::size_t{rows_} * kBytesPerRow, 0);
}

namespace {

// The byte offset of a 1-based cell, or -1 when it is not on the screen.
long CellOffset(uint16_t rows, int row, int column) {
    if (row < 1 || row > rows || column < 1 || column > kColumns) return -1;
    // Row 2, column 3 gives (80 + 2) * 2 = 164, the character's byte; its attribute is at 165.
    return (static_cast<long>(row - 1) * kColumns + (column - 1)) * kBytesPerCell;
}

}  // namespace

// Never wraps to the next row: column 78 with length 5 gives three characters. A start outside the
// screen, or a length of zero or less, gives an empty string.
std::string Screen::Text(int row, int column, int length) const {
    std::string text;
    for (int i = 0; i < length; ++i) {
        const long offset = CellOffset(rows_, row, column + i);
        if (offset < 0) break;  // the text ends where the row does
        text.push_back(static_cast<char>(cells_[static_cast<std::size_t>(offset)]));
    }
    return text;
}

std::string Screen::Row(int row) const { return Text(row, 1, kColumns); }

// Off the screen the answer is 0, which a cell holding byte 0 gives as well.
uint8_t Screen::Character(int row, int column) const {
    const long offset = CellOffset(rows_, row, column);
    return offset < 0 ? 0 : cells_[static_cast<std::size_t>(offset)];
}

uint8_t Screen::Attribute(int row, int column) const {
    const long offset = CellOffset(rows_, row, column);
    return offset < 0 ? 0 : cells_[static_cast<std::size_t>(offset) + 1];
}

bool Screen::AttributeRun(int row, int column, int length, uint8_t attribute) const {
    // An empty run is refused, so a check on no cells cannot pass by accident.
    if (length <= 0) return false;
    for (int i = 0; i < length; ++i) {
        // The position is tested separately because Attribute() returns 0 off the screen, which
        // would otherwise match a wanted attribute of 0.
        if (CellOffset(rows_, row, column + i) < 0 || Attribute(row, column + i) != attribute) return false;
    }
    return true;
}

int Screen::Find(int row, const std::string& text) const {
    const std::size_t at = Row(row).find(text);
    // An empty text would be found at position 0 and reported as column 1, so it is ruled out. A
    // row off the screen reads as empty and also gives 0.
    return at == std::string::npos || text.empty() ? 0 : static_cast<int>(at) + 1;
}

std::string Screen::Dump() const {
    std::string dump;
    char label[32];
    std::snprintf(label, sizeof label, "%u rows", rows_);
    dump += label;
    std::snprintf(label, sizeof label, ", cursor %d,%d", CursorRow(), CursorColumn());
    dump += label;
    dump += CursorVisible() ? "\n" : " (hidden)\n";
    for (int row = 1; row <= rows_; ++row) {
        std::snprintf(label, sizeof label, "%2d|", row);
        dump += label;
        for (int column = 1; column <= kColumns; ++column) {
            // Code-page-437 bytes are turned into UTF-8 so that box lines and accents show in a
            // failure message. A glyph takes a varying number of bytes, hence the explicit length.
            const host::cp437::Utf8Glyph& glyph = host::cp437::GlyphOf(Character(row, column));
            dump.append(glyph.bytes, glyph.length);
        }
        dump += "|\n";
    }
    return dump;
}

}  // namespace mvtest
