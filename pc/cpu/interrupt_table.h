// The interrupt vector table, the registry of code that vectors can point
// at, and the CPU's interrupt flag.
//
// The 256 vectors lie as real far addresses (offset word, then segment word)
// in modelled memory at 0000h:0000h. Code is registered once and keeps its
// address: the BIOS's own handlers at their F000h entry points, a driver at
// its own segment, a program's handlers one after another in the program's
// code segment. Reading the first byte at a registered address gives that
// code's first byte, never CFh (IRET) except for the BIOS's IRET itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "pc/cpu/interrupt_services.h"

namespace pc {

class Machine;

// Entry points of the IBM PC BIOS, kept by compatible BIOSes (IBM PC
// technical reference, BIOS listing).
inline constexpr uint16_t kBiosSegment = 0xF000;
inline constexpr FarAddress kBiosIret{kBiosSegment, 0xFF53};             // DUMMY_RETURN: IRET
inline constexpr FarAddress kBiosTimerEntry{kBiosSegment, 0xFEA5};       // TIMER_INT
inline constexpr FarAddress kBiosKeyboardEntry{kBiosSegment, 0xE987};    // KB_INT
inline constexpr FarAddress kBiosVideoEntry{kBiosSegment, 0xF065};       // VIDEO_IO
inline constexpr FarAddress kBiosKeyboardIoEntry{kBiosSegment, 0xE82E};  // KEYBOARD_IO
inline constexpr FarAddress kBiosTimeOfDayEntry{kBiosSegment, 0xFE6E};   // TIME_OF_DAY
inline constexpr uint8_t kStiOpcode = 0xFB;  // the BIOS handlers begin by enabling interrupts

// A program's handlers: this machine loads the program's code at this
// segment and gives its handlers addresses 10h apart.
inline constexpr uint16_t kProgramCodeSegment = 0x1000;
inline constexpr uint16_t kFirstHandlerOffset = 0x0100;
inline constexpr uint16_t kHandlerSpacing = 0x10;
inline constexpr uint8_t kProgramHandlerFirstByte = 0x50;  // PUSH AX

inline constexpr std::size_t kMaxRegisteredCode = 64;

class InterruptTable {
public:
    explicit InterruptTable(Machine& machine) : machine_(machine) {}

    // Points every vector at the BIOS IRET.
    void Reset();

    FarAddress Vector(uint8_t interrupt) const;
    void SetVector(uint8_t interrupt, FarAddress address);

    // Code at a fixed address (the BIOS, a driver). `handler` may be null for
    // an entry point whose services are called as functions.
    void Place(FarAddress address, InterruptHandler handler, uint8_t firstByte);
    // A program's handler: the same address for the same handler.
    FarAddress Register(InterruptHandler handler);

    // Runs the code at `address`, if any.
    void Call(FarAddress address, InterruptFrame& frame) const;
    // The first byte of registered code at `linear`, if there is code there.
    [[nodiscard]] std::optional<uint8_t> CodeByte(uint32_t linear) const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

private:
    struct CodeEntry {
        FarAddress address{};
        InterruptHandler handler = nullptr;
        uint8_t firstByte = kIretOpcode;
        bool program = false;
    };
    const CodeEntry* Find(FarAddress address) const;
    void Add(const CodeEntry& entry);

    Machine& machine_;
    std::array<CodeEntry, kMaxRegisteredCode> code_{};
    std::size_t codeCount_ = 0;
    uint16_t programHandlers_ = 0;
    bool enabled_ = true;
};

}  // namespace pc
