#include "tests/support/virtual_clock.h"

#include "pc/bios/clock_services.h"

namespace mvtest {
namespace {

// One tick lasts 65536 / 1193180 s = 65536e9 / 1193180 ns; the fraction in
// lowest terms keeps every product of a day's ticks within 64 bits.
constexpr int64_t kTickNumerator = 3276800000000;  // nanoseconds ...
constexpr int64_t kTickDenominator = 59659;        // ... per this many ticks
static_assert(kTickNumerator * 1193180 == 65536LL * 1000000000 * kTickDenominator,
              "the tick period is 65536 / 1193180 seconds");

// The nanosecond after midnight at which tick `tick` falls due.
int64_t BoundaryOfTick(int64_t tick) { return (tick * kTickNumerator + kTickDenominator - 1) / kTickDenominator; }

}  // namespace

host::TimeOfDay VirtualClock::Now() const {
    host::TimeOfDay now;
    now.day = absolute_ / kNanosecondsPerDay;
    now.sinceMidnight = std::chrono::nanoseconds(absolute_ % kNanosecondsPerDay);
    return now;
}

int64_t VirtualClock::AbsoluteOf(const host::TimeOfDay& time) {
    return time.day * kNanosecondsPerDay + static_cast<int64_t>(time.sinceMidnight.count());
}

uint32_t VirtualClock::TickOfDay(int64_t absolute) {
    const int64_t sinceMidnight = absolute % kNanosecondsPerDay;
    const int64_t tick = sinceMidnight * kTickDenominator / kTickNumerator;
    // The BIOS count goes back to 0 at 1800B0h, a little before midnight
    // itself; it stays at its last value until then.
    return static_cast<uint32_t>(tick < pc::kTicksPerDay ? tick : pc::kTicksPerDay - 1);
}

int64_t VirtualClock::NextTickBoundary() const {
    const int64_t midnight = absolute_ - absolute_ % kNanosecondsPerDay;
    const int64_t next = static_cast<int64_t>(TickOfDay(absolute_)) + 1;
    return next < pc::kTicksPerDay ? midnight + BoundaryOfTick(next) : midnight + kNanosecondsPerDay;
}

void VirtualClock::AdvanceTo(int64_t absolute) {
    if (absolute > absolute_) absolute_ = absolute;
}

}  // namespace mvtest
