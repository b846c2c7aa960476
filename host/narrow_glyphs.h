// The screen's glyphs for a terminal whose character set is not UTF-8:
// the lines and corners through the terminal's DEC special graphics set
// (which xterm, rxvt-unicode, VTE, st, kitty, tmux and the Linux console
// draw in any locale), the letters and signs ISO-8859-1 has as themselves,
// and every other glyph as the nearest ASCII character.
#pragma once

#include <cstdint>

#include "host/text_encoding.h"

namespace host {

struct NarrowGlyph {
    // The byte stands in the DEC special graphics set (G0 designated with
    // ESC ( 0); otherwise in ASCII (ESC ( B), or in ISO-8859-1's upper half.
    bool decGraphics = false;
    // Always printable: 20h-7Eh, or A0h-FFh in ISO-8859-1; never a control.
    uint8_t byte = ' ';
};

// How the code page 437 `byte` is written in `encoding` (Latin1 or Ascii;
// Utf8 is given the Ascii form, as the renderer writes UTF-8 itself).
NarrowGlyph NarrowGlyphOf(uint8_t byte, TextEncoding encoding);

}  // namespace host
