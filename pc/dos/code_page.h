// DOS names are code page 437, host names UTF-8: one mapping both ways.
//
// Bytes 00h-7Fh are ASCII on both sides. Bytes 80h-FFh are the letters,
// signs, box-drawing and mathematical characters of code page 437 (the IBM
// PC's character ROM), each one Unicode character. A host name that is not
// valid UTF-8, or that holds a character code page 437 lacks, has no DOS
// form: DOS never sees it, so it can never open, list or overwrite it.
//
// Upper case: the ASCII letters, and the letters of code page 437 that have
// their capital in the code page (é and É, ä and Ä, ñ and Ñ...). A letter
// without one (â, è, ß...) stays as it is, so that every name keeps a form
// of its own and a lookup in any case finds the same file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

inline constexpr uint8_t kFirstCodePageByte = 0x80;

// The Unicode character of each byte 80h-FFh of code page 437.
inline constexpr auto kCodePage437High = std::to_array<char32_t>({
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80h-87h Çüéâäàåç
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88h-8Fh êëèïîìÄÅ
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90h-97h ÉæÆôöòûù
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98h-9Fh ÿÖÜ¢£¥₧ƒ
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0h-A7h áíóúñÑªº
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8h-AFh ¿⌐¬½¼¡«»
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0h-B7h ░▒▓│┤╡╢╖
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8h-BFh ╕╣║╗╝╜╛┐
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0h-C7h └┴┬├─┼╞╟
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8h-CFh ╚╔╩╦╠═╬╧
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0h-D7h ╨╤╥╙╘╒╓╫
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8h-DFh ╪┘┌█▄▌▐▀
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0h-E7h αßΓπΣσµτ
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8h-EFh ΦΘΩδ∞φε∩
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0h-F7h ≡±≥≤⌠⌡÷≈
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8h-FFh °∙·√ⁿ²■ no-break space
});
static_assert(kCodePage437High.size() == 256 - kFirstCodePageByte, "one character per byte from 80h");

// What the bytes at the start of a text are in UTF-8 (RFC 3629): one whole
// character; the start of one the text ends in the middle of; or none (a lone
// continuation byte, a lead byte that begins no character, an overlong form,
// a surrogate, a value past U+10FFFF). The well-formed sequences are told
// byte by byte, so a sequence is known to be wrong at its first wrong byte,
// before the bytes after it have arrived.
struct Utf8Step {
    enum class Kind : uint8_t { Character, CutShort, NotACharacter };
    Kind kind = Kind::NotACharacter;
    // Character: its bytes. NotACharacter: the bytes before the first that
    // cannot belong to it (at least 1), which is to be read afresh.
    std::size_t length = 0;
    char32_t character = 0;  // Character only
};
[[nodiscard]] Utf8Step DecodeUtf8(std::string_view text);

// The next UTF-8 character of `text` from `position`, `position` moved past
// it; false (`position` left as it was) for bytes that are not one: a lone
// continuation byte, a sequence cut short, an overlong form, a surrogate or
// a value past U+10FFFF (RFC 3629).
[[nodiscard]] bool NextUtf8Character(std::string_view text, std::size_t& position, char32_t& character);

// The UTF-8 bytes of a character below U+10000, where every character of
// code page 437 lies.
struct Utf8Bytes {
    uint8_t length = 0;  // 1 to 3
    char bytes[3] = {};
};
[[nodiscard]] constexpr Utf8Bytes Utf8Of(char32_t character) {
    Utf8Bytes utf8;
    if (character < 0x80) {
        utf8.length = 1;
        utf8.bytes[0] = static_cast<char>(character);
    } else if (character < 0x800) {
        utf8.length = 2;
        utf8.bytes[0] = static_cast<char>(0xC0 | (character >> 6));
        utf8.bytes[1] = static_cast<char>(0x80 | (character & 0x3F));
    } else {
        utf8.length = 3;
        utf8.bytes[0] = static_cast<char>(0xE0 | (character >> 12));
        utf8.bytes[1] = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        utf8.bytes[2] = static_cast<char>(0x80 | (character & 0x3F));
    }
    return utf8;
}

// The host (UTF-8) form of a DOS (code page 437) text.
std::string HostTextOf(std::string_view dosText);
// The DOS form of a host text into `dosText`; false (and `dosText` empty)
// when the text is not valid UTF-8 or holds a character without a byte.
[[nodiscard]] bool DosTextOf(std::string_view hostText, std::string& dosText);

// A host text handed to the program (an environment entry, an argument):
// its DOS form, or, where it has none, its bytes as they stand, so that
// nothing handed over is lost or cut on the way.
struct GivenText {
    std::string dosText;
    bool asItStands = false;  // the host text has no DOS form
};
[[nodiscard]] GivenText DosTextOfGiven(std::string_view hostText);

// The capital of a letter that has one in the code page, else `character`.
char DosUpperCase(char character);
// The small letter of a capital that has one, else `character`.
char DosLowerCase(char character);
bool EqualIgnoringCase(std::string_view left, std::string_view right);

}  // namespace pc
