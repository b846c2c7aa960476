// The help file's readers on their own: the index search and the line
// counting, on bytes that end anywhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "help/help_file.h"

namespace {

// Takes plain ints, of which only the low byte is kept.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
    return bytes;
}

TEST(HelpIndex, EntriesCountWhileTheyLieInTheIndexAndAmongTheBytesRead) {
    // Two entries: 800 at offset 14, 801 (then 800 again) at 0x01020304.
    const std::vector<uint8_t> index =
        Bytes({20, 0, 0x20, 0x03, 14, 0, 0, 0, 0x21, 0x03, 4, 3, 2, 1, 0x20, 0x03, 99, 0, 0, 0});
    struct Case {
        const char* name;
        // Written over the first word of the index, low byte first; bytesRead is only what the
        // search is told, as the buffer keeps its 20 bytes.
        uint16_t indexLength;
        uint16_t bytesRead;
        int16_t number;
        std::optional<uint32_t> offset;
    };
    // The two limits work differently: an entry counts once its number lies within the index
    // length, so 4 admits the entry at 2 and 10 the one at 8, but all six of its bytes must have
    // been read, so 13 bytes cut off the entry that ends at 14.
    const Case cases[] = {
        {"the first entry", 20, 20, 800, 14},
        {"a 32-bit offset", 20, 20, 801, 0x01020304},
        {"the first of two entries wins", 20, 20, 800, 14},
        {"not in the index", 20, 20, 802, std::nullopt},
        {"an index length of 2 holds nothing", 2, 20, 800, std::nullopt},
        {"an index length of 3 holds nothing", 3, 20, 800, std::nullopt},
        {"an index length of 4 holds the first entry", 4, 20, 800, 14},
        {"an index length of 8 holds one entry", 8, 20, 801, std::nullopt},
        {"an index length of 10 holds two", 10, 20, 801, 0x01020304},
        {"an index longer than the bytes read", 0xFFFF, 20, 801, 0x01020304},
        {"an entry cut off by the bytes read", 20, 13, 801, std::nullopt},
        {"nothing read", 20, 0, 800, std::nullopt},
        {"only the length read", 20, 2, 800, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = index;
        bytes[0] = static_cast<uint8_t>(c.indexLength);
        bytes[1] = static_cast<uint8_t>(c.indexLength >> 8);
        EXPECT_EQ(mv::FindHelpText(bytes.data(), c.bytesRead, c.number), c.offset);
    }
}

TEST(HelpIndex, NegativeNumbersAreSignedWords) {
    // FFFFh read as a signed word is -1; the one entry fills bytes 2 to 7, all within the 8 read.
    const std::vector<uint8_t> bytes = Bytes({8, 0, 0xFF, 0xFF, 9, 0, 0, 0});
    EXPECT_EQ(mv::FindHelpText(bytes.data(), 8, -1), 9u);
    // The zero bytes of the offset must not be taken for a number.
    EXPECT_EQ(mv::FindHelpText(bytes.data(), 8, 0), std::nullopt);
}

TEST(HelpText, LinesAreCarriageReturnsBeforeTheFirstFFh) {
    struct Case {
        const char* name;
        std::string text;
        uint16_t lines;
        // One more than there are lines: the last is where the next line would start, such as 5,
        // the place of the FFh, in the first case.
        std::vector<uint16_t> starts;  // of lines 1, 2, ...
    };
    const Case cases[] = {
        {"two lines", "ab\rc\r\xFF", 2, {0, 3, 5}},
        {"an empty line", "\r\r\xFF", 2, {0, 1, 2}},
        {"no FFh: the bytes end the count", "a\rb\r", 2, {0, 2, 4}},
        {"no carriage return", "abc", 0, {0, 3}},
        {"carriage returns after the FFh do not count", "a\r\xFF\r\r", 1, {0, 2, 4}},
        {"nothing", "", 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* text = reinterpret_cast<const uint8_t*>(c.text.data());
        const auto count = static_cast<uint16_t>(c.text.size());
        EXPECT_EQ(mv::CountHelpLines(text, count), c.lines);
        for (std::size_t line = 0; line < c.starts.size(); ++line) {
            EXPECT_EQ(mv::HelpLineStart(text, count, static_cast<uint16_t>(line + 1)), c.starts[line]) << line + 1;
        }
        // Far past the text: its end, never beyond.
        EXPECT_EQ(mv::HelpLineStart(text, count, 60000), count);
    }
}

}  // namespace
