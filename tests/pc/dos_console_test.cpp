// Console character output (02h) as a teletype, and input without echo (07h).
#include <gtest/gtest.h>

#include <string>

#include "tests/pc/dos_kernel_fixture.h"

namespace dostest {
namespace {

// The tests type through the kernel and read the result from the link's cells and cursor, so they
// check what landed on the screen and not what the kernel reports.
class DosConsole : public DosKernelTest {
protected:
    void Type(const std::string& text) {
        for (char character : text) Dos().CharacterOutput(static_cast<uint8_t>(character));
    }
    // Cells are stored row after row, so a length that passes column 79 reads on into the next
    // row.
    std::string Text(int row, int column, int length) const {
        std::string text;
        for (int i = 0; i < length; ++i) text += static_cast<char>(link.Character(row, column + i));
        return text;
    }
};

TEST_F(DosConsole, CharactersGoAtTheCursorKeepingTheCellsAttribute) {
    // An attribute unlike the 0x07 of the other tests shows whether output keeps the cell's own or
    // writes a fixed one.
    link.Fill(' ', 0x1E);
    link.cursor = {3, 10};
    Type("OK");
    EXPECT_EQ(Text(3, 10, 2), "OK");
    EXPECT_EQ(link.Attribute(3, 10), 0x1E);
    EXPECT_EQ(link.Attribute(3, 11), 0x1E);
    EXPECT_EQ(link.cursor.row, 3);
    EXPECT_EQ(link.cursor.column, 12);
}

TEST_F(DosConsole, ControlCharactersMoveTheCursorAsATeletype) {
    link.Fill('.', 0x07);
    // A line feed keeps the column (20 stays 20), and only a carriage return sets it to 0. A TAB
    // at column 75 aims at 80, one past the last column, and so ends at column 0 of row 6.
    const struct {
        const char* typed;
        uint8_t row;
        uint8_t column;
        uint8_t endRow;
        uint8_t endColumn;
    } cases[] = {
        {"\r", 5, 20, 5, 0},  {"\n", 5, 20, 6, 20}, {"\r\n", 5, 20, 6, 0},
        {"\b", 5, 20, 5, 19}, {"\b", 5, 0, 5, 0},   // not past the start of the row
        {"\t", 5, 3, 5, 8},                         // to the next multiple of 8
        {"\t", 5, 8, 5, 16},  {"\t", 5, 75, 6, 0},  // the last stop wraps
        {"Z", 2, 79, 3, 0},                         // the end of a row wraps
    };
    // The screen is not refilled between cases, so the check after the loop still sees what the
    // TAB from column 3 wrote: blanks in columns 3 to 7 where the dots were.
    for (const auto& c : cases) {
        link.cursor = {c.row, c.column};
        Type(c.typed);
        EXPECT_EQ(link.cursor.row, c.endRow) << "typed " << static_cast<int>(c.typed[0]) << " at " << int(c.column);
        EXPECT_EQ(link.cursor.column, c.endColumn) << "typed " << static_cast<int>(c.typed[0]);
    }
    EXPECT_EQ(Text(5, 3, 5), "     ");  // the TAB wrote blanks
    link.cursor = {7, 4};
    Type("X\b");
    EXPECT_EQ(link.Character(7, 4), 'X');  // backspace erases nothing
    EXPECT_EQ(link.cursor.column, 4);
}

TEST_F(DosConsole, BelowTheLastRowTheScreenScrollsUp) {
    // Each row holds its own letter, 'a' in row 0 to 'y' in row 24, so a scroll by one shows as
    // every letter one row higher.
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            link.cells[(row * kScreenColumns + column) * 2] = static_cast<uint8_t>('a' + row);
            link.cells[(row * kScreenColumns + column) * 2 + 1] = 0x07;
        }
    }
    link.cells[((kScreenRows - 1) * kScreenColumns + 5) * 2 + 1] = 0x4F;
    link.cursor = {kScreenRows - 1, 5};
    Type("\n");
    EXPECT_EQ(link.Character(0, 0), 'b');
    EXPECT_EQ(link.Character(kScreenRows - 2, 0), 'a' + kScreenRows - 1);
    EXPECT_EQ(Text(kScreenRows - 1, 0, kScreenColumns), std::string(kScreenColumns, ' '));
    EXPECT_EQ(link.Attribute(kScreenRows - 1, 0), 0x4F);  // the attribute found at the cursor
    EXPECT_EQ(link.cursor.row, kScreenRows - 1);
    EXPECT_EQ(link.cursor.column, 5);

    // The character lands on the last cell, the wrap asks for a row 25 that does not exist, and
    // the scroll carries the '!' up to row 23.
    link.cursor = {kScreenRows - 1, kScreenColumns - 1};
    Type("!");
    EXPECT_EQ(link.Character(kScreenRows - 2, kScreenColumns - 1), '!');
    EXPECT_EQ(link.cursor.row, kScreenRows - 1);
    EXPECT_EQ(link.cursor.column, 0);
}

TEST_F(DosConsole, TheBellRingsTheHostAndLeavesTheScreen) {
    link.Fill(' ', 0x07);
    link.cursor = {1, 1};
    Type("\a\a");
    EXPECT_EQ(host.bells, 2);
    EXPECT_EQ(link.cursor.column, 1);
    EXPECT_EQ(link.Character(1, 1), ' ');
}

TEST_F(DosConsole, ACursorOffTheScreenWritesOnItsLastCell) {
    link.Fill(' ', 0x07);
    // Row 40, column 90 is brought back to row 24, column 79. Writing there wraps and scrolls as
    // usual, which is why the Q is found in row 23.
    link.cursor = {40, 90};
    Type("Q");
    EXPECT_EQ(link.Character(kScreenRows - 1, kScreenColumns - 1), ' ');  // it scrolled away from there
    EXPECT_EQ(link.Character(kScreenRows - 2, kScreenColumns - 1), 'Q');
}

TEST_F(DosConsole, ExtendedKeysArriveAsZeroThenTheirScanCode) {
    link.keystrokes = {0x1372 /* r */, 0x4800 /* Up */, 0x5200 /* Ins */, 0x011B /* Esc */, 0x0E08 /* Backspace */};
    const uint8_t expected[] = {'r', 0x00, 0x48, 0x00, 0x52, 0x1B, 0x08};
    // Five keystrokes give seven reads. The link hands out each word once, so the kernel must keep
    // the scan code of 0x4800 after returning its zero and give 0x48 on the next call.
    for (uint8_t character : expected) EXPECT_EQ(Dos().ConsoleInput(), character);
    EXPECT_TRUE(link.keystrokes.empty());
}

}  // namespace
}  // namespace dostest
