// The glyphs for a terminal whose locale is not UTF-8: every byte of the
// PC screen becomes one printable byte of the locale's character set.
#include "host/narrow_glyphs.h"

#include <gtest/gtest.h>

#include "shared_tables.h"

namespace hosttest {
namespace {

using host::NarrowGlyph;
using host::NarrowGlyphOf;
using host::TextEncoding;

bool Printable(NarrowGlyph g, TextEncoding encoding) {
    if (g.decGraphics) return g.byte >= 0x5F && g.byte <= 0x7E;  // the graphics half of the set
    if (g.byte >= 0x20 && g.byte <= 0x7E) return true;
    return encoding == TextEncoding::Latin1 && g.byte >= 0xA0;  // never C1 80h-9Fh, never DEL
}

TEST(NarrowGlyphs, EveryByteIsPrintableInLatin1AndInAscii) {
    for (const TextEncoding encoding : {TextEncoding::Latin1, TextEncoding::Ascii}) {
        for (int b = 0; b < 256; ++b) {
            const NarrowGlyph g = NarrowGlyphOf(static_cast<uint8_t>(b), encoding);
            EXPECT_TRUE(Printable(g, encoding)) << "byte " << b << " in " << static_cast<int>(encoding) << " gives "
                                                << int{g.byte} << (g.decGraphics ? " (DEC)" : "");
        }
    }
}

TEST(NarrowGlyphs, PrintableAsciiIsItself) {
    for (const TextEncoding encoding : {TextEncoding::Latin1, TextEncoding::Ascii}) {
        for (int b = 0x20; b <= 0x7E; ++b) {
            const NarrowGlyph g = NarrowGlyphOf(static_cast<uint8_t>(b), encoding);
            EXPECT_FALSE(g.decGraphics) << b;
            EXPECT_EQ(g.byte, b);
        }
    }
}

// Latin-1 has its letters and signs; ASCII gets the nearest letter or the
// graphics set's own sign; lines are the graphics set's in both.
TEST(NarrowGlyphs, NearestFormsInEachCharacterSet) {
    struct Case {
        uint8_t pc;
        NarrowGlyph latin1;
        NarrowGlyph ascii;
        const char* what;
    };
    const Case cases[] = {
        {0xC9, {true, 'l'}, {true, 'l'}, "double top left corner"},
        {0xCD, {true, 'q'}, {true, 'q'}, "double horizontal"},
        {0xB3, {true, 'x'}, {true, 'x'}, "single vertical"},
        {0xB1, {true, 'a'}, {true, 'a'}, "medium shade"},
        {0x82, {false, 0xE9}, {false, 'e'}, "e acute"},
        {0x8E, {false, 0xC4}, {false, 'A'}, "A diaeresis"},
        {0xA5, {false, 0xD1}, {false, 'N'}, "N tilde"},
        {0xE1, {false, 0xDF}, {false, 's'}, "sharp s"},
        {0x9C, {false, 0xA3}, {true, '}'}, "pound"},
        {0xF8, {false, 0xB0}, {true, 'f'}, "degree"},
        {0xF1, {false, 0xB1}, {true, 'g'}, "plus-minus"},
        {0xFA, {false, 0xB7}, {true, '~'}, "middle dot"},
        {0xF3, {true, 'y'}, {true, 'y'}, "less or equal"},
        {0xE3, {true, '{'}, {true, '{'}, "pi"},
        {0x14, {false, 0xB6}, {false, 'P'}, "pilcrow"},
        {0xFF, {false, 0xA0}, {false, ' '}, "no-break space"},
        {0x00, {false, ' '}, {false, ' '}, "NUL shows blank"},
        {0x18, {false, '^'}, {false, '^'}, "up arrow"},
        {0x10, {false, '>'}, {false, '>'}, "right pointer"},
        {0xDB, {false, '#'}, {false, '#'}, "full block"},
    };
    for (const Case& c : cases) {
        const NarrowGlyph latin1 = NarrowGlyphOf(c.pc, TextEncoding::Latin1);
        const NarrowGlyph ascii = NarrowGlyphOf(c.pc, TextEncoding::Ascii);
        EXPECT_EQ(latin1.decGraphics, c.latin1.decGraphics) << c.what;
        EXPECT_EQ(latin1.byte, c.latin1.byte) << c.what;
        EXPECT_EQ(ascii.decGraphics, c.ascii.decGraphics) << c.what;
        EXPECT_EQ(ascii.byte, c.ascii.byte) << c.what;
    }
}

// Wherever ISO-8859-1 holds the very character code page 437 shows, a
// Latin-1 terminal is given that character and nothing nearer.
TEST(NarrowGlyphs, Latin1TakesEveryCharacterItHas) {
    const Cp437Table facts = ReadCp437Table();
    ASSERT_TRUE(facts.ok) << "cannot read " << SharedFile("cp437.tsv");
    int taken = 0;
    for (int b = 0x80; b < 256; ++b) {
        const char32_t u = facts.unicode[b];
        if (u < 0xA0 || u > 0xFF) continue;
        const NarrowGlyph g = NarrowGlyphOf(static_cast<uint8_t>(b), TextEncoding::Latin1);
        EXPECT_FALSE(g.decGraphics) << b;
        EXPECT_EQ(g.byte, u) << "byte " << b;
        ++taken;
    }
    EXPECT_GT(taken, 40) << "the code page shares most of its letters with Latin-1";
}

}  // namespace
}  // namespace hosttest
