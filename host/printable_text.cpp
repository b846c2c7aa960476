/*
 * Copies text byte by byte, so that ESC (1Bh) comes out as the four characters \x1B and UTF-8
 * letters stay whole.
 */
#include "host/printable_text.h"

#include <cstdint>

namespace host {

namespace {

constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kDelete = 0x7F;
constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::string PrintableText(std::string_view text) {
    std::string printable;
    printable.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 80h up would be negative and fail the comparison.
        const auto byte = static_cast<uint8_t>(c);
        if (byte >= kFirstPrintable && byte != kDelete) {
            printable += c;
            continue;
        }
        printable += "\\x";
        printable += kHexDigits[byte >> 4];
        printable += kHexDigits[byte & 0x0F];
    }
    return printable;
}

}  // namespace host
