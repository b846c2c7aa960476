// What a PC text screen shows for each code-page-437 byte, as UTF-8, for
// reading screens in test failure messages. 00h shows blank, 01h-1Fh and 7Fh
// show the character ROM's graphic glyphs (IBM PC technical reference).
#pragma once

#include <cstdint>

namespace mvtest {

// The UTF-8 text of the glyph for `character`.
const char* Cp437Glyph(uint8_t character);

}  // namespace mvtest
