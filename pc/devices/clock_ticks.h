// Host time of day as PC timer ticks: the 8253's channel 0 divides 1193180
// Hz by 65536, so the timer interrupt comes about 18.2 times a second, and
// the BIOS counts those ticks from local midnight (IBM PC technical
// reference). Midnight itself is a tick boundary.
#pragma once

#include <cstdint>

#include "pc/host_interface.h"

namespace pc {

// Ticks since midnight at `sinceMidnight`, 0 to kTicksPerDay - 1.
uint32_t TickOfDay(std::chrono::nanoseconds sinceMidnight);
// Ticks since midnight of day 0: one number for comparing times.
int64_t AbsoluteTick(const host::TimeOfDay& time);
// The first tick boundary strictly after `time`.
host::TimeOfDay NextTickBoundary(const host::TimeOfDay& time);
// The moment tick `absoluteTick` (as AbsoluteTick counts) begins.
host::TimeOfDay TickBoundary(int64_t absoluteTick);
// `duration` after `time`, on the next day or later when it passes midnight.
host::TimeOfDay Later(const host::TimeOfDay& time, std::chrono::nanoseconds duration);
// Whether `left` comes before `right`.
bool Earlier(const host::TimeOfDay& left, const host::TimeOfDay& right);

}  // namespace pc
