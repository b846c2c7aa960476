/*
 * Keeps the speaker's state from port writes. A control word chooses which bytes of the count port
 * 42h moves, and the system control byte then gates the sound. Reads and writes of the count share
 * one low/high toggle, so a two-byte access should be completed before the other kind begins.
 */
#include "pc/devices/speaker.h"

#include "pc/cpu/port_services.h"
#include "pc/devices/keyboard_controller.h"

namespace pc {

namespace {
// Control word fields (Intel 8253 data sheet): bits 7-6 the channel,
// bits 5-4 the access (00 latch, 01 low, 10 high, 11 low then high).
constexpr uint8_t kChannelShift = 6;
constexpr uint8_t kChannel2 = 2;
constexpr uint8_t kAccessShift = 4;
constexpr uint8_t kAccessMask = 0x03;
constexpr uint8_t kAccessLatch = 0;
constexpr uint8_t kAccessLow = 1;
constexpr uint8_t kAccessHigh = 2;
}  // namespace

void Speaker::WriteControl(uint8_t value) {
    if ((value >> kChannelShift) != kChannel2) return;  // channels 0 and 1 are not the program's to change
    const uint8_t access = (value >> kAccessShift) & kAccessMask;
    // Returning here also keeps the low/high toggle, so a latch between two bytes does not disturb
    // their order.
    if (access == kAccessLatch) return;  // a counter latch command leaves the mode alone
    state_.control = value;
    access_ = access == kAccessLow ? Access::LowOnly : access == kAccessHigh ? Access::HighOnly : Access::LowThenHigh;
    highByteNext_ = false;
}

// After control word B6h (access 3), writing A9h then 04h makes the divisor 04A9h; in a
// single-byte mode the other half keeps its value.
void Speaker::WriteChannel2(uint8_t value) {
    const bool high = access_ == Access::HighOnly || (access_ == Access::LowThenHigh && highByteNext_);
    if (high) {
        state_.divisor = static_cast<uint16_t>((state_.divisor & 0x00FF) | (value << 8));
    } else {
        state_.divisor = static_cast<uint16_t>((state_.divisor & 0xFF00) | value);
    }
    if (access_ == Access::LowThenHigh) highByteNext_ = !highByteNext_;
}

uint8_t Speaker::ReadChannel2() {
    const bool high = access_ == Access::HighOnly || (access_ == Access::LowThenHigh && highByteNext_);
    if (access_ == Access::LowThenHigh) highByteNext_ = !highByteNext_;
    return static_cast<uint8_t>(high ? state_.divisor >> 8 : state_.divisor);
}

void Speaker::WriteSystemControl(uint8_t value) {
    const bool wasSounding = Sounding();
    // Only a rise of the bit acknowledges, so this must compare with the old byte before it is
    // replaced.
    if ((value & kKeyboardAcknowledgeBit) && !(systemControl_ & kKeyboardAcknowledgeBit)) keyboard_.Acknowledge();
    systemControl_ = value;
    state_.gate = value & kSpeakerGateBit;
    state_.data = value & kSpeakerDataBit;
    if (Sounding() && !wasSounding) ++state_.switchedOn;
}

}  // namespace pc
