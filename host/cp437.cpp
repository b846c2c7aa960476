#include "host/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "pc/dos/code_page.h"

namespace host::cp437 {
namespace {

// Byte -> Unicode, from the character ROM of the IBM PC: 20h-7Eh are ASCII,
// 80h-FFh the code page 437 letters, box drawing and mathematics; 00h is a
// blank, 01h-1Fh and 7Fh the graphic glyphs the ROM draws for control bytes.
constexpr auto kUnicodeOfLowByte = std::to_array<char32_t>({
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00h-07h blank☺☻♥♦♣♠•
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08h-0Fh ◘○◙♂♀♪♫☼
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10h-17h ►◄↕‼¶§▬↨
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18h-1Fh ↑↓→←∟↔▲▼
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20h-27h space!"#$%&'
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28h-2Fh ()*+,-./
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30h-37h 01234567
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38h-3Fh 89:;<=>?
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40h-47h @ABCDEFG
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48h-4Fh HIJKLMNO
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50h-57h PQRSTUVW
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58h-5Fh XYZ[ backslash ]^_
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60h-67h `abcdefg
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68h-6Fh hijklmno
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70h-77h pqrstuvw
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78h-7Fh xyz{|}~⌂
});

// Bytes 80h-FFh: the code page's own characters, one table with the DOS
// names of the machine (pc/dos/code_page.h).
constexpr std::array<char32_t, 256> BuildUnicodeOfByte() {
    std::array<char32_t, 256> table{};
    for (std::size_t i = 0; i < kUnicodeOfLowByte.size(); ++i) table[i] = kUnicodeOfLowByte[i];
    for (std::size_t i = 0; i < pc::kCodePage437High.size(); ++i)
        table[pc::kFirstCodePageByte + i] = pc::kCodePage437High[i];
    return table;
}
static_assert(kUnicodeOfLowByte.size() == pc::kFirstCodePageByte, "one character per byte below the code page's own");
constexpr std::array<char32_t, 256> kUnicodeOfByte = BuildUnicodeOfByte();

// Other characters a keyboard or terminal may send for a code page 437
// character: the look-alikes that fonts and input methods commonly use.
struct Alias {
    char32_t character;
    uint8_t byte;
};
constexpr auto kAliases = std::to_array<Alias>({
    {0x03B2, 0xE1},  // Greek small beta for the sharp s
    {0x03BC, 0xE6},  // Greek small mu for the micro sign
    {0x2126, 0xEA},  // ohm sign for capital omega
    {0x2211, 0xE4},  // n-ary summation for capital sigma
    {0x03D5, 0xED},  // phi symbol for small phi
    {0x2205, 0xED},  // empty set for small phi
    {0x00F8, 0xED},  // o with stroke for small phi
    {0x2208, 0xEE},  // element of for small epsilon
    {0x03F5, 0xEE},  // lunate epsilon for small epsilon
    {0x212B, 0x8F},  // angstrom sign for A with ring
    {0x25B6, 0x10},  // black right-pointing triangle for the right pointer
    {0x25C0, 0x11},  // black left-pointing triangle for the left pointer
});
static_assert(kAliases.size() == 12, "the look-alikes listed above");

constexpr std::array<Utf8Glyph, 256> BuildGlyphs() {
    std::array<Utf8Glyph, 256> glyphs{};
    for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = pc::Utf8Of(kUnicodeOfByte[i]);
    return glyphs;
}
constexpr std::array<Utf8Glyph, 256> kGlyphs = BuildGlyphs();

// Every character that maps to a byte, sorted for a binary search. Byte 00h
// is left out: its blank is the space, which is 20h on the way back.
using ReverseEntry = std::pair<char32_t, uint8_t>;
constexpr std::size_t kReverseSize = 255 + kAliases.size();

constexpr std::array<ReverseEntry, kReverseSize> BuildReverse() {
    std::array<ReverseEntry, kReverseSize> entries{};
    std::size_t n = 0;
    for (std::size_t i = 1; i < kUnicodeOfByte.size(); ++i) {
        entries[n++] = {kUnicodeOfByte[i], static_cast<uint8_t>(i)};
    }
    for (const Alias& alias : kAliases) entries[n++] = {alias.character, alias.byte};
    std::sort(entries.begin(), entries.end());
    return entries;
}
constexpr std::array<ReverseEntry, kReverseSize> kReverse = BuildReverse();

constexpr bool AllDistinct() {
    for (std::size_t i = 1; i < kReverse.size(); ++i) {
        if (kReverse[i].first == kReverse[i - 1].first) return false;
    }
    return true;
}
static_assert(AllDistinct(), "each character maps to one byte");

}  // namespace

char32_t ToUnicode(uint8_t byte) { return kUnicodeOfByte[byte]; }

const Utf8Glyph& GlyphOf(uint8_t byte) { return kGlyphs[byte]; }

std::optional<uint8_t> FromUnicode(char32_t character) {
    const auto* it = std::lower_bound(kReverse.begin(), kReverse.end(), character,
                                      [](const ReverseEntry& e, char32_t c) { return e.first < c; });
    if (it == kReverse.end() || it->first != character) return std::nullopt;
    return it->second;
}

}  // namespace host::cp437
