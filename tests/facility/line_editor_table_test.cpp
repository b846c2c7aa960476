// The line editor driven by keystrokes put in the BIOS type-ahead buffer,
// as one table: (start text, maximum length, clear-on-first-key, keys, how
// it ends) to (text, flags, cursor position). The cursor position is read
// by running the keys again and typing a marker: it lands under the cursor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pc/bios/keyboard_services.h"
#include "pc/machine.h"
#include "screen/color_set.h"
#include "screen/line_editor.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"
#include "tests/support/facility_unit.h"
#include "tests/support/keyboard_facts.h"
#include "tests/support/scenario.h"

namespace {

// Keystroke words of the enhanced BIOS: scan code high, character low.
constexpr uint16_t Enter = 0x1C0D;
constexpr uint16_t Esc = 0x011B;
constexpr uint16_t Backspace = 0x0E08;
constexpr uint16_t Tab = 0x0F09;
constexpr uint16_t CtrlEnter = 0x1C0A;
// The low byte E0h marks the separate cursor keys of the enhanced keyboard; F1 below, having no
// character either, carries 00h there.
constexpr uint16_t Left = 0x4BE0;
constexpr uint16_t Right = 0x4DE0;
constexpr uint16_t Home = 0x47E0;
constexpr uint16_t End = 0x4FE0;
constexpr uint16_t Ins = 0x52E0;
constexpr uint16_t Del = 0x53E0;
constexpr uint16_t F1 = 0x3B00;
constexpr uint16_t CtrlB = 0x3002;
// Same scan code as Esc with character 0, so the two words differ in their low byte as well as
// their meaning. An editor that looked at the scan code alone would cancel on this key.
constexpr uint16_t AltEsc = 0x0100;
// No text in the table contains "#", so finding it in the result gives one unambiguous position.
constexpr uint16_t Marker = 0x0423;  // "#", Shift+3

using facts::LetterScanCodes;

// Builds keystroke words from plain text. Both cases of a letter share a scan code and differ in
// the low byte; '3' gives 02h + 2 = 04h, hence 0433h. A character without a key here fails the
// test, but the loop goes on and stores it with scan code 0.
std::vector<uint16_t> Type(const std::string& text) {
    std::vector<uint16_t> words;
    for (char c : text) {
        uint8_t scan = 0;
        if (c >= 'a' && c <= 'z')
            scan = LetterScanCodes[c - 'a'];
        else if (c >= 'A' && c <= 'Z')
            scan = LetterScanCodes[c - 'A'];
        else if (c >= '1' && c <= '9')
            scan = static_cast<uint8_t>(0x02 + (c - '1'));
        else if (c == '0')
            scan = 0x0B;
        else if (c == ' ')
            scan = 0x39;
        else
            ADD_FAILURE() << "no key for " << c;
        // The inner cast keeps a negative char from being sign-extended over the scan code in the
        // high byte.
        words.push_back(static_cast<uint16_t>(scan << 8 | static_cast<uint8_t>(c)));
    }
    return words;
}

// The left side is taken by value, so appending leaves the row's own keys intact for the second
// run. A bare brace list cannot be an operand, which is why the rows spell out the vector type
// before a plus.
std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case {
    const char* what;
    std::string start;
    uint16_t maxLength;
    // A row with 1 here needs a key of its own: with none, the marker would be the first key and
    // would itself clear the text.
    uint16_t clearOnFirstKey;
    std::vector<uint16_t> keys;
    // Kept apart from the keys because the marker run replaces it with Enter; the expected flags
    // are derived from it.
    uint16_t endKey;  // Enter or Esc
    // The buffer after the end key. For Esc that is the caller's text, cut to the maximum length.
    std::string text;
    // Behind the text this is its length plus 1, but a full field holds it on the last cell: 8,
    // not 9, for eight characters in eight cells.
    uint16_t cursor;  // 1-based, before the end key
};

// Returns nothing because the fatal assertions of GoogleTest need a void function. It has to run
// before the editor starts, which then finds its keys waiting.
void StoreKeys(const std::vector<uint16_t>& words) {
    // The BIOS buffer holds 15 keystrokes; the editor drains it at its first wait.
    ASSERT_LE(words.size(), 15u);
    for (uint16_t word : words) ASSERT_EQ(pc::KeyboardStore(word), 0) << "type-ahead buffer full";
}

constexpr uint16_t FieldRow = 14;
constexpr uint16_t FieldColumn = 11;

// Both runs of a row start here from a fresh copy of its text, so the first edit cannot affect the
// second. The keys must include the one that ends the edit.
std::string RunEdit(const Case& c, const std::vector<uint16_t>& keys) {
    // The zero fill supplies the terminator that the memcpy below does not copy.
    char buffer[128] = {};
    std::memcpy(buffer, c.start.data(), c.start.size());
    StoreKeys(keys);
    mv::EditLine(buffer, c.maxLength, FieldRow, FieldColumn, c.clearOnFirstKey);
    return buffer;
}

TEST(LineEditor, KeysToTextFlagsAndCursor) {
    const std::vector<Case> cases = {
        {"empty field, Enter at once", "", 8, 0, {}, Enter, "", 1},
        {"a full field starts on its last character", "ABCDEFGH", 8, 0, {}, Enter, "ABCDEFGH", 8},
        {"a long buffer is cut even when cancelled", "ABCDEFGHIJ", 8, 0, {}, Esc, "ABCDEFGH", 8},
        {"the first key replaces the old text", "OLD", 8, 1, Type("X"), Enter, "X", 2},
        {"a cursor key first keeps the old text", "OLD", 8, 1, std::vector<uint16_t>{Home} + Type("X"), Enter, "XOLD",
         2},
        {"Right first, then a character behind the text", "OLD", 8, 1, std::vector<uint16_t>{Right} + Type("X"), Enter,
         "OLD X", 6},
        {"trailing blanks typed are not text", "", 8, 0, Type("ab "), Enter, "ab", 4},
        {"Backspace over blanks behind the text", "abc", 8, 0, {Right, Right, Right, Backspace}, Enter, "abc", 6},
        {"Del under the cursor", "abc", 8, 0, {Home, Right, Del}, Enter, "ac", 2},
        {"Backspace before the cursor", "abc", 8, 0, {Home, Right, Backspace}, Enter, "bc", 1},
        {"Backspace at position 1 does nothing", "abc", 8, 0, {Home, Backspace}, Enter, "abc", 1},
        {"Del behind the text does nothing", "abc", 8, 0, {Del}, Enter, "abc", 4},
        {"unused keys change nothing; Alt+Esc does not cancel",
         "abc",
         8,
         0,
         {F1, CtrlB, AltEsc, Left},
         Enter,
         "abc",
         3},
        {"overwrite after Ins", "abc", 8, 0, std::vector<uint16_t>{Home, Ins} + Type("X"), Enter, "Xbc", 2},
        {"insert into a full field drops its last character", "ABCDEFGH", 8, 0, std::vector<uint16_t>{Home} + Type("x"),
         Enter, "xABCDEFG", 2},
        {"overwrite at the last position replaces it", "ABCDEFGH", 8, 0, std::vector<uint16_t>{Ins} + Type("xy"), Enter,
         "ABCDEFGy", 8},
        {"Left stops at 1", "", 8, 0, std::vector<uint16_t>{Left} + Type("a"), Enter, "a", 2},
        {"Right stops at the maximum", "ab", 3, 0, std::vector<uint16_t>{Right, Right, Right} + Type("c"), Enter, "abc",
         3},
        {"End goes behind the text", "abc", 8, 0, {Home, End}, Enter, "abc", 4},
        {"End on a full field stays on the last cell", "ABCDEFGH", 8, 0, {Home, End}, Enter, "ABCDEFGH", 8},
        {"blanks that came with the text stay", "ab  ", 8, 0, {}, Enter, "ab  ", 5},
        {"Del keeps the blanks that came with the text", "ab  ", 8, 0, {Home, Del}, Enter, "b  ", 1},
        {"a typed character recounts the text", "ab  ", 8, 0, std::vector<uint16_t>{Home} + Type("x"), Enter, "xab", 2},
        {"Esc after typing keeps the caller's text", "abc", 8, 1, Type("xy"), Esc, "abc", 3},
        {"a field of one cell", "", 1, 0, Type("ab"), Enter, "b", 1},
        {"control characters are text", "", 8, 0, {Tab, CtrlEnter}, Enter, "\t\n", 3},
        {"typing past the text leaves blanks between", "ab", 8, 0, std::vector<uint16_t>{Right, Right} + Type("c"),
         Enter, "ab  c", 6},
    };

    pc::MachineSettings settings;
    mvtest::InFreshProcess(settings, [&] {
        mvtest::StartScreenAndKeyboard();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            std::string text = RunEdit(c, c.keys + std::vector<uint16_t>{c.endKey});
            EXPECT_EQ(text, c.text);
            // The flags must be read before the marker run, which calls the editor again and ends
            // with Enter.
            EXPECT_EQ(mv::EntryAccepted, c.endKey == Enter ? 1 : 0);
            EXPECT_EQ(mv::EditCancelled, c.endKey == Esc ? 1 : 0);

            // The marker typed at the end of the keys lands under the cursor.
            std::string marked = RunEdit(c, c.keys + std::vector<uint16_t>{Marker, Enter});
            // Enter ends this run even for the Esc rows, since cancelling would bring back the old
            // text and lose the marker.
            std::size_t marker = marked.find('#');
            ASSERT_NE(marker, std::string::npos) << "«" << marked << "»";
            // find counts from 0, the cursor from 1. "ab " followed by the marker gives "ab #":
            // index 3, cursor 4, although the accepted text is just "ab".
            EXPECT_EQ(marker + 1, c.cursor) << "«" << marked << "»";
        }
    });
}

