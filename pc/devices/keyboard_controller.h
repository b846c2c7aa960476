// The keyboard and its controller: a key the host reports becomes the
// set-1 scan codes a keyboard sends for it, each latched in port 60h with
// interrupt 09h run once per byte through its vector chain.
//
// For a key struck with modifiers: the modifiers' make codes first (left
// Ctrl 1Dh, left Alt 38h, left Shift 2Ah), the key's make and break codes
// (E0h before each for the grey keys), then the modifiers' breaks in the
// opposite order.
#pragma once

#include <cstdint>

#include "pc/host_interface.h"

namespace pc {

class Machine;

inline constexpr uint8_t kScanPrefixE0 = 0xE0;
inline constexpr uint8_t kScanBreakBit = 0x80;
inline constexpr uint8_t kScanLeftCtrl = 0x1D;
inline constexpr uint8_t kScanLeftAlt = 0x38;
inline constexpr uint8_t kScanLeftShift = 0x2A;
inline constexpr uint8_t kScanRightShift = 0x36;

class KeyboardController {
public:
    explicit KeyboardController(Machine& machine) : machine_(machine) {}

    // Sends the scan codes of a key struck with `modifiers` (host::Modifier bits).
    // Returns false for a key the keyboard does not have.
    bool StrikeKey(host::PcKey key, uint8_t modifiers);
    // Latches one byte and runs interrupt 09h.
    void Send(uint8_t scanCode);

    // Port 60h.
    uint8_t Data() const { return data_; }
    // Port 61h bit 7 written high: the keyboard interface is acknowledged.
    void Acknowledge() { ++acknowledgements_; }
    uint32_t Acknowledgements() const { return acknowledgements_; }

private:
    Machine& machine_;
    uint8_t data_ = 0;
    uint32_t acknowledgements_ = 0;
};

}  // namespace pc
