/*
 * Turns one struck key into make and break bytes from its table row, each passing through Send.
 */
#include "pc/devices/keyboard_controller.h"

#include "pc/cpu/interrupt_controller.h"
#include "pc/devices/keyboard_table.h"
#include "pc/machine.h"

namespace pc {

bool KeyboardController::StrikeKey(host::PcKey key, uint8_t modifiers) {
    const KeyRow* row = KeyRowOf(key);
    // Checked before the first Send, so an unknown key leaves no modifier pressed.
    if (row == nullptr) return false;
    const bool ctrl = modifiers & host::ModCtrl;
    const bool alt = modifiers & host::ModAlt;
    const bool shift = modifiers & host::ModShift;
    if (ctrl) Send(kScanLeftCtrl);
    if (alt) Send(kScanLeftAlt);
    if (shift) Send(kScanLeftShift);
    if (row->grey) Send(kScanPrefixE0);
    Send(row->make);
    if (row->grey) Send(kScanPrefixE0);
    Send(static_cast<uint8_t>(row->make | kScanBreakBit));
    if (shift) Send(static_cast<uint8_t>(kScanLeftShift | kScanBreakBit));
    if (alt) Send(static_cast<uint8_t>(kScanLeftAlt | kScanBreakBit));
    if (ctrl) Send(static_cast<uint8_t>(kScanLeftCtrl | kScanBreakBit));
    return true;
}

void KeyboardController::Send(uint8_t scanCode) {
    // The byte is latched before the interrupt is raised, because a handler that reads port 60h
    // gets data_ through Data.
    data_ = scanCode;
    machine_.RaiseHardwareInterrupt(kKeyboardIrq, kKeyboardInterrupt);
}

}  // namespace pc