// Takes the character byte of successive cells and skips the attributes. The index runs straight
// on through video memory, so the length must stay within the row.
std::string ScreenText(uint16_t row, uint16_t column, uint16_t length) {
    std::string text;
    for (uint16_t i = 0; i < length; ++i) {
        text += static_cast<char>(mv::VideoMemory[(mv::CellIndex(row, column) + i) * mv::BytesPerCell]);
    }
    return text;
}

// The attribute is the byte after the cell's character.
uint8_t ScreenAttribute(uint16_t row, uint16_t column) {
    return mv::VideoMemory[mv::CellIndex(row, column) * mv::BytesPerCell + 1];
}

TEST(LineEditor, FieldAndLegendOnTheScreen) {
    pc::MachineSettings settings;
    mvtest::InFreshProcess(settings, [&] {
        mvtest::StartScreenAndKeyboard();
        char buffer[16] = "hello";
        StoreKeys({Esc});
        mv::EditLine(buffer, 8, FieldRow, FieldColumn, 0);
        EXPECT_EQ(ScreenText(FieldRow, FieldColumn, 8), "hello   ");
        // The blanks behind "hello" must have the field's colour too, so the loop covers the full
        // eight cells.
        for (uint16_t i = 0; i < 8; ++i) EXPECT_EQ(ScreenAttribute(FieldRow, FieldColumn + i), mv::ColorSet.inputField);
        // 1Ah and 1Bh are the right and left arrows of the PC character set. The legend sits two
        // rows below the field and is compared with its outer blanks, 50 cells in total.
        EXPECT_EQ(ScreenText(FieldRow + 2, 16, 50), " \x1A  \x1B  Home  End  Ins  Del  Backspace  Enter  Esc ");
        EXPECT_EQ(ScreenAttribute(FieldRow + 2, 16), mv::ColorSet.windowFrame);
    });
}

