// Characters as typed on the US 101-key keyboard: which key, and whether
// Shift is held. Also the control characters that have a key of their own
// ("\r" and "\n" Enter, "\x1b" Esc, "\b" Backspace, "\t" Tab).
#pragma once

#include <optional>

#include "pc/host_interface.h"

namespace mvtest {

// The key event that types `character`, or nothing when no single key of
// the US keyboard gives it.
std::optional<host::InputEvent> TypedKey(char character);

}  // namespace mvtest
