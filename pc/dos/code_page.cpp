/*
 * Converts text between code page 437 and UTF-8, and folds letter case within the code page. The
 * case tables and the sorted reverse table are built at compile time, so a call only reads
 * constants and no state passes between calls. Host text goes through DecodeUtf8 one character at
 * a time, and each character above ASCII is then searched for in the reverse table; the other
 * direction is a plain index into the table of the header.
 */
#include "pc/dos/code_page.h"

#include <algorithm>
#include <utility>

namespace pc {
namespace {

// Letters of code page 437 and their capitals, both in the code page.
struct CasePair {
    uint8_t small;
    uint8_t capital;
};
constexpr auto kCasePairs = std::to_array<CasePair>({
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x84, 0x8E},  // ä Ä
    {0x86, 0x8F},  // å Å
    {0x87, 0x80},  // ç Ç
    {0x91, 0x92},  // æ Æ
    {0x94, 0x99},  // ö Ö
    {0xA4, 0xA5},  // ñ Ñ
    {0xE5, 0xE4},  // σ Σ
    {0xED, 0xE8},  // φ Φ
});
static_assert(kCasePairs.size() == 10, "the letter pairs listed above");

// Starts from the identity, so a byte without a partner maps to itself, then overwrites one side
// of each pair. For capitals, 61h becomes 41h and 81h becomes 9Ah, while 83h (â) stays 83h.
constexpr std::array<uint8_t, 256> BuildCaseMap(bool toCapital) {
    std::array<uint8_t, 256> map{};
    for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<uint8_t>(i);
    for (std::size_t letter = 'a'; letter <= 'z'; ++letter) {
        if (toCapital) {
            map[letter] = static_cast<uint8_t>(letter - 'a' + 'A');
        } else {
            map[letter - 'a' + 'A'] = static_cast<uint8_t>(letter);
        }
    }
    for (const CasePair& pair : kCasePairs) {
        if (toCapital) {
            map[pair.small] = pair.capital;
        } else {
            map[pair.capital] = pair.small;
        }
    }
    return map;
}
constexpr std::array<uint8_t, 256> kCapitalOf = BuildCaseMap(true);
constexpr std::array<uint8_t, 256> kSmallOf = BuildCaseMap(false);

// Character -> byte for 80h-FFh, sorted for a binary search.
using ReverseEntry = std::pair<char32_t, uint8_t>;
// Index i stands for byte 80h + i, so U+00C7 at index 0 is paired with 80h before sorting. Pairs
// order by character first; U+00A0, byte FFh, ends up in front.
constexpr std::array<ReverseEntry, kCodePage437High.size()> BuildReverse() {
    std::array<ReverseEntry, kCodePage437High.size()> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = {kCodePage437High[i], static_cast<uint8_t>(kFirstCodePageByte + i)};
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}
constexpr std::array<ReverseEntry, kCodePage437High.size()> kReverse = BuildReverse();

// Duplicates are neighbours once the table is sorted, so comparing each entry with the one before
// finds them all.
constexpr bool EachCharacterOnce() {
    for (std::size_t i = 1; i < kReverse.size(); ++i) {
        if (kReverse[i].first == kReverse[i - 1].first || kReverse[i].first < kFirstCodePageByte) return false;
    }
    return kReverse[0].first >= kFirstCodePageByte;
}
static_assert(EachCharacterOnce(), "one byte per character, none of them ASCII");

// The second byte of a well-formed sequence lies in a narrower range after
// some lead bytes: that is where overlong forms, surrogates and values past
// U+10FFFF are ruled out (RFC 3629, section 4).
constexpr uint8_t kContinuationLow = 0x80;
constexpr uint8_t kContinuationHigh = 0xBF;
constexpr uint8_t kContinuationValueBits = 0x3F;

void AppendUtf8(char32_t character, std::string& out) {
    const Utf8Bytes utf8 = Utf8Of(character);
    out.append(utf8.bytes, utf8.length);
}

}  // namespace

