// The keys of the US 101-key keyboard: set-1 make code and the keystroke
// word each BIOS stores in the type-ahead buffer for the key alone, with
// Shift, with Ctrl and with Alt (NumLock and CapsLock off). One row per
// host::PcKey, in its order.
//
// The 101-key (enhanced) BIOS stores some words with F0h in the character
// byte, its mark for combinations an 84-key BIOS never produced (Alt with
// Esc, Backspace, Enter or punctuation, Alt with keypad * - +, keypad 5
// alone); service 10h turns the mark into 00h, service 00h drops such words.
// The 84-key (standard) BIOS stores only what it produces.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/host_interface.h"

namespace pc {

inline constexpr uint16_t kNoKeystroke = 0x0000;  // the combination stores nothing

enum class KeyColumn : uint8_t { Normal, Shift, Ctrl, Alt };
inline constexpr std::size_t kKeyColumns = 4;

struct KeyRow {
    host::PcKey key = host::PcKey::Esc;
    uint8_t make = 0;                              // set-1 make code; the break code is make | 80h
    bool grey = false;                             // sent with the E0h prefix
    std::array<uint16_t, kKeyColumns> enhanced{};  // stored by the 101-key BIOS
    std::array<uint16_t, kKeyColumns> standard{};  // stored by the 84-key BIOS
    int8_t keypadDigit = -1;                       // the digit the key types with Alt held, -1 for none
};

inline constexpr std::size_t kKeyRowCount = 90;

// The row of a host key, or nullptr for a value outside the enum.
const KeyRow* KeyRowOf(host::PcKey key);
// The row of a make code as the BIOS sees it (grey: after E0h), or nullptr.
const KeyRow* KeyRowForMake(uint8_t make, bool grey);

}  // namespace pc
