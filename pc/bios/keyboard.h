// The keyboard BIOS's interrupt 09h handler and its state: it reads the
// scan code from port 60h, keeps the shift flags at 0040h:0017h (and the
// keys held at 0018h and 0096h), turns a make code into the keystroke word
// of its table for the shift state, stores it in the type-ahead buffer
// (dropped when the buffer is full, as the BIOS beeps and drops it), takes
// Alt+keypad digits as a character code typed by number, acknowledges the
// keystroke through port 61h bit 7 and ends the interrupt at port 20h.
#pragma once

#include <cstdint>

#include "pc/bios/keyboard_buffer.h"
#include "pc/cpu/interrupt_services.h"
#include "pc/machine_settings.h"

namespace pc {

class Machine;

// Bits of 0040h:0018h and 0040h:0096h (IBM PC AT and PS/2 technical references).
inline constexpr uint8_t kHeldLeftCtrl = 0x01;   // 0018h
inline constexpr uint8_t kHeldLeftAlt = 0x02;    // 0018h
inline constexpr uint8_t kStatus3LastE0 = 0x02;  // 0096h: the last code was E0h
inline constexpr uint8_t kStatus3RightCtrl = 0x04;
inline constexpr uint8_t kStatus3RightAlt = 0x08;
inline constexpr uint8_t kStatus3Keyboard101 = 0x10;

// The BIOS handler, at the BIOS's interrupt 09h entry point.
void BiosKeyboardInterrupt(InterruptFrame& frame);

class KeyboardBios {
public:
    KeyboardBios(Machine& machine, MemoryMap& memory) : machine_(machine), buffer_(memory) {}

    void StartUp(KeyboardBiosKind kind);
    KeyboardBiosKind Kind() const { return kind_; }
    KeyboardBuffer& Buffer() { return buffer_; }

    // Interrupt 09h: one scan code.
    void OnInterrupt();
    // A character the host keyboard cannot strike: stored as (character,
    // scan 0), the word an Alt+keypad entry gives. False when the buffer is full.
    [[nodiscard]] bool StoreCharacter(uint8_t character);

    uint32_t DroppedKeystrokes() const { return dropped_; }

private:
    void TrackModifier(uint8_t make, bool grey, bool released);
    void Store(uint16_t keystroke);
    void EndInterrupt();

    Machine& machine_;
    KeyboardBuffer buffer_;
    KeyboardBiosKind kind_ = KeyboardBiosKind::Enhanced;
    bool lastE0_ = false;
    uint32_t dropped_ = 0;
};

}  // namespace pc
