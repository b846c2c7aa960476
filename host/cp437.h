// Code page 437: what a PC text screen shows for each byte, and the way back
// from a character the terminal sends to the byte the PC would hold.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/dos/code_page.h"

namespace host::cp437 {

// The Unicode character the PC's character ROM draws for `byte`. Byte 00h
// draws as a blank; 01h-1Fh and 7Fh draw as their graphic glyphs.
char32_t ToUnicode(uint8_t byte);

// The glyph of `byte` encoded as UTF-8, ready to send to a terminal.
using Utf8Glyph = pc::Utf8Bytes;  // 1 to 3 bytes: every glyph lies in the Basic Multilingual Plane
const Utf8Glyph& GlyphOf(uint8_t byte);

// The byte for a character a terminal sent, or nothing when code page 437
// has no such character. Accepts the common look-alikes (Greek beta for the
// sharp s, the ohm sign for omega...). U+0020 gives 20h, never 00h.
[[nodiscard]] std::optional<uint8_t> FromUnicode(char32_t character);

}  // namespace host::cp437
