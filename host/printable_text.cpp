/*
 * Copies text into a new string one UTF-8 character at a time, putting \xNN in place of what a
 * terminal might act on. PrintableText decodes a character, asks IsPrintable about it, and either
 * copies its bytes unchanged or passes each to AppendSpelt. Nothing is kept between calls.
 */
#include "host/printable_text.h"

#include <cstddef>
#include <cstdint>

#include "pc/dos/code_page.h"

namespace host {

namespace {

constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kFirstC1 = 0x80;
constexpr char32_t kLastC1 = 0x9F;
constexpr char kBackslash = '\\';
constexpr char kHexMark = 'x';
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsPrintable(char32_t character) {
    return character >= kFirstPrintable && character != kDelete && (character < kFirstC1 || character > kLastC1);
}

void AppendSpelt(std::string& printable, char c) {
    const auto byte = static_cast<uint8_t>(c);
    printable += kBackslash;
    printable += kHexMark;
    printable += kHexDigits[byte >> 4];
    printable += kHexDigits[byte & 0x0F];
}

}  // namespace

std::string PrintableText(std::string_view text) {
    std::string printable;
    printable.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t start = position;
        char32_t character = 0;
        if (!pc::NextUtf8Character(text, position, character)) {
            // Not UTF-8: this byte spelt, and the next read afresh (a
            // continuation byte that follows is spelt in its turn).
            AppendSpelt(printable, text[position++]);
            continue;
        }
        const std::string_view bytes = text.substr(start, position - start);
        // The decoder has moved position past the backslash, so text[position] is the byte after
        // it. The name a\xb comes out as a\x5Cxb, while C:\DOS is left alone.
        const bool escapeLike =
            character == static_cast<char32_t>(kBackslash) && position < text.size() && text[position] == kHexMark;
        if (IsPrintable(character) && !escapeLike) {
            printable += bytes;
            continue;
        }
        // U+0085, read from C2 85, becomes \xC2\x85.
        for (const char c : bytes) AppendSpelt(printable, c);
    }
    return printable;
}

}  // namespace host
