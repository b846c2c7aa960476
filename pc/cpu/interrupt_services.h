// Interrupt vectors, handlers and the interrupt flag.
//
// A vector holds a far address. Code that can be pointed at (the BIOS
// handlers, a driver's entry, a program's hook) is registered once and gets
// a stable far address of its own; calling a vector calls the handler found
// at its address, so "chaining to the previous handler" is calling it.
#pragma once

#include <cstdint>

namespace pc {

struct FarAddress {
    uint16_t segment = 0;
    uint16_t offset = 0;
    friend constexpr bool operator==(FarAddress, FarAddress) = default;
};

// The registers an interrupt handler receives and may change. Hardware
// interrupt handlers (08h, 09h) ignore them; the critical-error handler (24h)
// and a mouse driver's user routine read their arguments from them.
struct InterruptFrame {
    uint16_t ax = 0;
    uint16_t bx = 0;
    uint16_t cx = 0;
    uint16_t dx = 0;
    uint16_t si = 0;
    uint16_t di = 0;
    uint16_t bp = 0;
    uint16_t ds = 0;
    uint16_t es = 0;
    bool carry = false;
};

using InterruptHandler = void (*)(InterruptFrame&);

// Interrupt numbers the machine delivers or the program hooks.
inline constexpr uint8_t kTimerInterrupt = 0x08;
inline constexpr uint8_t kKeyboardInterrupt = 0x09;
inline constexpr uint8_t kUserTimerInterrupt = 0x1C;  // called by the BIOS timer handler at every tick
inline constexpr uint8_t kCriticalErrorInterrupt = 0x24;
inline constexpr uint8_t kMouseInterrupt = 0x33;

// The first byte of a handler that only returns (IRET), as found behind
// unused vectors.
inline constexpr uint8_t kIretOpcode = 0xCF;

// The vector of `interrupt` as it lies in the vector table at 0000h:0000h
// (what DOS services 35h and 25h read and write).
FarAddress GetInterruptVector(uint8_t interrupt);
void SetInterruptVector(uint8_t interrupt, FarAddress handler);

// The far address of a program's handler; the same handler always gets the
// same address. Its first code byte is not kIretOpcode.
FarAddress CodeAddress(InterruptHandler handler);

// Calls the handler at `address` (a vector's value), as an interrupt.
// An address with no handler behind it (0000h:0000h, an IRET) does nothing.
void CallHandler(FarAddress address, InterruptFrame& frame);

// CLI and STI. Hardware interrupts that fall due while the flag is clear
// are delivered when it is set again.
void DisableInterrupts();
void EnableInterrupts();
bool InterruptsEnabled();

// PUSHF; CLI ... POPF: interrupts off for a scope, and back on at its end
// only if they were on, so that code run at interrupt time (with the flag
// already clear) and in the foreground can share it.
class InterruptsOff {
public:
    InterruptsOff() : wereEnabled_(InterruptsEnabled()) { DisableInterrupts(); }
    ~InterruptsOff() {
        if (wereEnabled_) EnableInterrupts();
    }
    InterruptsOff(const InterruptsOff&) = delete;
    InterruptsOff& operator=(const InterruptsOff&) = delete;

private:
    bool wereEnabled_ = true;
};

}  // namespace pc
