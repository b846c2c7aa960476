// The 8259 programmable interrupt controller, as far as the program sees
// it: a hardware interrupt is in service from its delivery until an
// end-of-interrupt command (20h written to port 20h) ends it. The machine
// keeps the in-service bits and counts the commands for tests; it does not
// hold back interrupts whose predecessor was never ended.
#pragma once

#include <cstdint>

namespace pc {

inline constexpr uint8_t kTimerIrq = 0;     // interrupt 08h
inline constexpr uint8_t kKeyboardIrq = 1;  // interrupt 09h

class InterruptController {
public:
    void BeginService(uint8_t irq) { inService_ = static_cast<uint8_t>(inService_ | (1u << irq)); }
    // A command written to port 20h.
    void Command(uint8_t value);

    uint8_t InService() const { return inService_; }
    uint32_t EndOfInterruptCount() const { return endOfInterrupts_; }

private:
    uint8_t inService_ = 0;
    uint32_t endOfInterrupts_ = 0;
};

}  // namespace pc
