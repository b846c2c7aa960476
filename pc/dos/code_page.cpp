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
constexpr std::array<ReverseEntry, kCodePage437High.size()> BuildReverse() {
    std::array<ReverseEntry, kCodePage437High.size()> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = {kCodePage437High[i], static_cast<uint8_t>(kFirstCodePageByte + i)};
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}
constexpr std::array<ReverseEntry, kCodePage437High.size()> kReverse = BuildReverse();

constexpr bool EachCharacterOnce() {
    for (std::size_t i = 1; i < kReverse.size(); ++i) {
        if (kReverse[i].first == kReverse[i - 1].first || kReverse[i].first < kFirstCodePageByte) return false;
    }
    return kReverse[0].first >= kFirstCodePageByte;
}
static_assert(EachCharacterOnce(), "one byte per character, none of them ASCII");

constexpr char32_t kLargestCharacter = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;

void AppendUtf8(char32_t character, std::string& out) {
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        out += static_cast<char>(0xC0 | (character >> 6));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (character >> 12));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
}

}  // namespace

bool NextUtf8Character(std::string_view text, std::size_t& position, char32_t& character) {
    const auto lead = static_cast<uint8_t>(text[position]);
    std::size_t length = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        character = lead;
        ++position;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        character = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        character = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        character = lead & 0x07;
        smallest = 0x10000;
    } else {
        return false;
    }
    if (text.size() - position < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(text[position + i]);
        if ((next & 0xC0) != 0x80) return false;
        character = (character << 6) | (next & 0x3F);
    }
    if (character < smallest || character > kLargestCharacter) return false;
    if (character >= kFirstSurrogate && character <= kLastSurrogate) return false;
    position += length;
    return true;
}

std::string HostTextOf(std::string_view dosText) {
    std::string host;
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

char DosUpperCase(char character) { return static_cast<char>(kCapitalOf[static_cast<uint8_t>(character)]); }

char DosLowerCase(char character) { return static_cast<char>(kSmallOf[static_cast<uint8_t>(character)]); }

bool EqualIgnoringCase(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (DosUpperCase(left[i]) != DosUpperCase(right[i])) return false;
    }
    return true;
}

}  // namespace pc
