/*
 * Keeps a register file behind an index and data port pair, and answers the colour adapters'
 * status port from a count of its own reads. Configure picks the adapter and its ports and clears
 * the state, and the port methods depend on that choice. A port access first selects a register
 * through Out and then reaches it through In or Out, while RegisterPair and SetRegisterPair go
 * straight to the registers and skip the readability rules.
 */
#include "pc/devices/crt_controller.h"

namespace pc {

namespace {
constexpr uint8_t kUnreadable = 0xFF;  // as an open bus reads
constexpr uint32_t kStatusReadsPerFrame = kStatusReadsPerScanLine * kStatusScanLinesPerFrame;
// The last 2 of 32 lines are vertical retrace, so it starts at read (32 - 2) * 4 = 120 of the 128
// in a frame.
constexpr uint32_t kVerticalRetraceStart =
    (kStatusScanLinesPerFrame - kStatusVerticalRetraceLines) * kStatusReadsPerScanLine;
}  // namespace

void CrtController::Configure(AdapterKind adapter) {
    adapter_ = adapter;
    indexPort_ = adapter == AdapterKind::Monochrome ? kCrtcMonoIndexPort : kCrtcColourIndexPort;
    index_ = 0;
    registers_.fill(0);
    statusReads_ = 0;
}

bool CrtController::Handles(uint16_t port) const {
    if (port == indexPort_ || port == indexPort_ + 1) return true;
    // Only the colour adapters have the input status register at 3DAh.
    return port == kColourStatusPort && adapter_ != AdapterKind::Monochrome;
}

bool CrtController::Readable(uint8_t index) const {
    switch (adapter_) {
        case AdapterKind::Vga:
        case AdapterKind::Mcga:
            return true;
        case AdapterKind::Ega:
            // The EGA's registers are write-only but for the start address
            // and cursor location (IBM EGA technical reference).
            return index >= kCrtcStartAddressHigh && index <= kCrtcCursorLocationLow;
        case AdapterKind::Cga:
        case AdapterKind::Monochrome:
            // The 6845 reads back only the cursor location (and the light pen).
            return index == kCrtcCursorLocationHigh || index == kCrtcCursorLocationLow;
    }
    return false;
}

uint8_t CrtController::In(uint16_t port) {
    if (port == kColourStatusPort && Handles(port)) return ReadStatus();
    if (port == indexPort_) return adapter_ == AdapterKind::Vga ? index_ : kUnreadable;
    if (port == indexPort_ + 1) return Readable(index_) ? registers_[index_] : kUnreadable;
    return kUnreadable;
}

void CrtController::Out(uint16_t port, uint8_t value) {
    if (port == indexPort_) {
        // The mask keeps index_ within 0 to 31, so the data port cannot reach past registers_: 2Ah
        // selects register 0Ah.
        index_ = value & kCrtcIndexMask;
    } else if (port == indexPort_ + 1) {
        registers_[index_] = value;
    }
}

uint16_t CrtController::RegisterPair(uint8_t highIndex) const {
    return static_cast<uint16_t>((Register(highIndex) << 8) | Register(static_cast<uint8_t>(highIndex + 1)));
}

void CrtController::SetRegisterPair(uint8_t highIndex, uint16_t value) {
    SetRegister(highIndex, static_cast<uint8_t>(value >> 8));
    SetRegister(static_cast<uint8_t>(highIndex + 1), static_cast<uint8_t>(value));
}

uint8_t CrtController::ReadStatus() {
    const uint32_t position = statusReads_ % kStatusReadsPerFrame;
    ++statusReads_;
    if (position >= kVerticalRetraceStart) return kStatusRetraceBit | kStatusVerticalRetraceBit;
    // Only the fourth read of a line is in retrace: position 7 gives 7 % 4 = 3, position 8 gives
    // 0.
    const bool horizontalRetrace = position % kStatusReadsPerScanLine == kStatusReadsPerScanLine - 1;
    return horizontalRetrace ? kStatusRetraceBit : 0;
}

}  // namespace pc
