#include "pc/bios/keyboard.h"

#include "pc/bios/keyboard_services.h"
#include "pc/cpu/memory.h"
#include "pc/cpu/port_services.h"
#include "pc/devices/keyboard_controller.h"
#include "pc/devices/keyboard_table.h"
#include "pc/machine.h"

namespace pc {

namespace {
constexpr uint8_t kScanPrefixE1 = 0xE1;  // Pause's prefix
}

void BiosKeyboardInterrupt(InterruptFrame& /*frame*/) { Machine::Current().KeyboardBiosState().OnInterrupt(); }

void KeyboardBios::StartUp(KeyboardBiosKind kind) {
    kind_ = kind;
    lastE0_ = false;
    buffer_.Reset();
    MemoryMap& memory = machine_.Memory();
    memory.SetBda(kBdaShiftFlags, 0);
    memory.SetBda(kBdaShiftFlags2, 0);
    memory.SetBda(kBdaAltKeypad, 0);
    // Only the enhanced BIOS knows the 101-key keyboard and its status byte.
    memory.SetBda(kBdaKeyboardStatus3, kind == KeyboardBiosKind::Enhanced ? kStatus3Keyboard101 : 0);
}

void KeyboardBios::Store(uint16_t keystroke) {
    if (!buffer_.Put(keystroke)) ++dropped_;
}

bool KeyboardBios::StoreCharacter(uint8_t character) {
    if (character == 0) return true;  // code 0 typed by number stores nothing
    if (buffer_.Full()) return false;
    Store(character);
    return true;
}

void KeyboardBios::EndInterrupt() {
    // Acknowledge as the PC/XT keyboard interface wants it: port 61h bit 7
    // pulsed high, then the end of interrupt to the 8259.
    const uint8_t control = machine_.PortIn(kSystemControlPort);
    machine_.PortOut(kSystemControlPort, static_cast<uint8_t>(control | kKeyboardAcknowledgeBit));
    machine_.PortOut(kSystemControlPort, control);
    machine_.PortOut(kPicCommandPort, kEndOfInterrupt);
}

void KeyboardBios::TrackModifier(uint8_t make, bool grey, bool released) {
    MemoryMap& memory = machine_.Memory();
    const bool enhanced = kind_ == KeyboardBiosKind::Enhanced;
    switch (make) {
        case kScanLeftShift:
        case kScanRightShift:
            // E0h 2Ah and E0h 36h are the keyboard's fake shifts around the
            // grey keys; the BIOS ignores them.
            if (!grey) memory.SetBdaBits(kBdaShiftFlags, make == kScanLeftShift ? kShiftLeft : kShiftRight, !released);
            return;
        case kScanLeftCtrl:
        case kScanLeftAlt: {
            const bool ctrl = make == kScanLeftCtrl;
            if (enhanced) {
                if (grey) {
                    memory.SetBdaBits(kBdaKeyboardStatus3, ctrl ? kStatus3RightCtrl : kStatus3RightAlt, !released);
                } else {
                    memory.SetBdaBits(kBdaShiftFlags2, ctrl ? kHeldLeftCtrl : kHeldLeftAlt, !released);
                }
                const bool left = memory.Bda(kBdaShiftFlags2) & (ctrl ? kHeldLeftCtrl : kHeldLeftAlt);
                const bool right = memory.Bda(kBdaKeyboardStatus3) & (ctrl ? kStatus3RightCtrl : kStatus3RightAlt);
                memory.SetBdaBits(kBdaShiftFlags, ctrl ? kShiftCtrl : kShiftAlt, left || right);
            } else {
                memory.SetBdaBits(kBdaShiftFlags, ctrl ? kShiftCtrl : kShiftAlt, !released);
            }
            // Alt let go ends a number typed on the keypad: its low byte is
            // the character (nothing for 0).
            if (!ctrl && released && !(memory.Bda(kBdaShiftFlags) & kShiftAlt)) {
                const uint8_t typed = memory.Bda(kBdaAltKeypad);
                memory.SetBda(kBdaAltKeypad, 0);
                if (typed != 0) Store(typed);
            }
            return;
        }
        default:
            return;
    }
}

void KeyboardBios::OnInterrupt() {
    MemoryMap& memory = machine_.Memory();
    const uint8_t code = machine_.PortIn(kKeyboardDataPort);
    const bool enhanced = kind_ == KeyboardBiosKind::Enhanced;
    if (code == kScanPrefixE0 || code == kScanPrefixE1) {
        lastE0_ = code == kScanPrefixE0;
        if (enhanced) memory.SetBdaBits(kBdaKeyboardStatus3, kStatus3LastE0, lastE0_);
        EndInterrupt();
        return;
    }
    const bool grey = lastE0_;
    lastE0_ = false;
    if (enhanced) memory.SetBdaBits(kBdaKeyboardStatus3, kStatus3LastE0, false);

    const bool released = code & kScanBreakBit;
    const uint8_t make = code & static_cast<uint8_t>(~kScanBreakBit);
    TrackModifier(make, grey, released);
    const KeyRow* row = released ? nullptr : KeyRowForMake(make, grey);
    if (row != nullptr) {
        const uint8_t flags = memory.Bda(kBdaShiftFlags);
        // The BIOS looks at Alt first, then Ctrl, then Shift.
        KeyColumn column = KeyColumn::Normal;
        if (flags & kShiftAlt) {
            column = KeyColumn::Alt;
        } else if (flags & kShiftCtrl) {
            column = KeyColumn::Ctrl;
        } else if (flags & (kShiftLeft | kShiftRight)) {
            column = KeyColumn::Shift;
        }
        if (column == KeyColumn::Alt && row->keypadDigit >= 0) {
            // A digit of a character code typed with Alt held.
            const unsigned typed = memory.Bda(kBdaAltKeypad) * 10u + static_cast<unsigned>(row->keypadDigit);
            memory.SetBda(kBdaAltKeypad, static_cast<uint8_t>(typed));
        } else {
            const auto& words = enhanced ? row->enhanced : row->standard;
            const uint16_t keystroke = words[static_cast<std::size_t>(column)];
            if (keystroke != kNoKeystroke) Store(keystroke);
        }
    }
    EndInterrupt();
}

}  // namespace pc
