#include "tests/support/typed_keys.h"

#include <cstddef>

#include "tests/common/input_events.h"

namespace mvtest {
namespace {

using host::PcKey;

struct KeyCap {
    PcKey key;
    char plain;    // the character the key gives alone
    char shifted;  // and with Shift
};

// The US layout: every key that gives a printable character.
constexpr KeyCap kKeyCaps[] = {
    {PcKey::Backquote, '`', '~'},   // left of 1
    {PcKey::Digit1, '1', '!'},      // top row
    {PcKey::Digit2, '2', '@'},      // top row
    {PcKey::Digit3, '3', '#'},      // top row
    {PcKey::Digit4, '4', '$'},      // top row
    {PcKey::Digit5, '5', '%'},      // top row
    {PcKey::Digit6, '6', '^'},      // top row
    {PcKey::Digit7, '7', '&'},      // top row
    {PcKey::Digit8, '8', '*'},      // top row
    {PcKey::Digit9, '9', '('},      // top row
    {PcKey::Digit0, '0', ')'},      // top row
    {PcKey::Minus, '-', '_'},       // top row
    {PcKey::Equals, '=', '+'},      // top row
    {PcKey::Q, 'q', 'Q'},           // second row
    {PcKey::W, 'w', 'W'},           // second row
    {PcKey::E, 'e', 'E'},           // second row
    {PcKey::R, 'r', 'R'},           // second row
    {PcKey::T, 't', 'T'},           // second row
    {PcKey::Y, 'y', 'Y'},           // second row
    {PcKey::U, 'u', 'U'},           // second row
    {PcKey::I, 'i', 'I'},           // second row
    {PcKey::O, 'o', 'O'},           // second row
    {PcKey::P, 'p', 'P'},           // second row
    {PcKey::LBracket, '[', '{'},    // second row
    {PcKey::RBracket, ']', '}'},    // second row
    {PcKey::Backslash, '\\', '|'},  // above Enter
    {PcKey::A, 'a', 'A'},           // home row
    {PcKey::S, 's', 'S'},           // home row
    {PcKey::D, 'd', 'D'},           // home row
    {PcKey::F, 'f', 'F'},           // home row
    {PcKey::G, 'g', 'G'},           // home row
    {PcKey::H, 'h', 'H'},           // home row
    {PcKey::J, 'j', 'J'},           // home row
    {PcKey::K, 'k', 'K'},           // home row
    {PcKey::L, 'l', 'L'},           // home row
    {PcKey::Semicolon, ';', ':'},   // home row
    {PcKey::Quote, '\'', '"'},      // home row
    {PcKey::Z, 'z', 'Z'},           // bottom row
    {PcKey::X, 'x', 'X'},           // bottom row
    {PcKey::C, 'c', 'C'},           // bottom row
    {PcKey::V, 'v', 'V'},           // bottom row
    {PcKey::B, 'b', 'B'},           // bottom row
    {PcKey::N, 'n', 'N'},           // bottom row
    {PcKey::M, 'm', 'M'},           // bottom row
    {PcKey::Comma, ',', '<'},       // bottom row
    {PcKey::Period, '.', '>'},      // bottom row
    {PcKey::Slash, '/', '?'},       // bottom row
    {PcKey::Space, ' ', ' '},       // the space bar (Shift not needed)
};
// 47 character keys and the space bar give the 95 printable ASCII characters.
static_assert(sizeof(kKeyCaps) / sizeof(kKeyCaps[0]) == 48, "every printable key of the US layout");

struct ControlKey {
    char character;
    PcKey key;
};

// Control characters that have a key of their own.
constexpr ControlKey kControlKeys[] = {
    {'\r', PcKey::Enter},      // carriage return
    {'\n', PcKey::Enter},      // line feed, taken as Enter too
    {'\x1b', PcKey::Esc},      // escape
    {'\b', PcKey::Backspace},  // backspace
    {'\t', PcKey::Tab},        // tab
};
static_assert(sizeof(kControlKeys) / sizeof(kControlKeys[0]) == 5, "Enter (twice), Esc, Backspace and Tab");

}  // namespace

std::optional<host::InputEvent> TypedKey(char character) {
    for (const ControlKey& control : kControlKeys) {
        if (control.character == character) return input::Key(control.key);
    }
    for (const KeyCap& cap : kKeyCaps) {
        if (cap.plain == character) return input::Key(cap.key);
        if (cap.shifted == character) return input::Key(cap.key, host::ModShift);
    }
    return std::nullopt;
}

}  // namespace mvtest
