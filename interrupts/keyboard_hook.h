// The keyboard-interrupt hook for a BIOS without the enhanced keyboard
// services. Such a BIOS gives no keystroke at all for most Ctrl and Alt
// combinations of the cursor keys, Tab and Esc; the hook catches them on
// interrupt 09h, before the BIOS sees them, and puts into KeyRing the very
// extended codes the enhanced BIOS gives, so that every screen reads the
// same keys on every machine. Everything else goes to the previous handler.
#pragma once

#include "pc/cpu/interrupt_services.h"

namespace mv {

// Keeps the interrupt 09h vector and points it at KeyboardHook.
void InstallKeyboardHook();
// Puts the kept vector back.
void RemoveKeyboardHook();
// The interrupt 09h handler.
void KeyboardHook(pc::InterruptFrame& frame);

}  // namespace mv