TEST(LineEditor, OnlyFieldsLongerThanSixtyScroll) {
    std::string seventy;
    // The alphabet repeats after 26 characters, so a view shifted by one or a few cells cannot
    // pass for the right one.
    for (int i = 0; i < 70; ++i) seventy += static_cast<char>('A' + i % 26);
    pc::MachineSettings settings;
    mvtest::InFreshProcess(settings, [&] {
        mvtest::StartScreenAndKeyboard();
        // Sixty cells: the whole field shows.
        char buffer[128] = {};
        std::memcpy(buffer, seventy.data(), 60);
        StoreKeys({Esc});
        mv::EditLine(buffer, 60, FieldRow, FieldColumn, 0);
        EXPECT_EQ(ScreenText(FieldRow, FieldColumn, 60), seventy.substr(0, 60));

        // 81 cells with the cursor at 71: the 60 cells ending under it show.
        std::memcpy(buffer, seventy.data(), 70);
        StoreKeys({Esc});
        // Four rows further down, so the field left by the first edit is not what gets read.
        mv::EditLine(buffer, 81, FieldRow + 4, FieldColumn, 0);
        // Positions 12 to 71 show: 59 characters from index 11, then the blank under the cursor
        // behind the text.
        EXPECT_EQ(ScreenText(FieldRow + 4, FieldColumn, 60), seventy.substr(11, 59) + " ");
        // Scrolling moves the view, not the text.
        EXPECT_EQ(std::string(buffer), seventy);
    });
}

}  // namespace
