// What a terminal sends for a PC key, in each form the decoder reads: the
// tables of key_tables.h read the other way, so that the decoder can be held
// to giving back every key it knows, with its modifiers, in every form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/key_tables.h"

namespace host::keys {

enum class KeyForm : uint8_t {
    Byte,             // a control or printable byte (Ctrl and Shift as the byte has them)
    CsiLetter,        // CSI X, CSI 1;m X (xterm, VTE, tmux; rxvt's own letters)
    Ss3Letter,        // SS3 X, SS3 m X
    CsiNumber,        // CSI n ~, CSI n;m ~
    RxvtSuffix,       // CSI n $, n ^, n @ (Shift, Ctrl, both)
    KittyCode,        // CSI code u, CSI code;m[:event] u
    ModifyOtherKeys,  // CSI 27;m;code ~
    LinuxConsole,     // ESC [ [ A-E
    Count
};

// How a form's modifiers are written, and whether Alt comes as an ESC
// before the rest (as rxvt and most terminals in their default mode send
// it) rather than in the modifier parameter.
struct KeyStyle {
    bool altAsPrefix = false;
    bool altAsMeta = false;          // the parameter's Meta bit (32) for Alt, not its Alt bit (2)
    bool explicitParameter = false;  // 1;1 rather than nothing, for a key without modifiers
    uint8_t kittyEvent = 0;          // kitty's event type after a colon: 0 none, 1 press, 2 repeat
    bool kittyLocks = false;         // kitty's CapsLock and NumLock bits set (they mean nothing)
};

// Every byte string that stands for `stroke` in `form` written in `style`,
// in a fixed order; empty when the form cannot carry the stroke.
std::vector<std::string> KeyBytes(KeyStroke stroke, KeyForm form, const KeyStyle& style);

// Whether a longer sequence could still begin with `bytes` (ESC, ESC ESC,
// ESC [, ESC O, ESC ]): a terminal's next bytes come only after a pause,
// which the decoder takes as the end of these.
bool EndsOnlyByPause(const std::string& bytes);

}  // namespace host::keys
