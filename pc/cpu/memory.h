// The modelled address space: the interrupt vector table and the BIOS data
// area (the first 500h bytes), 32 KiB of text video memory where the adapter
// has it, and the first byte of the code behind registered addresses (asked
// of the interrupt table). Every other address reads FFh, as an open bus
// does, and ignores writes. Nothing outside the arrays is ever touched,
// whatever address a program passes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/cpu/interrupt_services.h"
#include "pc/cpu/memory_services.h"

namespace pc {

class Machine;

inline constexpr uint32_t kAddressMask = 0xFFFFF;  // 20 address lines
inline constexpr uint32_t kVectorTableBytes = 0x400;
inline constexpr uint32_t kBiosDataBase = 0x400;  // 0040h:0000h
inline constexpr uint32_t kBiosDataBytes = 0x100;
inline constexpr uint32_t kLowMemoryBytes = kBiosDataBase + kBiosDataBytes;
inline constexpr uint8_t kOpenBus = 0xFF;

constexpr uint32_t LinearAddress(FarAddress address) {
    return ((uint32_t{address.segment} << 4) + address.offset) & kAddressMask;
}

class MemoryMap {
public:
    explicit MemoryMap(Machine& machine) : machine_(machine) {}

    // Where text video memory lies: B800h or B000h.
    void SetTextSegment(uint16_t segment) { textSegment_ = segment; }
    uint16_t TextSegment() const { return textSegment_; }
    uint8_t* Text() { return text_.data(); }
    const uint8_t* Text() const { return text_.data(); }

    uint8_t Read(uint32_t linear) const;
    void Write(uint32_t linear, uint8_t value);
    uint16_t ReadWord(uint32_t linear) const;
    void WriteWord(uint32_t linear, uint16_t value);

    // The BIOS data area by offset in segment 0040h.
    uint8_t Bda(uint16_t offset) const { return Read(kBiosDataBase + offset); }
    uint16_t BdaWord(uint16_t offset) const { return ReadWord(kBiosDataBase + offset); }
    uint32_t BdaDword(uint16_t offset) const;
    void SetBda(uint16_t offset, uint8_t value) { Write(kBiosDataBase + offset, value); }
    void SetBdaWord(uint16_t offset, uint16_t value) { WriteWord(kBiosDataBase + offset, value); }
    void SetBdaDword(uint16_t offset, uint32_t value);
    void SetBdaBits(uint16_t offset, uint8_t bits, bool on);

private:
    Machine& machine_;
    uint16_t textSegment_ = kColourTextSegment;
    std::array<uint8_t, kLowMemoryBytes> low_{};
    std::array<uint8_t, kTextVideoBytes> text_{};
};

}  // namespace pc
