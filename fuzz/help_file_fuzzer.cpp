// A help file of any content through the help file's readers: the index
// looked up, a text's lines counted and found.
//
// Input: two bytes of the help number to look up, then the file's first
// bytes (as many as the viewer reads, 4800).
//
// Invariants: an offset found is the one the first index entry with that
// number holds, an entry whose number lies within the index and which lies
// whole within the bytes;
// the line count is the number of carriage returns before the first FFh;
// line starts never pass the bytes, grow with the line number, and each one
// after the first follows a carriage return.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "fuzz/check.h"
#include "help/help_file.h"

namespace {

uint16_t Word(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
uint32_t DoubleWord(const uint8_t* at) { return Word(at) | static_cast<uint32_t>(Word(at + 2)) << 16; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2 || size > 2 + mv::HelpTextBufferBytes) return -1;
    const auto number = static_cast<int16_t>(Word(data));
    const uint8_t* bytes = data + 2;
    const auto count = static_cast<uint16_t>(size - 2);

    const std::optional<uint32_t> found = mv::FindHelpText(bytes, count, number);
    // The first entry with that number: its number (its first word) within
    // the index, the whole entry within the bytes.
    constexpr uint32_t kNumberBytes = 2;
    std::optional<uint32_t> expected;
    if (count >= mv::HelpIndexLengthBytes) {
        const uint16_t indexLength = Word(bytes);
        for (uint32_t entry = mv::HelpIndexLengthBytes;
             entry + kNumberBytes <= indexLength && entry + mv::HelpIndexEntryBytes <= count;
             entry += mv::HelpIndexEntryBytes) {
            if (static_cast<int16_t>(Word(bytes + entry)) == number) {
                expected = DoubleWord(bytes + entry + 2);
                break;
            }
        }
    }
    FUZZ_CHECK(found == expected);

    // The same bytes as a text.
    const uint16_t lines = mv::CountHelpLines(bytes, count);
    uint16_t returns = 0;
    for (uint16_t i = 0; i < count && bytes[i] != mv::HelpTextEnd; ++i) returns += bytes[i] == mv::HelpLineEnd;
    FUZZ_CHECK(lines == returns);
    uint16_t previous = 0;
    for (uint16_t line = 1; line <= lines + 2; ++line) {
        const uint16_t start = mv::HelpLineStart(bytes, count, line);
        FUZZ_CHECK(start <= count);
        FUZZ_CHECK(start >= previous);
        if (line > 1 && line <= lines) FUZZ_CHECK(bytes[start - 1] == mv::HelpLineEnd);
        previous = start;
    }
    return 0;
}
