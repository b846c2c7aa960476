// The tables behind the key decoder: which PC key, with which modifiers, a
// terminal means by a byte or by the number or letter of an escape sequence.
// The facts come from xterm's control sequences, the kitty keyboard protocol,
// rxvt's and the Linux console's key strings, and the US 101-key layout.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/host_interface.h"

namespace host::keys {

struct KeyStroke {
    PcKey key = PcKey::Esc;
    uint8_t modifiers = 0;  // Modifier bits
};

// A C0 control byte (00h-1Fh) or DEL (7Fh) as the key that types it: 09h
// Tab, 0Dh Enter, 1Bh Esc, 7Fh Backspace, 08h Ctrl+H, 00h Ctrl+2, the others
// Ctrl with their letter or punctuation key.
KeyStroke ControlByte(uint8_t byte);

// A printable ASCII character (20h-7Eh) as its key on the US keyboard, with
// Shift where the layout needs it ("A" is A+Shift, "!" is 1+Shift).
KeyStroke PrintableCharacter(uint8_t character);

// The final letter of CSI [1;m] X (xterm, VTE, tmux, rxvt's shifted arrows).
[[nodiscard]] std::optional<KeyStroke> CsiFinal(uint8_t final);
// The final letter of SS3 X (cursor and application keypad keys, F1-F4).
[[nodiscard]] std::optional<KeyStroke> Ss3Final(uint8_t final);
// The number of CSI n ~ (editing keys, function keys; rxvt and the Linux
// console included).
[[nodiscard]] std::optional<KeyStroke> TildeNumber(uint32_t number);
// A kitty functional key code above the Unicode range of text keys (the
// separate keypad keys); nothing for the codes of keys a PC does not have.
[[nodiscard]] std::optional<KeyStroke> KittyFunctional(uint32_t code);
// A key named by its character code, as kitty's CSI code;m u and xterm's
// modifyOtherKeys CSI 27;m;code ~ name it: the kitty keypad codes, Esc 27,
// Enter 13, Tab 9, Backspace 127 (and 8, the key's own code), the other
// control codes and printable ASCII as typed. Nothing for any other code (a
// character beyond ASCII is no key).
[[nodiscard]] std::optional<KeyStroke> KeyOfCode(uint32_t code);
// The letter of the Linux console's ESC [ [ A-E (F1-F5).
[[nodiscard]] std::optional<KeyStroke> LinuxConsoleFunction(uint8_t letter);

}  // namespace host::keys
