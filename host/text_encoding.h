// The character sets the renderer can write the screen's glyphs in.
#pragma once

#include <cstdint>

namespace host {

enum class TextEncoding : uint8_t {
    Utf8,    // every code page 437 glyph as its Unicode character
    Latin1,  // ISO-8859-1: its letters and signs, the lines in DEC graphics, the rest nearest in ASCII
    Ascii,   // ASCII: the lines in DEC graphics, the rest nearest in ASCII
};

}  // namespace host
