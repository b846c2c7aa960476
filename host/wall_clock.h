// The host's wall clock as the machine wants it: local time of day, with a
// day number that changes at local midnight.
#pragma once

#include <chrono>
#include <ctime>

#include "pc/host_interface.h"

namespace host {

// The local time of day at `seconds` (since the Unix epoch) plus
// `nanoseconds`, in the time zone of the process (TZ).
TimeOfDay LocalTimeOfDay(std::time_t seconds, long nanoseconds);

// The current local time of day (CLOCK_REALTIME).
TimeOfDay CurrentTimeOfDay();

// How long from `from` until `to`; negative when `to` has passed.
std::chrono::nanoseconds Until(const TimeOfDay& from, const TimeOfDay& to);

}  // namespace host
