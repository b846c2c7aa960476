// The AT BIOS's wait, interrupt 15h service 86h: CX:DX microseconds pass
// before it returns, interrupts serviced meanwhile (IBM PC AT technical
// reference, BIOS listing: WAIT, which counts the real-time clock's
// periodic interrupt). A program that must look at something again later
// waits so instead of polling in a loop.
#pragma once

#include <cstdint>

namespace pc {

// Service 86h: waits `microseconds` (CX:DX) on the current machine.
void BiosWait(uint32_t microseconds);

}  // namespace pc
