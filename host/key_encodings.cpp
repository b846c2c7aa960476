/*
 * Builds the byte strings for a key stroke by running the decoder's own lookup functions over
 * their whole input ranges and searching the results for that stroke. KeyBytes settles the
 * modifiers and a possible ESC prefix, WithoutPrefix pairs each form with its table and its
 * writer, and Each runs the writer over the entries that fit. The tables are built on first use
 * and only read afterwards, so calls need no set order.
 */
#include "host/key_encodings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

namespace host::keys {
namespace {

constexpr char kEsc = '\x1b';
constexpr char kCsi[] = "\x1b[";
constexpr char kSs3[] = "\x1bO";
constexpr char kLinuxConsole[] = "\x1b[[";
constexpr uint32_t kModifyOtherKeysNumber = 27;

// The modifier parameter of xterm and kitty: 1 + bits.
constexpr uint32_t kShiftBit = 1;
constexpr uint32_t kAltBit = 2;
constexpr uint32_t kCtrlBit = 4;
constexpr uint32_t kMetaBit = 32;
constexpr uint32_t kCapsLockBit = 64;
constexpr uint32_t kNumLockBit = 128;

constexpr uint8_t kModifierBits = ModShift | ModCtrl | ModAlt;

// The codes and numbers a sequence can carry, searched once over the ranges
// the tables use.
constexpr uint32_t kLastAsciiCode = 0x7F;
// The same private use range that the decoder's CodeToken sets apart for functional keys. A key
// numbered outside the searched ranges would be missing from the results without any error.
constexpr uint32_t kPrivateUseFirst = 57344;
constexpr uint32_t kPrivateUseLast = 63743;
constexpr uint32_t kLastSmallNumber = 99;
constexpr uint8_t kFirstFinal = 0x40;
constexpr uint8_t kLastFinal = 0x7E;

// Pairs in search order rather than a map by stroke: several codes may give the same stroke, and
// each must yield its own string.
template <class Key>
using Table = std::vector<std::pair<Key, KeyStroke>>;

template <class Key, class Lookup>
void Search(Key first, Key last, Lookup lookup, Table<Key>& table) {
    // The end test follows the body so that `last` itself is searched and `key` never steps past
    // it; a `key <= last` condition would never fail if `last` were the type's largest value.
    // `first` must not be above `last`.
    for (Key key = first;; ++key) {
        if (const std::optional<KeyStroke> stroke = lookup(key)) table.emplace_back(key, *stroke);
        if (key == last) break;
    }
}

const Table<uint8_t>& CsiLetters() {
    static const Table<uint8_t> table = [] {
        Table<uint8_t> t;
        Search<uint8_t>(kFirstFinal, kLastFinal, CsiFinal, t);
        return t;
    }();
    return table;
}

const Table<uint8_t>& Ss3Letters() {
    static const Table<uint8_t> table = [] {
        Table<uint8_t> t;
        Search<uint8_t>(kFirstFinal, kLastFinal, Ss3Final, t);
        return t;
    }();
    return table;
}

const Table<uint8_t>& LinuxConsoleLetters() {
    static const Table<uint8_t> table = [] {
        Table<uint8_t> t;
        Search<uint8_t>(kFirstFinal, kLastFinal, LinuxConsoleFunction, t);
        return t;
    }();
    return table;
}

const Table<uint32_t>& Numbers() {
    static const Table<uint32_t> table = [] {
        Table<uint32_t> t;
        // The paste marks 200 and 201 lie outside both ranges, so they can never be written as
        // keys.
        Search<uint32_t>(0, kLastSmallNumber, TildeNumber, t);
        Search<uint32_t>(kPrivateUseFirst, kPrivateUseLast, TildeNumber, t);
        return t;
    }();
    return table;
}

const Table<uint32_t>& Codes() {
    static const Table<uint32_t> table = [] {
        Table<uint32_t> t;
        Search<uint32_t>(0, kLastAsciiCode, KeyOfCode, t);
        Search<uint32_t>(kPrivateUseFirst, kPrivateUseLast, KeyOfCode, t);
        return t;
    }();
    return table;
}

const Table<uint8_t>& Bytes() {
    static const Table<uint8_t> table = [] {
        Table<uint8_t> t;
        for (uint8_t byte = 0; byte <= static_cast<uint8_t>(kLastAsciiCode); ++byte) {
            // The same split as the decoder's ScanOne: below 20h and 7Fh are control bytes, the
            // rest printable. Every byte here has a stroke, so no optional lookup is needed.
            t.emplace_back(byte, byte < 0x20 || byte == kLastAsciiCode ? ControlByte(byte) : PrintableCharacter(byte));
        }
        return t;
    }();
    return table;
}

// The modifiers a table entry leaves to be said, when it can stand for
// `stroke` at all (its own modifiers are among the stroke's).
std::optional<uint8_t> ExtraModifiers(const KeyStroke& entry, const KeyStroke& stroke) {
    // A sequence can add modifiers to its entry's own but not take them away. An entry with Shift
    // fits Ctrl+Shift and leaves Ctrl to say; it cannot stand for Ctrl alone.
    if (entry.key != stroke.key || (entry.modifiers & ~stroke.modifiers) != 0) return std::nullopt;
    return static_cast<uint8_t>(stroke.modifiers & ~entry.modifiers);
}

// Ctrl+Alt gives 1 + 4 + 2 = 7, or 1 + 4 + 32 = 37 with Alt as Meta. The lock bits add 192, and
// only when `kitty` is set, so the other forms ignore that style.
uint32_t Parameter(uint8_t modifiers, const KeyStyle& style, bool kitty) {
    uint32_t bits = 0;
    if (modifiers & ModShift) bits |= kShiftBit;
    if (modifiers & ModCtrl) bits |= kCtrlBit;
    if (modifiers & ModAlt) bits |= style.altAsMeta ? kMetaBit : kAltBit;
    if (kitty && style.kittyLocks) bits |= kCapsLockBit | kNumLockBit;
    return 1 + bits;
}

std::string Number(uint32_t value) { return std::to_string(value); }

// How each form writes one table entry with the modifiers left to say, or
// nothing where the form cannot carry them.
std::optional<std::string> ByteBytes(uint8_t byte, uint8_t extra, const KeyStyle&) {
    if (extra != 0) return std::nullopt;
    return std::string(1, static_cast<char>(byte));
}

std::optional<std::string> CsiLetterBytes(uint8_t letter, uint8_t extra, const KeyStyle& style) {
    if (extra == 0 && !style.explicitParameter) return kCsi + std::string(1, static_cast<char>(letter));
    // The leading 1 matters: the decoder takes CSI n;m R for a cursor position report unless n is
    // 1.
    return kCsi + Number(1) + ';' + Number(Parameter(extra, style, false)) + static_cast<char>(letter);
}

std::optional<std::string> Ss3LetterBytes(uint8_t letter, uint8_t extra, const KeyStyle& style) {
    if (extra == 0 && !style.explicitParameter) return kSs3 + std::string(1, static_cast<char>(letter));
    // The modifier is the only field here, so Shift is written ESC O 2 X; the decoder's
    // LetterModifiers reads a lone first field as the modifier.
    return kSs3 + Number(Parameter(extra, style, false)) + static_cast<char>(letter);
}

std::optional<std::string> CsiNumberBytes(uint32_t number, uint8_t extra, const KeyStyle& style) {
    if (extra == 0 && !style.explicitParameter) return kCsi + Number(number) + '~';
    return kCsi + Number(number) + ';' + Number(Parameter(extra, style, false)) + '~';
}

// rxvt says Shift, Ctrl and both by the final byte instead of a parameter.
std::optional<std::string> RxvtSuffixBytes(uint32_t number, uint8_t extra, const KeyStyle&) {
    switch (extra) {
        case ModShift:
            return kCsi + Number(number) + '$';
        case ModCtrl:
            return kCsi + Number(number) + '^';
        case ModCtrl | ModShift:
            return kCsi + Number(number) + '@';
        // No modifiers is left to the CsiNumber form, and Alt has no final byte of its own, so it
        // can only come as the ESC prefix.
        default:
            return std::nullopt;
    }
}

std::optional<std::string> KittyCodeBytes(uint32_t code, uint8_t extra, const KeyStyle& style) {
    // The event is a sub-field of the modifier parameter, so an event or the lock bits force that
    // parameter out even without modifiers. Code 13 with Ctrl and event 2 becomes CSI 13;5:2 u.
    const bool bare = extra == 0 && !style.explicitParameter && !style.kittyLocks && style.kittyEvent == 0;
    if (bare) return kCsi + Number(code) + 'u';
    std::string bytes = kCsi + Number(code) + ';' + Number(Parameter(extra, style, true));
    if (style.kittyEvent != 0) bytes += ':' + Number(style.kittyEvent);
    return bytes + 'u';
}

std::optional<std::string> ModifyOtherKeysBytes(uint32_t code, uint8_t extra, const KeyStyle& style) {
    // The parameter is written even when it is 1, because the code must be the third field: the
    // decoder drops this form with fewer than three.
    return kCsi + Number(kModifyOtherKeysNumber) + ';' + Number(Parameter(extra, style, false)) + ';' + Number(code) +
           '~';
}

std::optional<std::string> LinuxConsoleBytes(uint8_t letter, uint8_t extra, const KeyStyle&) {
    if (extra != 0) return std::nullopt;
    return kLinuxConsole + std::string(1, static_cast<char>(letter));
}

// Every way one table's entries can stand for `stroke`, written by `write`.
template <class Key>
std::vector<std::string> Each(const Table<Key>& table, const KeyStroke& stroke, const KeyStyle& style,
                              std::optional<std::string> (*write)(Key, uint8_t, const KeyStyle&)) {
    std::vector<std::string> out;
    for (const auto& [key, entry] : table) {
        // Two filters in turn: the entry must fit the stroke, then the form must be able to carry
        // what is left. Either may leave the result empty.
        if (const std::optional<uint8_t> extra = ExtraModifiers(entry, stroke)) {
            if (std::optional<std::string> bytes = write(key, *extra, style)) out.push_back(std::move(*bytes));
        }
    }
    return out;
}

std::vector<std::string> WithoutPrefix(KeyStroke stroke, KeyForm form, const KeyStyle& style) {
    switch (form) {
        case KeyForm::Byte:
            return Each(Bytes(), stroke, style, ByteBytes);
        case KeyForm::CsiLetter:
            return Each(CsiLetters(), stroke, style, CsiLetterBytes);
        case KeyForm::Ss3Letter:
            return Each(Ss3Letters(), stroke, style, Ss3LetterBytes);
        case KeyForm::CsiNumber:
            return Each(Numbers(), stroke, style, CsiNumberBytes);
        case KeyForm::RxvtSuffix:
            return Each(Numbers(), stroke, style, RxvtSuffixBytes);
        case KeyForm::KittyCode:
            return Each(Codes(), stroke, style, KittyCodeBytes);
        case KeyForm::ModifyOtherKeys:
            return Each(Codes(), stroke, style, ModifyOtherKeysBytes);
        case KeyForm::LinuxConsole:
            return Each(LinuxConsoleLetters(), stroke, style, LinuxConsoleBytes);
        case KeyForm::Count:
            break;
    }
    return {};
}

}  // namespace

std::vector<std::string> KeyBytes(KeyStroke stroke, KeyForm form, const KeyStyle& style) {
    // A stray bit would otherwise count as a modifier left to say: ByteBytes would refuse the
    // stroke, while Parameter would lose the bit silently.
    stroke.modifiers &= kModifierBits;
    if (!style.altAsPrefix || (stroke.modifiers & ModAlt) == 0) return WithoutPrefix(stroke, form, style);
    KeyStroke rest = stroke;
    // Alt is taken off before the search, so it is said once, by the ESC; the decoder adds it back
    // to the key it reads after that ESC. Ctrl+Alt then has parameter 5, not 7. The Byte form can
    // carry Alt only this way, unless an entry already has it.
    rest.modifiers &= static_cast<uint8_t>(~ModAlt);
    std::vector<std::string> out = WithoutPrefix(rest, form, style);
    for (std::string& bytes : out) bytes.insert(bytes.begin(), kEsc);
    return out;
}

bool EndsOnlyByPause(const std::string& bytes) {
    // The empty test must come first, as front() on an empty string is undefined.
    if (bytes.empty() || bytes.front() != kEsc) return false;
    if (bytes.size() == 1) return true;
    constexpr std::array<char, 4> kIntroducers = {kEsc, '[', 'O', ']'};
    // ESC with another ASCII character, such as ESC a, is complete at once as Alt with that key,
    // so it needs no pause.
    return bytes.size() == 2 && std::find(kIntroducers.begin(), kIntroducers.end(), bytes[1]) != kIntroducers.end();
}

}  // namespace host::keys
