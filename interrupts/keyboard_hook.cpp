#include "interrupts/keyboard_hook.h"

#include "pc/bios/keyboard_services.h"
#include "pc/cpu/memory_services.h"
#include "pc/cpu/port_services.h"
#include "pc/dos/services.h"
#include "screen/keyboard.h"

namespace mv {

namespace {

pc::FarAddress PreviousKeyboardHandler{};

// What the enhanced BIOS gives for a key with Alt and with Ctrl, by the
// key's make code as read from port 60h (the keypad key with the same code
// gives the same). A Ctrl code of 0 is not caught.
struct HookRow {
    uint8_t scanCode = 0;
    uint8_t withAlt = 0;
    uint8_t withCtrl = 0;
};
constexpr uint8_t NotCaught = 0;

constexpr HookRow HookTable[] = {
    {0x4B, 0x9B, 0x73},       // Left (keypad 4)
    {0x48, 0x98, 0x8D},       // Up (keypad 8)
    {0x50, 0xA0, 0x91},       // Down (keypad 2)
    {0x4D, 0x9D, 0x74},       // Right (keypad 6)
    {0x0F, 0xA5, 0x94},       // Tab
    {0x47, 0x97, 0x77},       // Home (keypad 7)
    {0x4F, 0x9F, 0x75},       // End (keypad 1)
    {0x52, 0xA2, 0x92},       // Ins (keypad 0)
    {0x53, 0xA3, 0x93},       // Del (keypad .)
    {0x49, 0x99, 0x84},       // PgUp (keypad 9)
    {0x51, 0xA1, 0x76},       // PgDn (keypad 3)
    {0x01, 0x01, NotCaught},  // Esc: Ctrl+Esc reaches the BIOS
};

// The extended code for `scanCode` with the Ctrl and Alt keys as the BIOS
// flags say, or NotCaught. A release (bit 7 set) matches no row.
uint8_t CaughtCode(uint8_t scanCode, uint8_t shiftFlags) {
    const bool alt = shiftFlags & pc::kShiftAlt;
    const bool ctrl = shiftFlags & pc::kShiftCtrl;
    if (alt == ctrl) return NotCaught;  // neither, or Ctrl+Alt: the BIOS's (Ctrl+Alt+Del among them)
    for (const HookRow& row : HookTable) {
        if (row.scanCode == scanCode) return alt ? row.withAlt : row.withCtrl;
    }
    return NotCaught;
}

}  // namespace

void InstallKeyboardHook() {
    PreviousKeyboardHandler = pc::DosGetVector(pc::kKeyboardInterrupt);
    pc::DosSetVector(pc::kKeyboardInterrupt, pc::CodeAddress(KeyboardHook));
}

void RemoveKeyboardHook() { pc::DosSetVector(pc::kKeyboardInterrupt, PreviousKeyboardHandler); }

void KeyboardHook(pc::InterruptFrame& frame) {
    pc::EnableInterrupts();
    const uint8_t flags = pc::PeekByte({pc::kBiosDataSegment, pc::kBdaShiftFlags});
    // The scan code stays in the keyboard: read, not taken.
    const uint8_t scanCode = pc::InPort(pc::kKeyboardDataPort);
    const uint8_t code = CaughtCode(scanCode, flags);
    if (code == NotCaught) {
        pc::CallHandler(PreviousKeyboardHandler, frame);
        return;
    }
    PushExtendedKey(code);
    // The PC/XT keyboard interface wants the keystroke acknowledged: port
    // 61h bit 7 pulsed high; then the end of interrupt to the 8259.
    const uint8_t control = pc::InPort(pc::kSystemControlPort);
    pc::OutPort(pc::kSystemControlPort, static_cast<uint8_t>(control | pc::kKeyboardAcknowledgeBit));
    pc::OutPort(pc::kSystemControlPort, control);
    pc::InterruptsOff off;
    pc::OutPort(pc::kPicCommandPort, pc::kEndOfInterrupt);
}

}  // namespace mv
