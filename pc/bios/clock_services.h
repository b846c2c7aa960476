// The time-of-day BIOS, interrupt 1Ah service 00h, and the tick rate.
#pragma once

#include <cstdint>

namespace pc {

// The timer interrupt runs 1193180 / 65536 times a second (about 18.2).
inline constexpr uint32_t kTicksPerDay = 0x1800B0;  // ticks from midnight to midnight

struct TickCount {
    uint32_t ticks = 0;           // CX:DX, ticks since local midnight
    bool midnightPassed = false;  // AL non-zero; reading clears the BIOS flag
};

// Service 00h: read the tick count. A read that finds the count unchanged
// since the previous read counts as an idle poll (see pc/machine.h).
TickCount ClockReadTicks();

}  // namespace pc
