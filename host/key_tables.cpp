#include "host/key_tables.h"

#include <array>

namespace host::keys {
namespace {

constexpr uint8_t kNone = 0;
constexpr uint8_t kShift = ModShift;
constexpr uint8_t kCtrl = ModCtrl;

// C0 controls as typed on a terminal: Ctrl with the key whose character
// the control byte is (ASCII's Ctrl clears bits 5 and 6).
constexpr auto kControlKeys = std::to_array<KeyStroke>({
    {PcKey::Digit2, kCtrl},     // 00h NUL: Ctrl+2 (Ctrl+@)
    {PcKey::A, kCtrl},          // 01h
    {PcKey::B, kCtrl},          // 02h
    {PcKey::C, kCtrl},          // 03h (ISIG is off: no signal)
    {PcKey::D, kCtrl},          // 04h
    {PcKey::E, kCtrl},          // 05h
    {PcKey::F, kCtrl},          // 06h
    {PcKey::G, kCtrl},          // 07h
    {PcKey::H, kCtrl},          // 08h ^H: Ctrl+H, apart from Backspace (7Fh)
    {PcKey::Tab, kNone},        // 09h the Tab key
    {PcKey::J, kCtrl},          // 0Ah ^J
    {PcKey::K, kCtrl},          // 0Bh
    {PcKey::L, kCtrl},          // 0Ch
    {PcKey::Enter, kNone},      // 0Dh the Enter key (ICRNL is off)
    {PcKey::N, kCtrl},          // 0Eh
    {PcKey::O, kCtrl},          // 0Fh
    {PcKey::P, kCtrl},          // 10h
    {PcKey::Q, kCtrl},          // 11h (IXON is off: no flow control)
    {PcKey::R, kCtrl},          // 12h
    {PcKey::S, kCtrl},          // 13h
    {PcKey::T, kCtrl},          // 14h
    {PcKey::U, kCtrl},          // 15h
    {PcKey::V, kCtrl},          // 16h (IEXTEN is off: no literal-next)
    {PcKey::W, kCtrl},          // 17h
    {PcKey::X, kCtrl},          // 18h
    {PcKey::Y, kCtrl},          // 19h
    {PcKey::Z, kCtrl},          // 1Ah (ISIG is off: no suspend)
    {PcKey::Esc, kNone},        // 1Bh the Esc key
    {PcKey::Backslash, kCtrl},  // 1Ch Ctrl+backslash
    {PcKey::RBracket, kCtrl},   // 1Dh Ctrl+]
    {PcKey::Digit6, kCtrl},     // 1Eh Ctrl+^ (the 6 key)
    {PcKey::Minus, kCtrl},      // 1Fh Ctrl+_ (the - key)
});
static_assert(kControlKeys.size() == 32, "one row per C0 control byte, 00h-1Fh");

// Printable ASCII on the US 101-key layout, 20h-7Eh.
constexpr auto kPrintableKeys = std::to_array<KeyStroke>({
    {PcKey::Space, kNone},       // 20h space
    {PcKey::Digit1, kShift},     // 21h !
    {PcKey::Quote, kShift},      // 22h "
    {PcKey::Digit3, kShift},     // 23h #
    {PcKey::Digit4, kShift},     // 24h $
    {PcKey::Digit5, kShift},     // 25h %
    {PcKey::Digit7, kShift},     // 26h &
    {PcKey::Quote, kNone},       // 27h '
    {PcKey::Digit9, kShift},     // 28h (
    {PcKey::Digit0, kShift},     // 29h )
    {PcKey::Digit8, kShift},     // 2Ah *
    {PcKey::Equals, kShift},     // 2Bh +
    {PcKey::Comma, kNone},       // 2Ch ,
    {PcKey::Minus, kNone},       // 2Dh -
    {PcKey::Period, kNone},      // 2Eh .
    {PcKey::Slash, kNone},       // 2Fh /
    {PcKey::Digit0, kNone},      // 30h 0
    {PcKey::Digit1, kNone},      // 31h 1
    {PcKey::Digit2, kNone},      // 32h 2
    {PcKey::Digit3, kNone},      // 33h 3
    {PcKey::Digit4, kNone},      // 34h 4
    {PcKey::Digit5, kNone},      // 35h 5
    {PcKey::Digit6, kNone},      // 36h 6
    {PcKey::Digit7, kNone},      // 37h 7
    {PcKey::Digit8, kNone},      // 38h 8
    {PcKey::Digit9, kNone},      // 39h 9
    {PcKey::Semicolon, kShift},  // 3Ah :
    {PcKey::Semicolon, kNone},   // 3Bh ;
    {PcKey::Comma, kShift},      // 3Ch <
    {PcKey::Equals, kNone},      // 3Dh =
    {PcKey::Period, kShift},     // 3Eh >
    {PcKey::Slash, kShift},      // 3Fh ?
    {PcKey::Digit2, kShift},     // 40h @
    {PcKey::A, kShift},          // 41h A
    {PcKey::B, kShift},          // 42h B
    {PcKey::C, kShift},          // 43h C
    {PcKey::D, kShift},          // 44h D
    {PcKey::E, kShift},          // 45h E
    {PcKey::F, kShift},          // 46h F
    {PcKey::G, kShift},          // 47h G
    {PcKey::H, kShift},          // 48h H
    {PcKey::I, kShift},          // 49h I
    {PcKey::J, kShift},          // 4Ah J
    {PcKey::K, kShift},          // 4Bh K
    {PcKey::L, kShift},          // 4Ch L
    {PcKey::M, kShift},          // 4Dh M
    {PcKey::N, kShift},          // 4Eh N
    {PcKey::O, kShift},          // 4Fh O
    {PcKey::P, kShift},          // 50h P
    {PcKey::Q, kShift},          // 51h Q
    {PcKey::R, kShift},          // 52h R
    {PcKey::S, kShift},          // 53h S
    {PcKey::T, kShift},          // 54h T
    {PcKey::U, kShift},          // 55h U
    {PcKey::V, kShift},          // 56h V
    {PcKey::W, kShift},          // 57h W
    {PcKey::X, kShift},          // 58h X
    {PcKey::Y, kShift},          // 59h Y
    {PcKey::Z, kShift},          // 5Ah Z
    {PcKey::LBracket, kNone},    // 5Bh [
    {PcKey::Backslash, kNone},   // 5Ch backslash
    {PcKey::RBracket, kNone},    // 5Dh ]
    {PcKey::Digit6, kShift},     // 5Eh ^
    {PcKey::Minus, kShift},      // 5Fh _
    {PcKey::Backquote, kNone},   // 60h `
    {PcKey::A, kNone},           // 61h a
    {PcKey::B, kNone},           // 62h b
    {PcKey::C, kNone},           // 63h c
    {PcKey::D, kNone},           // 64h d
    {PcKey::E, kNone},           // 65h e
    {PcKey::F, kNone},           // 66h f
    {PcKey::G, kNone},           // 67h g
    {PcKey::H, kNone},           // 68h h
    {PcKey::I, kNone},           // 69h i
    {PcKey::J, kNone},           // 6Ah j
    {PcKey::K, kNone},           // 6Bh k
    {PcKey::L, kNone},           // 6Ch l
    {PcKey::M, kNone},           // 6Dh m
    {PcKey::N, kNone},           // 6Eh n
    {PcKey::O, kNone},           // 6Fh o
    {PcKey::P, kNone},           // 70h p
    {PcKey::Q, kNone},           // 71h q
    {PcKey::R, kNone},           // 72h r
    {PcKey::S, kNone},           // 73h s
    {PcKey::T, kNone},           // 74h t
    {PcKey::U, kNone},           // 75h u
    {PcKey::V, kNone},           // 76h v
    {PcKey::W, kNone},           // 77h w
    {PcKey::X, kNone},           // 78h x
    {PcKey::Y, kNone},           // 79h y
    {PcKey::Z, kNone},           // 7Ah z
    {PcKey::LBracket, kShift},   // 7Bh {
    {PcKey::Backslash, kShift},  // 7Ch |
    {PcKey::RBracket, kShift},   // 7Dh }
    {PcKey::Backquote, kShift},  // 7Eh ~
});
static_assert(kPrintableKeys.size() == 0x7F - 0x20, "one row per printable byte, 20h-7Eh");

struct LetterKey {
    uint8_t letter;
    KeyStroke stroke;
};

// CSI [1;m] X. Plain arrows, Home and End are the grey keys: a terminal
// cannot tell them from the keypad's, and the PC gives both the same pair.
constexpr auto kCsiFinals = std::to_array<LetterKey>({
    {'A', {PcKey::Up, kNone}},        // cursor up
    {'B', {PcKey::Down, kNone}},      // cursor down
    {'C', {PcKey::Right, kNone}},     // cursor right
    {'D', {PcKey::Left, kNone}},      // cursor left
    {'H', {PcKey::GreyHome, kNone}},  // Home (xterm, VTE)
    {'F', {PcKey::GreyEnd, kNone}},   // End (xterm, VTE)
    {'E', {PcKey::Kp5, kNone}},       // keypad 5, "begin" (xterm)
    {'G', {PcKey::Kp5, kNone}},       // keypad 5 (Linux console)
    {'P', {PcKey::F1, kNone}},        // F1 with modifiers (xterm), plain (kitty)
    {'Q', {PcKey::F2, kNone}},        // F2
    {'R', {PcKey::F3, kNone}},        // F3 (xterm's CSI 1;m R)
    {'S', {PcKey::F4, kNone}},        // F4
    {'Z', {PcKey::Tab, kShift}},      // back tab: Shift+Tab
    {'a', {PcKey::Up, kShift}},       // rxvt Shift+Up
    {'b', {PcKey::Down, kShift}},     // rxvt Shift+Down
    {'c', {PcKey::Right, kShift}},    // rxvt Shift+Right
    {'d', {PcKey::Left, kShift}},     // rxvt Shift+Left
});
static_assert(kCsiFinals.size() == 17, "the CSI final letters listed above");

// SS3 X: cursor keys in application mode, F1-F4, and the application
// keypad. The host turns that mode on, and in it rxvt-unicode and st send
// SS3 p-y and SS3 n for the keypad's keys with NumLock off (Up is SS3 x);
// with NumLock on every terminal tried sends the plain digit. So these are
// the keypad's own keys, which the PC too gives with NumLock off. (A VT100
// sent them for the digits; of today's terminals the Linux console still
// does, whatever NumLock says, so the host leaves its keypad numeric.)
constexpr auto kSs3Finals = std::to_array<LetterKey>({
    {'A', {PcKey::Up, kNone}},        // cursor up
    {'B', {PcKey::Down, kNone}},      // cursor down
    {'C', {PcKey::Right, kNone}},     // cursor right
    {'D', {PcKey::Left, kNone}},      // cursor left
    {'H', {PcKey::GreyHome, kNone}},  // Home
    {'F', {PcKey::GreyEnd, kNone}},   // End
    {'E', {PcKey::Kp5, kNone}},       // keypad 5, "begin"
    {'P', {PcKey::F1, kNone}},        // F1
    {'Q', {PcKey::F2, kNone}},        // F2
    {'R', {PcKey::F3, kNone}},        // F3
    {'S', {PcKey::F4, kNone}},        // F4
    {'a', {PcKey::Up, kCtrl}},        // rxvt Ctrl+Up
    {'b', {PcKey::Down, kCtrl}},      // rxvt Ctrl+Down
    {'c', {PcKey::Right, kCtrl}},     // rxvt Ctrl+Right
    {'d', {PcKey::Left, kCtrl}},      // rxvt Ctrl+Left
    {'M', {PcKey::KpEnter, kNone}},   // keypad Enter
    {'I', {PcKey::Tab, kNone}},       // keypad Tab
    {'X', {PcKey::Equals, kNone}},    // keypad = (the PC has none: the = key)
    {'j', {PcKey::KpStar, kNone}},    // keypad *
    {'k', {PcKey::KpPlus, kNone}},    // keypad +
    {'l', {PcKey::KpPlus, kNone}},    // keypad , (VT220 layouts put it on +)
    {'m', {PcKey::KpMinus, kNone}},   // keypad -
    {'n', {PcKey::KpDel, kNone}},     // keypad . (Del)
    {'o', {PcKey::KpSlash, kNone}},   // keypad /
    {'p', {PcKey::KpIns, kNone}},     // keypad 0 (Ins)
    {'q', {PcKey::KpEnd, kNone}},     // keypad 1 (End)
    {'r', {PcKey::KpDown, kNone}},    // keypad 2 (Down)
    {'s', {PcKey::KpPgDn, kNone}},    // keypad 3 (PgDn)
    {'t', {PcKey::KpLeft, kNone}},    // keypad 4 (Left)
    {'u', {PcKey::Kp5, kNone}},       // keypad 5
    {'v', {PcKey::KpRight, kNone}},   // keypad 6 (Right)
    {'w', {PcKey::KpHome, kNone}},    // keypad 7 (Home)
    {'x', {PcKey::KpUp, kNone}},      // keypad 8 (Up)
    {'y', {PcKey::KpPgUp, kNone}},    // keypad 9 (PgUp)
    {'Z', {PcKey::Tab, kShift}},      // back tab in some terminfo entries
    {'e', {PcKey::Kp5, kCtrl}},       // rxvt Ctrl+keypad 5
});
static_assert(kSs3Finals.size() == 36, "the SS3 final letters listed above");

struct NumberKey {
    uint16_t number;
    KeyStroke stroke;
};

// CSI n ~ (VT220 editing keys and function keys). rxvt and the Linux
// console send Shift+F1-F10 as F11-F20; 23 and 24 stay F11 and F12, the
// higher ones are Shift+F3-F10.
constexpr auto kTildeNumbers = std::to_array<NumberKey>({
    {1, {PcKey::GreyHome, kNone}},  // Home (Linux console, tmux, screen)
    {2, {PcKey::GreyIns, kNone}},   // Insert
    {3, {PcKey::GreyDel, kNone}},   // Delete
    {4, {PcKey::GreyEnd, kNone}},   // End (Linux console, tmux, screen)
    {5, {PcKey::GreyPgUp, kNone}},  // Page Up
    {6, {PcKey::GreyPgDn, kNone}},  // Page Down
    {7, {PcKey::GreyHome, kNone}},  // Home (rxvt)
    {8, {PcKey::GreyEnd, kNone}},   // End (rxvt)
    {11, {PcKey::F1, kNone}},       // F1 (rxvt, PuTTY)
    {12, {PcKey::F2, kNone}},       // F2
    {13, {PcKey::F3, kNone}},       // F3 (also kitty's form)
    {14, {PcKey::F4, kNone}},       // F4
    {15, {PcKey::F5, kNone}},       // F5
    {17, {PcKey::F6, kNone}},       // F6
    {18, {PcKey::F7, kNone}},       // F7
    {19, {PcKey::F8, kNone}},       // F8
    {20, {PcKey::F9, kNone}},       // F9
    {21, {PcKey::F10, kNone}},      // F10
    {23, {PcKey::F11, kNone}},      // F11
    {24, {PcKey::F12, kNone}},      // F12
    {25, {PcKey::F3, kShift}},      // F13: Shift+F3 (rxvt, Linux console)
    {26, {PcKey::F4, kShift}},      // F14: Shift+F4
    {28, {PcKey::F5, kShift}},      // F15: Shift+F5
    {29, {PcKey::F6, kShift}},      // F16: Shift+F6
    {31, {PcKey::F7, kShift}},      // F17: Shift+F7
    {32, {PcKey::F8, kShift}},      // F18: Shift+F8
    {33, {PcKey::F9, kShift}},      // F19: Shift+F9
    {34, {PcKey::F10, kShift}},     // F20: Shift+F10
    {57427, {PcKey::Kp5, kNone}},   // kitty keypad "begin", CSI 57427 ~
});
static_assert(kTildeNumbers.size() == 29, "the CSI n ~ numbers listed above");

// The kitty protocol's separate keypad keys, codes 57399-57427 in order.
// Digits and the decimal point are the keypad with NumLock on.
constexpr uint32_t kKittyKeypadFirst = 57399;
constexpr auto kKittyKeypad = std::to_array<std::optional<KeyStroke>>({
    KeyStroke{PcKey::KpIns, kShift},    // 57399 KP_0
    KeyStroke{PcKey::KpEnd, kShift},    // 57400 KP_1
    KeyStroke{PcKey::KpDown, kShift},   // 57401 KP_2
    KeyStroke{PcKey::KpPgDn, kShift},   // 57402 KP_3
    KeyStroke{PcKey::KpLeft, kShift},   // 57403 KP_4
    KeyStroke{PcKey::Kp5, kShift},      // 57404 KP_5
    KeyStroke{PcKey::KpRight, kShift},  // 57405 KP_6
    KeyStroke{PcKey::KpHome, kShift},   // 57406 KP_7
    KeyStroke{PcKey::KpUp, kShift},     // 57407 KP_8
    KeyStroke{PcKey::KpPgUp, kShift},   // 57408 KP_9
    KeyStroke{PcKey::KpDel, kShift},    // 57409 KP_DECIMAL
    KeyStroke{PcKey::KpSlash, kNone},   // 57410 KP_DIVIDE
    KeyStroke{PcKey::KpStar, kNone},    // 57411 KP_MULTIPLY
    KeyStroke{PcKey::KpMinus, kNone},   // 57412 KP_SUBTRACT
    KeyStroke{PcKey::KpPlus, kNone},    // 57413 KP_ADD
    KeyStroke{PcKey::KpEnter, kNone},   // 57414 KP_ENTER
    KeyStroke{PcKey::Equals, kNone},    // 57415 KP_EQUAL (the PC has none)
    std::nullopt,                       // 57416 KP_SEPARATOR (the PC has none)
    KeyStroke{PcKey::KpLeft, kNone},    // 57417 KP_LEFT
    KeyStroke{PcKey::KpRight, kNone},   // 57418 KP_RIGHT
    KeyStroke{PcKey::KpUp, kNone},      // 57419 KP_UP
    KeyStroke{PcKey::KpDown, kNone},    // 57420 KP_DOWN
    KeyStroke{PcKey::KpPgUp, kNone},    // 57421 KP_PAGE_UP
    KeyStroke{PcKey::KpPgDn, kNone},    // 57422 KP_PAGE_DOWN
    KeyStroke{PcKey::KpHome, kNone},    // 57423 KP_HOME
    KeyStroke{PcKey::KpEnd, kNone},     // 57424 KP_END
    KeyStroke{PcKey::KpIns, kNone},     // 57425 KP_INSERT
    KeyStroke{PcKey::KpDel, kNone},     // 57426 KP_DELETE
    KeyStroke{PcKey::Kp5, kNone},       // 57427 KP_BEGIN
});
static_assert(kKittyKeypad.size() == 57427 - kKittyKeypadFirst + 1, "one row per kitty keypad code");

template <std::size_t N>
std::optional<KeyStroke> FindLetter(const std::array<LetterKey, N>& table, uint8_t letter) {
    for (const LetterKey& entry : table) {
        if (entry.letter == letter) return entry.stroke;
    }
    return std::nullopt;
}

}  // namespace

KeyStroke ControlByte(uint8_t byte) {
    if (byte == 0x7F) return {PcKey::Backspace, kNone};  // DEL: what Backspace sends
    return kControlKeys[byte & 0x1F];
}

KeyStroke PrintableCharacter(uint8_t character) {
    if (character < 0x20 || character > 0x7E) return ControlByte(character & 0x7F);
    return kPrintableKeys[character - 0x20];
}

std::optional<KeyStroke> CsiFinal(uint8_t final) { return FindLetter(kCsiFinals, final); }

std::optional<KeyStroke> Ss3Final(uint8_t final) { return FindLetter(kSs3Finals, final); }

std::optional<KeyStroke> TildeNumber(uint32_t number) {
    for (const NumberKey& entry : kTildeNumbers) {
        if (entry.number == number) return entry.stroke;
    }
    return std::nullopt;
}

std::optional<KeyStroke> KittyFunctional(uint32_t code) {
    if (code < kKittyKeypadFirst || code >= kKittyKeypadFirst + kKittyKeypad.size()) return std::nullopt;
    return kKittyKeypad[code - kKittyKeypadFirst];
}

std::optional<KeyStroke> KeyOfCode(uint32_t code) {
    if (const auto stroke = KittyFunctional(code)) return stroke;
    switch (code) {
        case 27:
            return KeyStroke{PcKey::Esc, kNone};
        case 13:
            return KeyStroke{PcKey::Enter, kNone};
        case 9:
            return KeyStroke{PcKey::Tab, kNone};
        case 8:  // the code of the key itself, not Ctrl+H's control byte
        case 127:
            return KeyStroke{PcKey::Backspace, kNone};
        default:
            break;
    }
    if (code < 0x20) return ControlByte(static_cast<uint8_t>(code));
    if (code < 0x7F) return PrintableCharacter(static_cast<uint8_t>(code));
    return std::nullopt;
}

std::optional<KeyStroke> LinuxConsoleFunction(uint8_t letter) {
    if (letter < 'A' || letter > 'E') return std::nullopt;
    constexpr auto kKeys = std::to_array<PcKey>({PcKey::F1, PcKey::F2, PcKey::F3, PcKey::F4, PcKey::F5});
    static_assert(kKeys.size() == 'E' - 'A' + 1, "one key per letter A-E");
    return KeyStroke{kKeys[letter - 'A'], kNone};
}

}  // namespace host::keys
