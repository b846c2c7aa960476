/*
 * Connects far addresses to C++ functions. The vectors themselves are plain words in modelled
 * memory, so a program can change them by writing there, while the registry in `code_` says which
 * handler and first byte lie behind an address. An interrupt therefore takes two steps: `Vector`
 * fetches the address, then `Call` looks it up and runs what it finds. Entries are added or
 * replaced but not removed, which keeps handed-out addresses valid.
 */
#include "pc/cpu/interrupt_table.h"

#include <cstdio>
#include <cstdlib>

#include "pc/cpu/memory.h"
#include "pc/machine.h"

namespace pc {

namespace {
constexpr uint32_t kBytesPerVector = 4;
}

void InterruptTable::Reset() {
    for (int interrupt = 0; interrupt < 256; ++interrupt) SetVector(static_cast<uint8_t>(interrupt), kBiosIret);
}

FarAddress InterruptTable::Vector(uint8_t interrupt) const {
    // Interrupt 1Ch has its offset word at 70h and its segment word at 72h.
    const uint32_t at = uint32_t{interrupt} * kBytesPerVector;
    const MemoryMap& memory = machine_.Memory();
    return FarAddress{memory.ReadWord(at + 2), memory.ReadWord(at)};
}

void InterruptTable::SetVector(uint8_t interrupt, FarAddress address) {
    const uint32_t at = uint32_t{interrupt} * kBytesPerVector;
    MemoryMap& memory = machine_.Memory();
    memory.WriteWord(at, address.offset);
    memory.WriteWord(at + 2, address.segment);
}

void InterruptTable::Add(const CodeEntry& entry) {
    if (codeCount_ == code_.size()) {
        // A fixed table, sized far beyond what a program registers; running
        // out is a fault in the program, not something to paper over.
        std::fprintf(stderr, "machine: more than %zu handlers registered\n", code_.size());
        std::abort();
    }
    code_[codeCount_++] = entry;
}

void InterruptTable::Place(FarAddress address, InterruptHandler handler, uint8_t firstByte) {
    for (std::size_t i = 0; i < codeCount_; ++i) {
        // Comparing linear addresses lets different segment:offset pairs meet: F000h:FF53h and
        // FFF5h:0003h are both FFF53h. Placing code at an occupied address replaces that entry
        // instead of adding a second one the searches would never reach.
        if (LinearAddress(code_[i].address) == LinearAddress(address)) {
            code_[i].handler = handler;
            code_[i].firstByte = firstByte;
            return;
        }
    }
    Add(CodeEntry{address, handler, firstByte, false});
}

FarAddress InterruptTable::Register(InterruptHandler handler) {
    for (std::size_t i = 0; i < codeCount_; ++i) {
        // Only program entries count here, so a function also placed as BIOS or driver code still
        // gets an address of its own in the program's segment.
        if (code_[i].program && code_[i].handler == handler) return code_[i].address;
    }
    // The third handler registered gets 1000h:0120h.
    const FarAddress address{kProgramCodeSegment,
                             static_cast<uint16_t>(kFirstHandlerOffset + programHandlers_ * kHandlerSpacing)};
    ++programHandlers_;
    Add(CodeEntry{address, handler, kProgramHandlerFirstByte, true});
    return address;
}

const InterruptTable::CodeEntry* InterruptTable::Find(FarAddress address) const {
    const uint32_t linear = LinearAddress(address);
    for (std::size_t i = 0; i < codeCount_; ++i) {
        if (LinearAddress(code_[i].address) == linear) return &code_[i];
    }
    return nullptr;
}

void InterruptTable::Call(FarAddress address, InterruptFrame& frame) const {
    const CodeEntry* entry = Find(address);
    // Both an unregistered address and an entry placed with a null handler leave the frame as it
    // was.
    if (entry != nullptr && entry->handler != nullptr) entry->handler(frame);
}

std::optional<uint8_t> InterruptTable::CodeByte(uint32_t linear) const {
    for (std::size_t i = 0; i < codeCount_; ++i) {
        if (LinearAddress(code_[i].address) == linear) return code_[i].firstByte;
    }
    return std::nullopt;
}

}  // namespace pc
