// The host's PC keys by name, in the order of host::PcKey: the names the
// tests' facts files and failure messages use for them.
#pragma once

#include <array>
#include <cstddef>

#include "pc/host_interface.h"

namespace mvtest {

// A key's numeric value is its index here, so a new key needs its name at the same position as in
// the enum. The size is left to std::to_array: with a written size, a forgotten name would be a
// null pointer and the check below would still pass.
inline constexpr auto kPcKeyNames = std::to_array<const char*>({
    "Esc",    "1",         "2",        "3",         "4",         "5",       "6",        "7",        "8",
    "9",      "0",         "Minus",    "Equals",    "Backspace", "Tab",     "Q",        "W",        "E",
    "R",      "T",         "Y",        "U",         "I",         "O",       "P",        "LBracket", "RBracket",
    "Enter",  "A",         "S",        "D",         "F",         "G",       "H",        "J",        "K",
    "L",      "Semicolon", "Quote",    "Backquote", "Backslash", "Z",       "X",        "C",        "V",
    "B",      "N",         "M",        "Comma",     "Period",    "Slash",   "Space",    "F1",       "F2",
    "F3",     "F4",        "F5",       "F6",        "F7",        "F8",      "F9",       "F10",      "F11",
    "F12",    "GreyIns",   "GreyHome", "GreyPgUp",  "GreyDel",   "GreyEnd", "GreyPgDn", "Up",       "Left",
    "Down",   "Right",     "KpHome",   "KpUp",      "KpPgUp",    "KpLeft",  "Kp5",      "KpRight",  "KpEnd",
    "KpDown", "KpPgDn",    "KpIns",    "KpDel",     "KpMinus",   "KpPlus",  "KpStar",   "KpSlash",  "KpEnter",
});
// The 90 names need KpEnter to be 89. This compares only the count: two swapped names, or an
// enumerator placed after KpEnter, go unnoticed.
static_assert(kPcKeyNames.size() == static_cast<std::size_t>(host::PcKey::KpEnter) + 1, "one name per host::PcKey");

}  // namespace mvtest
