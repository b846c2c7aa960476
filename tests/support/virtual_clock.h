// The scripted host's clock: a time of day that moves only when the script
// lets clock ticks pass, so tick counts are the same on every run.
//
// Tick boundaries are those of the PC's timer interrupt, 1193180 / 65536
// times a second counted from local midnight (IBM PC technical reference);
// the BIOS count ends at 1800B0h ticks, and the next boundary after the
// last of them is midnight.
#pragma once

#include <chrono>
#include <cstdint>

#include "pc/host_interface.h"

namespace mvtest {

class VirtualClock {
public:
    // Every run starts on the same day at 10:00:00.
    static constexpr int64_t kStartDay = 7305;
    static constexpr int64_t kStartSinceMidnight = 10LL * 3600 * 1000000000;
    static constexpr int64_t kNanosecondsPerDay = 86400LL * 1000000000;

    host::TimeOfDay Now() const;
    // Nanoseconds since day 0 at midnight: the clock as one number.
    int64_t Absolute() const { return absolute_; }
    static int64_t AbsoluteOf(const host::TimeOfDay& time);
    // How far the clock has moved since the start.
    int64_t Elapsed() const { return absolute_ - kStartAbsolute; }

    // Ticks since midnight at `absolute`, as the BIOS would have counted
    // them had it run since then (0 to 17FFAFh).
    static uint32_t TickOfDay(int64_t absolute);
    // The first tick boundary strictly after the clock.
    int64_t NextTickBoundary() const;
    // Moves the clock forward (never back).
    void AdvanceTo(int64_t absolute);

private:
    static constexpr int64_t kStartAbsolute = kStartDay * kNanosecondsPerDay + kStartSinceMidnight;
    int64_t absolute_ = kStartAbsolute;
};

}  // namespace mvtest
