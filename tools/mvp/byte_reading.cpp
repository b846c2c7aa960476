/*
 * Turns single bytes and code strings into readable text: ByteReading chooses a reading by the
 * byte's range, leaning on Hex and CodePageCharacter from 80h up, and CodesText sets the hex of a
 * whole string beside those readings.
 */
#include "tools/mvp/byte_reading.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "host/cp437.h"
#include "pc/dos/code_page.h"

namespace mvp {

namespace {

constexpr uint8_t kEscape = 0x1B;

// The usual names of the ASCII control characters, 00h to 1Fh.
constexpr auto kControlNames = std::to_array<const char*>({
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",  "VT",  "FF", "CR", "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US",
});
static_assert(kControlNames.size() == 0x20);
// The size check alone would miss two names swapped; this one pins ESC to index 1Bh.
static_assert(std::string_view(kControlNames[kEscape]) == "ESC");

}  // namespace

std::string Hex(uint8_t byte) {
    // Two digits and the terminating NUL.
    char text[3];
    std::snprintf(text, sizeof(text), "%02X", byte);
    return text;
}

std::string CodePageCharacter(uint8_t byte) {
    const host::cp437::Utf8Glyph& glyph = host::cp437::GlyphOf(byte);
    return std::string(glyph.bytes, glyph.length);
}

std::string ByteReading(uint8_t byte, bool highAsCharacter) {
    // Also the bounds check for the table: 1Fh is the last index.
    if (byte < kControlNames.size()) return kControlNames[byte];
    if (byte == ' ') return "SP";
    if (byte == kDeleteByte) return "DEL";
    if (byte >= pc::kFirstCodePageByte) return highAsCharacter ? CodePageCharacter(byte) : Hex(byte) + "h";
    return std::string(1, static_cast<char>(byte));
}

std::string CodesText(std::span<const uint8_t> codes) {
    std::string hex;
    std::string ascii;
    for (uint8_t code : codes) {
        if (!hex.empty()) hex += ' ';
        hex += Hex(code);
        if (!ascii.empty()) ascii += ' ';
        ascii += ByteReading(code, false);
    }
    // Without this, no codes would still give the bare separator "  ; ".
    if (codes.empty()) return {};
    return hex + "  ; " + ascii;
}

}  // namespace mvp
