// The time-of-day BIOS, interrupt 1Ah service 00h, and the tick rate.
#pragma once

#include <cstdint>

#include "pc/cpu/port_services.h"

namespace pc {

// The timer interrupt runs 1193180 / 65536 times a second (about 18.2).
inline constexpr uint32_t kTicksPerDay = 0x1800B0;    // ticks from midnight to midnight
inline constexpr uint32_t kTimerTickDivisor = 65536;  // channel 0's count for one tick
// One tick, 54925.4 us, in whole microseconds.
inline constexpr uint32_t kTickMicroseconds =
    static_cast<uint32_t>(uint64_t{kTimerTickDivisor} * 1000000 / kTimerInputHz);

// `ticks` as microseconds, rounded up so that they have all passed, as
// much as 32 bits hold at most.
constexpr uint32_t TicksAsMicroseconds(uint32_t ticks) {
    const uint64_t microseconds = (uint64_t{ticks} * kTimerTickDivisor * 1000000 + kTimerInputHz - 1) / kTimerInputHz;
    return microseconds > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(microseconds);
}

struct TickCount {
    uint32_t ticks = 0;           // CX:DX, ticks since local midnight
    bool midnightPassed = false;  // AL non-zero; reading clears the BIOS flag
};

// Service 00h: read the tick count. A read that finds the count unchanged
// since the previous read counts as an idle poll (see pc/machine.h).
TickCount ClockReadTicks();

}  // namespace pc
