#include "host/narrow_glyphs.h"

#include <array>
#include <cstddef>

#include "host/cp437.h"

namespace host {
namespace {

// The DEC special graphics set (VT100 User Guide, table 3-9) replaces only
// 5Fh-7Eh: j-m the corners, n the cross, q the horizontal line, t-w the
// tees, x the vertical line; ` a diamond, a the checker board, f degree,
// g plus-minus, o and s the top and bottom scan lines, y and z less- and
// greater-or-equal, { pi, } pound, ~ the centred dot. It has single lines
// only, so the PC's double and mixed lines become single ones.
enum class Form : uint8_t { Ascii, Dec };
struct Row {
    uint8_t byte;
    Form form;
    char character;
};
constexpr Row A(uint8_t byte, char c) { return {byte, Form::Ascii, c}; }
constexpr Row D(uint8_t byte, char c) { return {byte, Form::Dec, c}; }

// Every byte that is not printable ASCII, in order: 00h-1Fh, 7Fh-FFh. Where
// ISO-8859-1 has the glyph itself (the Latin letters, the pound, the
// degree...), a Latin-1 terminal is given that instead of this row's form.
constexpr auto kRows = std::to_array<Row>({
    A(0x00, ' '), A(0x01, 'o'), A(0x02, 'O'), A(0x03, 'v'),  // blank ☺ ☻ ♥
    D(0x04, '`'), A(0x05, '*'), A(0x06, '*'), D(0x07, '~'),  // ♦ ♣ ♠ •
    A(0x08, '#'), A(0x09, 'o'), A(0x0A, '#'), A(0x0B, 'm'),  // ◘ ○ ◙ ♂
    A(0x0C, 'f'), A(0x0D, 'd'), A(0x0E, 'd'), A(0x0F, '*'),  // ♀ ♪ ♫ ☼
    A(0x10, '>'), A(0x11, '<'), A(0x12, '|'), A(0x13, '!'),  // ► ◄ ↕ ‼
    A(0x14, 'P'), A(0x15, 'S'), D(0x16, 's'), A(0x17, '|'),  // ¶ § ▬ ↨
    A(0x18, '^'), A(0x19, 'v'), A(0x1A, '>'), A(0x1B, '<'),  // ↑ ↓ → ←
    D(0x1C, 'm'), A(0x1D, '-'), A(0x1E, '^'), A(0x1F, 'v'),  // ∟ ↔ ▲ ▼
    A(0x7F, '^'),                                            // ⌂
    A(0x80, 'C'), A(0x81, 'u'), A(0x82, 'e'), A(0x83, 'a'),  // Ç ü é â
    A(0x84, 'a'), A(0x85, 'a'), A(0x86, 'a'), A(0x87, 'c'),  // ä à å ç
    A(0x88, 'e'), A(0x89, 'e'), A(0x8A, 'e'), A(0x8B, 'i'),  // ê ë è ï
    A(0x8C, 'i'), A(0x8D, 'i'), A(0x8E, 'A'), A(0x8F, 'A'),  // î ì Ä Å
    A(0x90, 'E'), A(0x91, 'a'), A(0x92, 'A'), A(0x93, 'o'),  // É æ Æ ô
    A(0x94, 'o'), A(0x95, 'o'), A(0x96, 'u'), A(0x97, 'u'),  // ö ò û ù
    A(0x98, 'y'), A(0x99, 'O'), A(0x9A, 'U'), A(0x9B, 'c'),  // ÿ Ö Ü ¢
    D(0x9C, '}'), A(0x9D, 'Y'), A(0x9E, 'P'), A(0x9F, 'f'),  // £ ¥ ₧ ƒ
    A(0xA0, 'a'), A(0xA1, 'i'), A(0xA2, 'o'), A(0xA3, 'u'),  // á í ó ú
    A(0xA4, 'n'), A(0xA5, 'N'), A(0xA6, 'a'), A(0xA7, 'o'),  // ñ Ñ ª º
    A(0xA8, '?'), A(0xA9, '-'), A(0xAA, '-'), A(0xAB, '/'),  // ¿ ⌐ ¬ ½
    A(0xAC, '/'), A(0xAD, '!'), A(0xAE, '<'), A(0xAF, '>'),  // ¼ ¡ « »
    D(0xB0, 'a'), D(0xB1, 'a'), D(0xB2, 'a'), D(0xB3, 'x'),  // ░ ▒ ▓ │
    D(0xB4, 'u'), D(0xB5, 'u'), D(0xB6, 'u'), D(0xB7, 'k'),  // ┤ ╡ ╢ ╖
    D(0xB8, 'k'), D(0xB9, 'u'), D(0xBA, 'x'), D(0xBB, 'k'),  // ╕ ╣ ║ ╗
    D(0xBC, 'j'), D(0xBD, 'j'), D(0xBE, 'j'), D(0xBF, 'k'),  // ╝ ╜ ╛ ┐
    D(0xC0, 'm'), D(0xC1, 'v'), D(0xC2, 'w'), D(0xC3, 't'),  // └ ┴ ┬ ├
    D(0xC4, 'q'), D(0xC5, 'n'), D(0xC6, 't'), D(0xC7, 't'),  // ─ ┼ ╞ ╟
    D(0xC8, 'm'), D(0xC9, 'l'), D(0xCA, 'v'), D(0xCB, 'w'),  // ╚ ╔ ╩ ╦
    D(0xCC, 't'), D(0xCD, 'q'), D(0xCE, 'n'), D(0xCF, 'v'),  // ╠ ═ ╬ ╧
    D(0xD0, 'v'), D(0xD1, 'w'), D(0xD2, 'w'), D(0xD3, 'm'),  // ╨ ╤ ╥ ╙
    D(0xD4, 'm'), D(0xD5, 'l'), D(0xD6, 'l'), D(0xD7, 'n'),  // ╘ ╒ ╓ ╫
    D(0xD8, 'n'), D(0xD9, 'j'), D(0xDA, 'l'), A(0xDB, '#'),  // ╪ ┘ ┌ █
    D(0xDC, 's'), A(0xDD, '['), A(0xDE, ']'), D(0xDF, 'o'),  // ▄ ▌ ▐ ▀
    A(0xE0, 'a'), A(0xE1, 's'), A(0xE2, 'G'), D(0xE3, '{'),  // α ß Γ π
    A(0xE4, 'S'), A(0xE5, 's'), A(0xE6, 'u'), A(0xE7, 't'),  // Σ σ µ τ
    A(0xE8, 'F'), A(0xE9, 'O'), A(0xEA, 'O'), A(0xEB, 'd'),  // Φ Θ Ω δ
    A(0xEC, '8'), A(0xED, 'f'), A(0xEE, 'e'), A(0xEF, 'n'),  // ∞ φ ε ∩
    A(0xF0, '='), D(0xF1, 'g'), D(0xF2, 'z'), D(0xF3, 'y'),  // ≡ ± ≥ ≤
    A(0xF4, '('), A(0xF5, ')'), A(0xF6, '/'), A(0xF7, '~'),  // ⌠ ⌡ ÷ ≈
    D(0xF8, 'f'), D(0xF9, '~'), D(0xFA, '~'), A(0xFB, 'v'),  // ° ∙ · √
    A(0xFC, 'n'), A(0xFD, '2'), A(0xFE, '#'), A(0xFF, ' '),  // ⁿ ² ■ no-break space
});

constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kLastPrintable = 0x7E;
constexpr char32_t kFirstLatin1Graphic = 0xA0;  // 80h-9Fh are C1 controls
constexpr char32_t kLastLatin1 = 0xFF;

constexpr bool RowsCoverEveryOtherByteInOrder() {
    std::size_t next = 0;
    for (unsigned byte = 0; byte <= 0xFF; ++byte) {
        if (byte >= kFirstPrintable && byte <= kLastPrintable) continue;
        if (next >= kRows.size() || kRows[next].byte != byte) return false;
        const Row& row = kRows[next++];
        const auto c = static_cast<unsigned char>(row.character);
        if (c < kFirstPrintable || c > kLastPrintable) return false;
        if (row.form == Form::Dec && c < '_') return false;  // not in the graphics half
    }
    return next == kRows.size();
}
static_assert(RowsCoverEveryOtherByteInOrder(), "one row for each byte outside 20h-7Eh, in order, printable");

struct Forms {
    std::array<NarrowGlyph, 256> ascii{};
    std::array<NarrowGlyph, 256> latin1{};
};

Forms BuildForms() {
    Forms forms;
    for (unsigned byte = kFirstPrintable; byte <= kLastPrintable; ++byte) {
        forms.ascii[byte] = {false, static_cast<uint8_t>(byte)};
    }
    for (const Row& row : kRows) {
        forms.ascii[row.byte] = {row.form == Form::Dec, static_cast<uint8_t>(row.character)};
    }
    forms.latin1 = forms.ascii;
    for (unsigned byte = 0; byte <= 0xFF; ++byte) {
        const char32_t unicode = cp437::ToUnicode(static_cast<uint8_t>(byte));
        if (unicode >= kFirstLatin1Graphic && unicode <= kLastLatin1) {
            forms.latin1[byte] = {false, static_cast<uint8_t>(unicode)};
        }
    }
    return forms;
}

const Forms& TheForms() {
    static const Forms forms = BuildForms();
    return forms;
}

}  // namespace

NarrowGlyph NarrowGlyphOf(uint8_t byte, TextEncoding encoding) {
    const Forms& forms = TheForms();
    return encoding == TextEncoding::Latin1 ? forms.latin1[byte] : forms.ascii[byte];
}

}  // namespace host
