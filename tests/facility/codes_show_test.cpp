// A code string as the editor's page shows it: from column 23 in the entry
// mode in use, running on into the next rows when it is long.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/description_editor.h"
#include "pc/machine.h"
#include "screen/color_set.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"
#include "screen/video_setup.h"
#include "tests/support/scenario.h"

namespace {

// Lies inside the rows that Show clears, with room below for the rows a long string runs on into.
constexpr uint16_t Row = 12;

// Takes the character byte of each cell and leaves out its attribute. Rows and columns count from
// 1, and a length past the end of the row would read on into the next.
std::string ScreenText(uint16_t row, uint16_t column, uint16_t length) {
    std::string text;
    for (uint16_t i = 0; i < length; ++i) {
        text += static_cast<char>(mv::VideoMemory[(mv::CellIndex(row, column) + i) * mv::BytesPerCell]);
    }
    return text;
}

std::string Trimmed(uint16_t row) {
    std::string text = ScreenText(row, 1, 80);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// A string shorter than the field ends at its first FFh, so the field is filled with FFh before
// the codes go in. A full field has no end mark, and codes beyond it are dropped.
mv::CodeString Codes(const std::vector<uint8_t>& codes) {
    mv::CodeString string;
    std::memset(string.codes, 0xFF, sizeof(string.codes));
    std::copy_n(codes.begin(), std::min(codes.size(), sizeof(string.codes)), string.codes);
    return string;
}

// The 22 blanks stand for columns 1 to 22, so the first number falls in column 23, on the first
// row and on those that follow.
std::string Joined(int first, int count, bool hexadecimal) {
    std::string text(22, ' ');
    for (int i = 0; i < count; ++i) {
        char number[8];
        std::snprintf(number, sizeof(number), hexadecimal ? "%02X" : "%d", first + i);
        text += std::string(i > 0 ? " " : "") + number;
    }
    return text;
}

// Clears rows 5 to 21 first, so that nothing from an earlier, longer string is taken for this
// one's. The mode goes into the permanent choices because ShowCodeString is not given one.
void Show(uint16_t mode, const std::vector<uint8_t>& codes) {
    mv::ClearBox(5, 1, 21, 80, 0x07);
    mv::PermanentChoices.CurrentEntryMode = mode;
    mv::ShowCodeString(Codes(codes), Row);
}

TEST(CodesShow, LongStringsRunOnIntoTheNextRows) {
    std::vector<uint8_t> decimal;
    // The codes end at 231, and the hexadecimal ones at BFh, so none is the FFh that would end the
    // string early.
    for (int i = 0; i < 32; ++i) decimal.push_back(static_cast<uint8_t>(200 + i));
    std::vector<uint8_t> hexadecimal;
    for (int i = 0; i < 32; ++i) hexadecimal.push_back(static_cast<uint8_t>(0xA0 + i));
    pc::MachineSettings settings;
    mvtest::InFreshProcess(settings, [&] {
        std::memcpy(&mv::PermanentChoices, mv::DefaultPermanentChoices, mv::PermanentChoicesBytes);
        mv::SetUpScreen();

        // Decimal: 14 three-digit codes on a row, 14 on the next, 4 on the one after.
        Show(2, decimal);
        // Fourteen three-digit codes and the 13 blanks between them take 55 cells, columns 23 to
        // 77.
        EXPECT_EQ(Trimmed(Row), Joined(200, 14, false));
        EXPECT_EQ(Trimmed(Row + 1), Joined(214, 14, false));
        EXPECT_EQ(Trimmed(Row + 2), Joined(228, 4, false));
        EXPECT_EQ(Trimmed(Row + 3), "");

        // Hexadecimal: 18 on the row, 14 on the next.
        Show(1, hexadecimal);
        // Eighteen two-digit codes and 17 blanks take 53 cells, columns 23 to 75. A code is not
        // split between rows.
        EXPECT_EQ(Trimmed(Row), Joined(0xA0, 18, true));
        EXPECT_EQ(Trimmed(Row + 1), Joined(0xA0 + 18, 14, true));
        EXPECT_EQ(Trimmed(Row + 2), "");
        // The attribute follows the character in each two-byte cell, hence the + 1.
        EXPECT_EQ(mv::VideoMemory[mv::CellIndex(Row, 23) * 2 + 1], mv::ColorSet.windowText);
    });
}

TEST(CodesShow, EachModeShowsItsOwnForm) {
    struct Case {
        uint16_t mode;
        std::vector<uint8_t> codes;
        std::string shown;  // from column 23
    };
    const std::vector<Case> cases = {
        {1, {0x1B, 0x40}, "1B 40"},
        {2, {0x1B, 0x40}, "27 64"},
        {3, {0x1B, 0x41}, "^[ A"},             // a blank column between the codes
        {7, {0x01, 0x20, 0xB3}, "^A   \xB3"},  // any mode but 1 and 2 is ASCII; a blank code shows blank
        {2, {0, 9, 10}, "0 9 10"},
        {1, {}, ""},
    };
    pc::MachineSettings settings;
    mvtest::InFreshProcess(settings, [&] {
        std::memcpy(&mv::PermanentChoices, mv::DefaultPermanentChoices, mv::PermanentChoicesBytes);
        mv::SetUpScreen();
        for (const Case& c : cases) {
            Show(c.mode, c.codes);
            std::string row = Trimmed(Row);
            // The empty string leaves a row trimmed to nothing, on which substr(22) would throw,
            // so the length is tested first.
            EXPECT_EQ(row.size() > 22 ? row.substr(22) : std::string(), c.shown) << "mode " << c.mode;
            EXPECT_EQ(Trimmed(Row + 1), "");
        }
    });
}

TEST(CodesShow, HexDigits) {
    const std::string digits = "0123456789ABCDEF";
    for (uint8_t value = 0; value < 16; ++value) EXPECT_EQ(mv::HexDigit(value), digits[value]);
}

}  // namespace