// Each continuation byte shifts the value left by six bits and adds its own six. For E2h 82h A7h
// the value runs 2h, 82h, 20A7h.
Utf8Step DecodeUtf8(std::string_view text) {
    if (text.empty()) return {.kind = Utf8Step::Kind::CutShort};
    const auto lead = static_cast<uint8_t>(text[0]);
    if (lead < 0x80) return {.kind = Utf8Step::Kind::Character, .length = 1, .character = lead};
    std::size_t length = 0;
    char32_t character = 0;
    uint8_t secondLow = kContinuationLow;
    uint8_t secondHigh = kContinuationHigh;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        character = lead & 0x0F;
        // With a second byte below A0h the value would stay under 800h, which two bytes can hold:
        // E0h 9Fh BFh would give 7FFh.
        if (lead == 0xE0) secondLow = 0xA0;   // no overlong three-byte forms
        if (lead == 0xED) secondHigh = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        character = lead & 0x07;
        if (lead == 0xF0) secondLow = 0x90;   // no overlong four-byte forms
        if (lead == 0xF4) secondHigh = 0x8F;  // nothing above U+10FFFF
    } else {
        return {.kind = Utf8Step::Kind::NotACharacter, .length = 1};  // a continuation byte, C0h, C1h, F5h-FFh
    }
    for (std::size_t k = 1; k < length; ++k) {
        // Every byte so far fits, so more input could still complete the character; length is the
        // number of bytes present.
        if (k >= text.size()) return {.kind = Utf8Step::Kind::CutShort, .length = k};
        const auto next = static_cast<uint8_t>(text[k]);
        const uint8_t low = k == 1 ? secondLow : kContinuationLow;
        const uint8_t high = k == 1 ? secondHigh : kContinuationHigh;
        if (next < low || next > high) return {.kind = Utf8Step::Kind::NotACharacter, .length = k};
        character = (character << 6) | (next & kContinuationValueBits);
    }
    return {.kind = Utf8Step::Kind::Character, .length = length, .character = character};
}

bool NextUtf8Character(std::string_view text, std::size_t& position, char32_t& character) {
    // A position equal to the size gives an empty view and so false; one beyond it makes substr
    // throw.
    const Utf8Step step = DecodeUtf8(text.substr(position));
    if (step.kind != Utf8Step::Kind::Character) return false;
    character = step.character;
    position += step.length;
    return true;
}

std::string HostTextOf(std::string_view dosText) {
    std::string host;
    // Two bytes per character is only an estimate: box-drawing characters take three, and the
    // string then grows by itself.
    host.reserve(dosText.size() * 2);
    for (char byte : dosText) {
        const auto value = static_cast<uint8_t>(byte);
        AppendUtf8(value < kFirstCodePageByte ? value : kCodePage437High[value - kFirstCodePageByte], host);
    }
    return host;
}

bool DosTextOf(std::string_view hostText, std::string& dosText) {
    dosText.clear();
    std::size_t position = 0;
    while (position < hostText.size()) {
        char32_t character = 0;
        // The whole text is at hand, so a sequence cut short fails just like a malformed one.
        if (!NextUtf8Character(hostText, position, character)) {
            dosText.clear();
            return false;
        }
        if (character < kFirstCodePageByte) {
            dosText += static_cast<char>(character);
            continue;
        }
        const auto* found = std::lower_bound(kReverse.begin(), kReverse.end(), character,
                                             [](const ReverseEntry& entry, char32_t c) { return entry.first < c; });
        // The search stops at the first entry not below the character, which may be a different
        // one: U+20AC lands on U+2219 and is refused here.
        if (found == kReverse.end() || found->first != character) {
            dosText.clear();
            return false;
        }
        dosText += static_cast<char>(found->second);
    }
    return true;
}

GivenText DosTextOfGiven(std::string_view hostText) {
    GivenText given;
    if (!DosTextOf(hostText, given.dosText)) {
        given.dosText = std::string(hostText);
        given.asItStands = true;
    }
    return given;
}

// The cast to unsigned matters where char is signed: é (82h) would otherwise be a negative index.
char DosUpperCase(char character) { return static_cast<char>(kCapitalOf[static_cast<uint8_t>(character)]); }

char DosLowerCase(char character) { return static_cast<char>(kSmallOf[static_cast<uint8_t>(character)]); }

// Compares byte by byte, so both texts must already be in code page 437; 82h and 90h match because
// both fold to 90h.
bool EqualIgnoringCase(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (DosUpperCase(left[i]) != DosUpperCase(right[i])) return false;
    }
    return true;
}

}  // namespace pc
