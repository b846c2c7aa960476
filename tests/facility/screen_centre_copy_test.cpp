// CentreText and the plain CopyCells: logic that needs no machine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "screen/screen_output.h"

namespace {

constexpr char Guard = '#';

struct CentreCase {
    const char* text;
    uint16_t width;
    std::size_t blanksBefore;
    std::size_t blanksAfter;
};

TEST(ScreenCentreText, PadsBothSidesWithTheOddBlankOnTheRight) {
    const CentreCase cases[] = {
        {"Data error", 60, 25, 25},   // even surplus
        {"Data errors", 60, 24, 25},  // odd surplus
        {"ABC", 3, 0, 0},             // exactly the width
        {"", 4, 2, 2},                // empty text
        {"X", 2, 0, 1},
    };
    for (const CentreCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" in " + std::to_string(c.width));
        // Exactly width + 1 bytes for the caller, then guard bytes.
        std::vector<char> buffer(c.width + 1 + 8, Guard);
        std::memcpy(buffer.data(), c.text, std::strlen(c.text) + 1);
        mv::CentreText(buffer.data(), c.width);

        const std::string expected = std::string(c.blanksBefore, ' ') + c.text + std::string(c.blanksAfter, ' ');
        EXPECT_EQ(std::string(buffer.data()), expected);
        EXPECT_EQ(buffer[c.width], '\0');
        for (std::size_t i = c.width + 1; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], Guard) << "byte " << i;
    }
}

TEST(ScreenCentreText, TextLongerThanTheFieldKeepsItsEnd) {
    // A path in a 60-column notice: the file name at its end must survive.
    const std::string path = "C:\\A\\VERY\\LONG\\DIRECTORY\\NAME\\THAT\\GOES\\ON\\AND\\ON\\FOR\\EVER\\AND\\IBMPRO.MVP";
    ASSERT_GT(path.size(), 60u);
    std::vector<char> buffer(path.begin(), path.end());
    buffer.push_back('\0');
    buffer.insert(buffer.end(), 8, Guard);
    mv::CentreText(buffer.data(), 60);

    EXPECT_EQ(std::string(buffer.data()), path.substr(path.size() - 60));
    // Nothing past the NUL at index 60 was rewritten: the old tail is there.
    for (std::size_t i = 61; i < path.size(); ++i) EXPECT_EQ(buffer[i], path[i]) << "byte " << i;
    for (std::size_t i = path.size() + 1; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], Guard) << "byte " << i;
}

TEST(ScreenCopyCells, PlainFormMovesOverlappingAreasInBothDirections) {
    struct Move {
        std::size_t from;
        std::size_t to;
        uint16_t count;
        const char* result;
    };
    const Move moves[] = {
        {0, 3, 7, "0120123456"},  // source below the destination
        {3, 0, 7, "3456789789"},  // source above the destination
        {2, 2, 5, "0123456789"},  // onto itself
        {0, 5, 0, "0123456789"},  // nothing
    };
    for (const Move& move : moves) {
        char cells[11] = "0123456789";
        mv::CopyCellsPlain(reinterpret_cast<const uint8_t*>(cells) + move.from,
                           reinterpret_cast<uint8_t*>(cells) + move.to, move.count);
        EXPECT_STREQ(cells, move.result) << move.from << " -> " << move.to;
    }
}

TEST(ScreenFillWords, StoresLittleEndianWordsAndNothingForACountOfZero) {
    uint8_t bytes[8];
    std::memset(bytes, 0xEE, sizeof bytes);
    mv::FillWords(bytes, 0x1F20, 3);
    const uint8_t expected[8] = {0x20, 0x1F, 0x20, 0x1F, 0x20, 0x1F, 0xEE, 0xEE};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
    mv::FillWords(bytes, 0x0000, 0);
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
}

}  // namespace
