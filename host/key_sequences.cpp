#include "host/key_sequences.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "host/cp437.h"
#include "pc/dos/code_page.h"

namespace host::keys {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kDel = 0x7F;
constexpr uint8_t kCsiIntroducer = '[';
constexpr uint8_t kSs3Introducer = 'O';
constexpr uint8_t kOscIntroducer = ']';
constexpr uint8_t kBel = 0x07;
constexpr uint8_t kStringTerminatorFinal = '\\';  // ESC \\ is ST

// Byte classes of an escape sequence (ECMA-48 5.4).
constexpr bool IsParameterByte(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
constexpr bool IsIntermediateByte(uint8_t b) { return b >= 0x20 && b <= 0x2F; }
constexpr bool IsFinalByte(uint8_t b) { return b >= 0x40 && b <= 0x7E; }
constexpr bool IsPrivateMarker(uint8_t b) { return b >= 0x3C && b <= 0x3F; }

// Modifier parameter of xterm and kitty: 1 + bits (1 Shift, 2 Alt, 4 Ctrl,
// 8 Super, 16 Hyper, 32 Meta, 64 CapsLock, 128 NumLock). Meta counts as Alt;
// the others have no PC key.
constexpr uint32_t kModShiftBit = 1;
constexpr uint32_t kModAltBit = 2;
constexpr uint32_t kModCtrlBit = 4;
constexpr uint32_t kModMetaBit = 32;

uint8_t ModifiersFromParameter(uint32_t parameter) {
    if (parameter < 1) return 0;
    const uint32_t bits = parameter - 1;
    uint8_t modifiers = 0;
    if (bits & kModShiftBit) modifiers |= ModShift;
    if (bits & (kModAltBit | kModMetaBit)) modifiers |= ModAlt;
    if (bits & kModCtrlBit) modifiers |= ModCtrl;
    return modifiers;
}

// Parameters of one sequence: fields split by ';', sub-fields by ':'.
struct Parameters {
    static constexpr std::size_t kMaxFields = 8;
    static constexpr std::size_t kMaxSubFields = 4;
    // Larger numbers mean nothing here; they stop growing instead of overflowing.
    static constexpr uint32_t kMaxValue = 100000000;
    std::array<std::array<uint32_t, kMaxSubFields>, kMaxFields> values{};
    std::array<bool, kMaxFields> given{};
    std::size_t fields = 0;
    uint8_t privateMarker = 0;
    bool malformed = false;  // a private marker after the start

    uint32_t Get(std::size_t field, uint32_t otherwise, std::size_t sub = 0) const {
        if (field >= fields || field >= kMaxFields || !given[field]) return otherwise;
        return values[field][sub];
    }
};

Parameters ParseParameters(const uint8_t* bytes, std::size_t count) {
    Parameters p;
    std::size_t i = 0;
    if (count > 0 && IsPrivateMarker(bytes[0])) p.privateMarker = bytes[i++];
    std::size_t field = 0;
    std::size_t sub = 0;
    p.fields = 1;
    for (; i < count; ++i) {
        const uint8_t b = bytes[i];
        if (b >= '0' && b <= '9') {
            if (field < Parameters::kMaxFields && sub < Parameters::kMaxSubFields) {
                uint32_t& v = p.values[field][sub];
                if (v < Parameters::kMaxValue) v = v * 10 + (b - '0');
                if (sub == 0) p.given[field] = true;
            }
        } else if (b == ';') {
            ++field;
            sub = 0;
            p.fields = field + 1;
        } else if (b == ':') {
            ++sub;
        } else {
            p.malformed = true;
        }
    }
    return p;
}

Scan Partial() { return Scan{}; }

Scan Complete(std::size_t length, Token token) {
    Scan s;
    s.complete = true;
    s.length = length;
    s.token = token;
    return s;
}

Scan Ignored(std::size_t length) { return Complete(length, Token{}); }

// An unfinished sequence longer than anything a terminal sends: dropped,
// and its tail skipped up to its final byte.
Scan Overlong(std::size_t length) {
    Scan s = Ignored(length);
    s.overlong = true;
    return s;
}

// A sequence still open after `length` bytes: wait for more, unless it has
// grown too long already.
Scan Unfinished(std::size_t length) { return length >= kMaxSequence ? Overlong(length) : Partial(); }

Token KeyToken(KeyStroke stroke, uint8_t extraModifiers = 0) {
    Token t;
    t.kind = Token::Kind::Key;
    t.stroke = stroke;
    t.stroke.modifiers |= extraModifiers;
    return t;
}

Token CharacterToken(uint8_t character) {
    Token t;
    t.kind = Token::Kind::Character;
    t.character = character;
    return t;
}

Token MouseToken(const MouseReport& report) {
    Token t;
    t.kind = Token::Kind::Mouse;
    t.mouse = report;
    return t;
}

// Kitty's functional keys use the Unicode private use area.
constexpr uint32_t kPrivateUseFirst = 57344;
constexpr uint32_t kPrivateUseLast = 63743;
constexpr uint32_t kUnicodeLast = 0x10FFFF;

// A key or a character named by its character code (CSI code;m u, and
// xterm's modifyOtherKeys CSI 27;m;code ~).
Token CodeToken(uint32_t code, uint8_t modifiers) {
    if (const auto stroke = KeyOfCode(code)) return KeyToken(*stroke, modifiers);
    if (code >= kPrivateUseFirst && code <= kPrivateUseLast) return Token{};
    if (code <= kUnicodeLast) {
        if (const auto byte = cp437::FromUnicode(static_cast<char32_t>(code))) return CharacterToken(*byte);
    }
    return Token{};
}

// SGR mouse button codes: bits 0-1 the button (0 left, 1 middle, 2 right,
// 3 none), 4 Shift, 8 Meta, 16 Ctrl, 32 motion, 64 wheel, 128 extra buttons.
constexpr uint32_t kMouseButtonMask = 0x03;
constexpr uint32_t kMouseMotionBit = 0x20;
constexpr uint32_t kMouseWheelBit = 0x40;
constexpr uint32_t kMouseExtraBit = 0x80;

uint8_t MouseButtonBit(uint32_t code) {
    switch (code & kMouseButtonMask) {
        case 0:
            return MouseLeft;
        case 2:
            return MouseRight;
        default:
            return 0;  // middle, or none
    }
}

constexpr uint16_t ClampCell(uint32_t v) { return static_cast<uint16_t>(std::min<uint32_t>(v, 0xFFFF)); }

// CSI < b ; x ; y M (press or motion) / m (release).
Token SgrMouse(const Parameters& p, uint8_t final) {
    const uint32_t code = p.Get(0, 0);
    const uint32_t column = p.Get(1, 0);
    const uint32_t row = p.Get(2, 0);
    if (p.fields < 3 || column == 0 || row == 0) return Token{};
    if (code & (kMouseWheelBit | kMouseExtraBit)) return Token{};  // the PC mouse has no wheel
    MouseReport r;
    r.column = ClampCell(column);
    r.row = ClampCell(row);
    r.button = MouseButtonBit(code);
    if (final == 'm') {
        r.action = MouseReport::Action::Release;
    } else if (code & kMouseMotionBit) {
        r.action = MouseReport::Action::Motion;
    } else {
        r.action = MouseReport::Action::Press;
    }
    return MouseToken(r);
}

// The X10/normal encoding, CSI M then three bytes offset by 32, for a
// terminal that does not know SGR reports. Button 3 is a release of
// whichever button was down.
constexpr std::size_t kX10Length = 6;
constexpr uint8_t kX10Offset = 32;

// A report in the X10 button code (the offset taken off) at a 1-based cell.
Token X10Report(uint32_t c, uint32_t column, uint32_t row) {
    if (c & (kMouseWheelBit | kMouseExtraBit)) return Token{};
    MouseReport r;
    r.column = ClampCell(column);
    r.row = ClampCell(row);
    if (c & kMouseMotionBit) {
        r.action = MouseReport::Action::Motion;
        r.button = MouseButtonBit(c);
    } else if ((c & kMouseButtonMask) == 3) {
        r.action = MouseReport::Action::Release;
        r.allButtons = true;
    } else {
        r.action = MouseReport::Action::Press;
        r.button = MouseButtonBit(c);
    }
    return MouseToken(r);
}

Token X10Mouse(const uint8_t* b) {
    if (b[3] < kX10Offset || b[4] <= kX10Offset || b[5] <= kX10Offset) return Token{};
    return X10Report(b[3] - kX10Offset, b[4] - kX10Offset, b[5] - kX10Offset);
}

// rxvt-unicode's CSI code;column;row M (mode 1015): the X10 code with its
// offset, the cells in decimal, so that they can pass 223.
Token UrxvtMouse(const Parameters& p) {
    const uint32_t code = p.Get(0, 0);
    const uint32_t column = p.Get(1, 0);
    const uint32_t row = p.Get(2, 0);
    if (code < kX10Offset || column == 0 || row == 0) return Token{};
    return X10Report(code - kX10Offset, column, row);
}

// Modifiers of CSI [1;]m X and SS3 [m] X: the second field, or a lone
// first field above 1 (older xterm and some SS3 forms).
uint8_t LetterModifiers(const Parameters& p) {
    if (p.fields >= 2) return ModifiersFromParameter(p.Get(1, 1));
    return ModifiersFromParameter(p.Get(0, 1));
}

constexpr uint32_t kPasteStart = 200;
constexpr uint32_t kPasteEnd = 201;
constexpr uint32_t kModifyOtherKeys = 27;
constexpr uint32_t kKittyRelease = 3;

// rxvt's CSI n $ (Shift), n ^ (Ctrl), n @ (Ctrl+Shift).
uint8_t RxvtSuffixModifiers(uint8_t final) {
    switch (final) {
        case '$':
            return ModShift;
        case '^':
            return ModCtrl;
        case '@':
            return ModCtrl | ModShift;
        default:
            return 0;
    }
}

Token DispatchCsi(const Parameters& p, uint8_t intermediate, uint8_t final) {
    if (p.malformed) return Token{};
    if (p.privateMarker == '<') {
        if (intermediate == 0 && (final == 'M' || final == 'm')) return SgrMouse(p, final);
        return Token{};
    }
    // The answer to DA1 (CSI ? ... c), which the host asks after its other
    // questions. It, other replies to queries (kitty flags...) and anything
    // else with a private marker or an intermediate are not keys.
    if (p.privateMarker == '?' && intermediate == 0 && final == 'c') {
        Token t;
        t.kind = Token::Kind::AttributesReport;
        return t;
    }
    if (p.privateMarker != 0 || intermediate != 0) return Token{};

    if (final == 'M' && p.fields == 3) return UrxvtMouse(p);
    if (final == '~' || final == '$' || final == '^' || final == '@') {
        if (!p.given[0]) return Token{};
        const uint32_t number = p.Get(0, 0);
        if (final == '~') {
            if (number == kPasteStart) {
                Token t;
                t.kind = Token::Kind::PasteStart;
                return t;
            }
            if (number == kPasteEnd) {
                Token t;
                t.kind = Token::Kind::PasteEnd;
                return t;
            }
            if (number == kModifyOtherKeys) {
                if (p.fields < 3) return Token{};
                return CodeToken(p.Get(2, 0), ModifiersFromParameter(p.Get(1, 1)));
            }
        }
        const auto stroke = TildeNumber(number);
        if (!stroke) return Token{};
        return KeyToken(*stroke, ModifiersFromParameter(p.Get(1, 1)) | RxvtSuffixModifiers(final));
    }
    if (final == 'u') {
        if (!p.given[0]) return Token{};
        if (p.Get(1, 1, 1) == kKittyRelease) return Token{};  // key release events
        return CodeToken(p.Get(0, 0), ModifiersFromParameter(p.Get(1, 1)));
    }
    // CSI row;column R is a cursor position report unless the row is 1:
    // xterm's CSI 1;m R is F3 with modifiers.
    if (final == 'R' && p.Get(0, 1) != 1) return Token{};
    if (const auto stroke = CsiFinal(final)) return KeyToken(*stroke, LetterModifiers(p));
    return Token{};  // focus reports (CSI I, CSI O) and the rest
}

Scan AltOf(uint8_t byte) { return Complete(2, KeyToken(PrintableCharacter(byte), ModAlt)); }

Scan ScanCsi(const uint8_t* b, std::size_t n) {
    constexpr std::size_t kStart = 2;  // after ESC [
    if (n <= kStart) return Partial();
    if (b[kStart] == '[') {  // Linux console F1-F5: ESC [ [ A-E
        if (n <= kStart + 1) return Partial();
        if (!IsFinalByte(b[kStart + 1])) return Ignored(kStart + 1);
        const auto stroke = LinuxConsoleFunction(b[kStart + 1]);
        return Complete(kStart + 2, stroke ? KeyToken(*stroke) : Token{});
    }
    if (b[kStart] == 'M') {  // X10 mouse: three raw bytes follow
        if (n < kX10Length) return Partial();
        return Complete(kX10Length, X10Mouse(b));
    }
    uint8_t intermediate = 0;
    bool malformed = false;
    for (std::size_t i = kStart; i < n; ++i) {
        if (i >= kMaxSequence) return Overlong(i);
        const uint8_t c = b[i];
        if (IsParameterByte(c)) {
            if (intermediate != 0) malformed = true;  // parameters after an intermediate
            continue;
        }
        const bool rxvtSuffix = c == '$' && intermediate == 0 && !IsPrivateMarker(b[kStart]);
        if (IsIntermediateByte(c) && !rxvtSuffix) {
            if (intermediate == 0) intermediate = c;
            continue;
        }
        if (IsFinalByte(c) || rxvtSuffix) {
            if (malformed) return Ignored(i + 1);
            const Parameters p = ParseParameters(b + kStart, i - kStart);
            return Complete(i + 1, DispatchCsi(p, intermediate, c));
        }
        // A byte that cannot be in a sequence: ESC [ alone was Alt+[;
        // a started sequence is dropped and the byte read afresh.
        if (i == kStart) return AltOf(kCsiIntroducer);
        return Ignored(i);
    }
    return Unfinished(n);
}

Scan ScanSs3(const uint8_t* b, std::size_t n) {
    constexpr std::size_t kStart = 2;  // after ESC O
    if (n <= kStart) return Partial();
    for (std::size_t i = kStart; i < n; ++i) {
        if (i >= kMaxSequence) return Overlong(i);
        const uint8_t c = b[i];
        if ((c >= '0' && c <= '9') || c == ';') continue;
        if (IsFinalByte(c)) {
            const Parameters p = ParseParameters(b + kStart, i - kStart);
            const auto stroke = Ss3Final(c);
            return Complete(i + 1, stroke ? KeyToken(*stroke, LetterModifiers(p)) : Token{});
        }
        if (i == kStart) return AltOf(kSs3Introducer);
        return Ignored(i);
    }
    return Unfinished(n);
}

constexpr std::optional<uint8_t> HexDigit(uint8_t b) {
    if (b >= '0' && b <= '9') return static_cast<uint8_t>(b - '0');
    if (b >= 'a' && b <= 'f') return static_cast<uint8_t>(b - 'a' + 10);
    if (b >= 'A' && b <= 'F') return static_cast<uint8_t>(b - 'A' + 10);
    return std::nullopt;
}

// One component of an X colour "rgb:r/g/b": one to four hex digits, scaled
// to sixteen bits (c, cc, ccc and cccc all say the same fraction of full).
std::optional<uint16_t> ColourComponent(std::string_view text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    uint32_t value = 0;
    for (const char c : text) {
        const auto digit = HexDigit(static_cast<uint8_t>(c));
        if (!digit) return std::nullopt;
        value = value * 16 + *digit;
    }
    const uint32_t full = (1u << (4 * text.size())) - 1;
    return static_cast<uint16_t>(value * 0xFFFFu / full);
}

// The reply to an OSC 4 query: "4;n;rgb:r/g/b" with n one of the sixteen.
Token PaletteReport(std::string_view body) {
    constexpr std::string_view kHead = "4;";
    constexpr std::string_view kRgb = ";rgb:";
    if (body.substr(0, kHead.size()) != kHead) return Token{};
    body.remove_prefix(kHead.size());
    const std::size_t rgb = body.find(kRgb);
    if (rgb == 0 || rgb > 2 || rgb == std::string_view::npos) return Token{};
    uint32_t index = 0;
    for (const char c : body.substr(0, rgb)) {
        if (c < '0' || c > '9') return Token{};
        index = index * 10 + static_cast<uint32_t>(c - '0');
    }
    if (index >= kAnsiColours) return Token{};
    std::string_view components = body.substr(rgb + kRgb.size());
    const std::size_t first = components.find('/');
    const std::size_t second = first == std::string_view::npos ? first : components.find('/', first + 1);
    if (second == std::string_view::npos) return Token{};
    const auto red = ColourComponent(components.substr(0, first));
    const auto green = ColourComponent(components.substr(first + 1, second - first - 1));
    const auto blue = ColourComponent(components.substr(second + 1));
    if (!red || !green || !blue) return Token{};
    Token t;
    t.kind = Token::Kind::PaletteReport;
    t.ansiColour = static_cast<uint8_t>(index);
    t.colour = {*red, *green, *blue};
    return t;
}

// ESC ] digit ... ended by BEL or ST: a reply, read whole. ESC ] and
// anything but a digit is Alt+] with what follows read afresh.
Scan ScanOsc(const uint8_t* b, std::size_t n) {
    constexpr std::size_t kStart = 2;  // after ESC ]
    if (n <= kStart) return Partial();
    if (b[kStart] < '0' || b[kStart] > '9') return AltOf(kOscIntroducer);
    for (std::size_t i = kStart; i < n; ++i) {
        if (i >= kMaxSequence) return Overlong(i);
        const uint8_t c = b[i];
        if (c >= 0x20 && c < kDel) continue;
        const std::string_view body(reinterpret_cast<const char*>(b + kStart), i - kStart);
        if (c == kBel) return Complete(i + 1, PaletteReport(body));
        if (c != kEsc) return Ignored(i);  // cut off: the byte is read afresh
        // ESC \ must end within the longest sequence as well, or whether it
        // does would depend on whether its second byte had arrived yet.
        if (i + 1 >= kMaxSequence) return Overlong(i);
        if (i + 1 == n) return Partial();
        if (b[i + 1] != kStringTerminatorFinal) return Ignored(i);
        return Complete(i + 2, PaletteReport(body));
    }
    return Unfinished(n);
}

// UTF-8: a bad byte ends the character and is read afresh.
Scan ScanUtf8(const uint8_t* b, std::size_t n) {
    const pc::Utf8Step step = pc::DecodeUtf8(std::string_view(reinterpret_cast<const char*>(b), n));
    switch (step.kind) {
        case pc::Utf8Step::Kind::CutShort:
            return Partial();
        case pc::Utf8Step::Kind::NotACharacter:
            return Ignored(step.length);
        case pc::Utf8Step::Kind::Character:
            break;
    }
    if (const auto byte = cp437::FromUnicode(step.character)) return Complete(step.length, CharacterToken(*byte));
    return Ignored(step.length);  // not a character the PC can show
}

// One byte per character outside UTF-8: A0h-FFh as ISO-8859-1 has them;
// 80h-9Fh are C1 controls, no key of any terminal.
constexpr uint8_t kFirstLatin1Graphic = 0xA0;
Scan ScanLatin1(uint8_t c) {
    if (c < kFirstLatin1Graphic) return Ignored(1);
    if (const auto byte = cp437::FromUnicode(static_cast<char32_t>(c))) return Complete(1, CharacterToken(*byte));
    return Ignored(1);  // not a character the PC can show
}

Scan ScanOne(const uint8_t* b, std::size_t n, bool altPrefixAllowed, TextEncoding text) {
    const uint8_t c = b[0];
    if (c == kEsc) {
        if (n == 1) return Partial();  // a lone ESC, or the start of a sequence
        if (b[1] == kCsiIntroducer) return ScanCsi(b, n);
        if (b[1] == kSs3Introducer) return ScanSs3(b, n);
        if (b[1] == kOscIntroducer) return ScanOsc(b, n);
        if (!altPrefixAllowed) return Complete(1, KeyToken(ControlByte(kEsc)));
        // ESC before a key is Alt with that key (ESC ESC is Alt+Esc).
        Scan inner = ScanOne(b + 1, n - 1, false, text);
        if (!inner.complete) return inner;
        inner.length += 1;
        if (inner.token.kind == Token::Kind::Key) inner.token.stroke.modifiers |= ModAlt;
        return inner;
    }
    if (c < 0x20 || c == kDel) return Complete(1, KeyToken(ControlByte(c)));
    if (c < kDel) return Complete(1, KeyToken(PrintableCharacter(c)));
    return text == TextEncoding::Utf8 ? ScanUtf8(b, n) : ScanLatin1(c);
}

}  // namespace

Scan ScanInput(const uint8_t* bytes, std::size_t count, TextEncoding text) { return ScanOne(bytes, count, true, text); }

Scan ScanPasted(const uint8_t* b, std::size_t n, bool afterCarriageReturn, TextEncoding text) {
    const uint8_t c = b[0];
    if (c == kEsc) {
        if (n == 1) return Partial();
        Scan s;
        if (b[1] == kCsiIntroducer) {
            s = ScanCsi(b, n);
        } else if (b[1] == kSs3Introducer) {
            s = ScanSs3(b, n);
        } else {
            return Ignored(1);
        }
        if (s.complete && s.token.kind != Token::Kind::PasteEnd) s.token = Token{};
        return s;
    }
    if (c == '\r') return Complete(1, KeyToken({PcKey::Enter, 0}));
    if (c == '\n') return afterCarriageReturn ? Ignored(1) : Complete(1, KeyToken({PcKey::Enter, 0}));
    if (c == '\t') return Complete(1, KeyToken({PcKey::Tab, 0}));
    if (c < 0x20 || c == kDel) return Ignored(1);
    return ScanOne(b, n, false, text);
}

}  // namespace host::keys
