// The time-of-day count the BIOS keeps at 0040h:006Ch, its midnight flag at
// 0040h:0070h, and the BIOS's interrupt 08h handler that counts.
#pragma once

#include <cstdint>

#include "pc/bios/clock_services.h"
#include "pc/cpu/interrupt_services.h"

namespace pc {

class Machine;

// The BIOS handler, at the BIOS's interrupt 08h entry point.
void BiosTimerInterrupt(InterruptFrame& frame);

class TimeOfDayClock {
public:
    explicit TimeOfDayClock(Machine& machine) : machine_(machine) {}

    // Interrupt 08h: one tick counted; at kTicksPerDay the count starts
    // again from 0 and the midnight flag is set. Then interrupt 1Ch, then
    // the end of interrupt (IBM PC technical reference, TIMER_INT).
    void OnInterrupt();
    // What `ticks` interrupts 08h do to the count while nothing hooks the
    // timer: the count moves on, through midnight as OnInterrupt goes.
    void Advance(uint32_t ticks);
    // Sets the count outright (start-up, or the host clock jumped).
    void Set(uint32_t ticks, bool midnightPassed);
    // Service 1Ah/00h; reading clears the flag.
    TickCount Read();
    // Whether the last read found the same count as the one before it.
    bool LastReadUnchanged() const { return lastReadUnchanged_; }

private:
    Machine& machine_;
    uint32_t lastReadTicks_ = 0;
    bool haveRead_ = false;
    bool lastReadUnchanged_ = false;
};

}  // namespace pc
