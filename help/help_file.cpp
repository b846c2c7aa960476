#include "help/help_file.h"

namespace mv {

namespace {

uint16_t Word(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

uint32_t DoubleWord(const uint8_t* bytes) {
    return static_cast<uint32_t>(Word(bytes)) | static_cast<uint32_t>(Word(bytes + 2)) << 16;
}

}  // namespace

std::optional<uint32_t> FindHelpText(const uint8_t* bytes, uint16_t count, int16_t number) {
    if (count < HelpIndexLengthBytes) return std::nullopt;
    const uint16_t indexLength = Word(bytes);
    // Entry k stands at word 1 + 3k; it counts while that word lies below
    // indexLength / 2 and the whole entry among the bytes read.
    for (uint32_t entry = HelpIndexLengthBytes; entry / 2 < indexLength / 2u && entry + HelpIndexEntryBytes <= count;
         entry += HelpIndexEntryBytes) {
        if (static_cast<int16_t>(Word(bytes + entry)) == number) return DoubleWord(bytes + entry + 2);
    }
    return std::nullopt;
}

uint16_t CountHelpLines(const uint8_t* text, uint16_t count) {
    uint16_t lines = 0;
    for (uint16_t i = 0; i < count && text[i] != HelpTextEnd; ++i) {
        if (text[i] == HelpLineEnd) ++lines;
    }
    return lines;
}

uint16_t HelpLineStart(const uint8_t* text, uint16_t count, uint16_t line) {
    uint16_t position = 0;
    for (uint16_t skipped = 1; skipped < line; ++skipped) {
        while (position < count && text[position] != HelpLineEnd) ++position;
        if (position == count) return count;
        ++position;  // past the carriage return
    }
    return position;
}

}  // namespace mv
