/*
 * Decodes each access to the modelled address space. An address is first cut to 20 bits, then
 * tried against low memory and the text window; reads that match neither go to the interrupt table
 * for a code byte. The word, double-word and bit helpers are all built on the byte `Read` and
 * `Write`, so they follow the same decoding.
 */
#include "pc/cpu/memory.h"

#include "pc/machine.h"

namespace pc {

uint8_t MemoryMap::Read(uint32_t linear) const {
    // Addresses wrap at 1 MiB: 100000h reads the byte at 0.
    linear &= kAddressMask;
    if (linear < kLowMemoryBytes) return low_[linear];
    const uint32_t textBase = uint32_t{textSegment_} << 4;
    if (linear >= textBase && linear - textBase < kTextVideoBytes) return text_[linear - textBase];
    return machine_.Interrupts().CodeByte(linear).value_or(kOpenBus);
}

void MemoryMap::Write(uint32_t linear, uint8_t value) {
    linear &= kAddressMask;
    if (linear < kLowMemoryBytes) {
        low_[linear] = value;
        return;
    }
    const uint32_t textBase = uint32_t{textSegment_} << 4;
    if (linear >= textBase && linear - textBase < kTextVideoBytes) text_[linear - textBase] = value;
    // Code and ROM ignore writes, as does the open bus.
}

uint16_t MemoryMap::ReadWord(uint32_t linear) const {
    // Low byte first. Each byte is decoded separately, so a word at FFFFFh takes its high byte
    // from address 0.
    return static_cast<uint16_t>(Read(linear) | (Read(linear + 1) << 8));
}

void MemoryMap::WriteWord(uint32_t linear, uint16_t value) {
    Write(linear, static_cast<uint8_t>(value));
    Write(linear + 1, static_cast<uint8_t>(value >> 8));
}

uint32_t MemoryMap::BdaDword(uint16_t offset) const {
    return BdaWord(offset) | (uint32_t{BdaWord(static_cast<uint16_t>(offset + 2))} << 16);
}

void MemoryMap::SetBdaDword(uint16_t offset, uint32_t value) {
    SetBdaWord(offset, static_cast<uint16_t>(value));
    SetBdaWord(static_cast<uint16_t>(offset + 2), static_cast<uint16_t>(value >> 16));
}

void MemoryMap::SetBdaBits(uint16_t offset, uint8_t bits, bool on) {
    const uint8_t old = Bda(offset);
    // Bits outside the mask keep their value: clearing 02h in 03h leaves 01h.
    SetBda(offset, static_cast<uint8_t>(on ? (old | bits) : (old & ~bits)));
}

}  // namespace pc
