#include "pc/devices/clock_ticks.h"

#include "pc/bios/clock_services.h"
#include "pc/cpu/port_services.h"

namespace pc {

namespace {
constexpr int64_t kNanosecondsPerSecond = 1000000000;
constexpr int64_t kTimerDivisor = kTimerTickDivisor;
constexpr int64_t kTimerHz = kTimerInputHz;
}  // namespace

// Split in whole seconds and the rest so that no product leaves 64 bits.
uint32_t TickOfDay(std::chrono::nanoseconds sinceMidnight) {
    const int64_t ns = sinceMidnight.count();
    if (ns <= 0) return 0;
    const int64_t seconds = ns / kNanosecondsPerSecond;
    const int64_t rest = ns % kNanosecondsPerSecond;
    const int64_t timerCycles = seconds * kTimerHz + rest * kTimerHz / kNanosecondsPerSecond;
    const int64_t ticks = timerCycles / kTimerDivisor;
    return static_cast<uint32_t>(ticks < kTicksPerDay ? ticks : kTicksPerDay - 1);
}

int64_t AbsoluteTick(const host::TimeOfDay& time) {
    return time.day * int64_t{kTicksPerDay} + TickOfDay(time.sinceMidnight);
}

host::TimeOfDay NextTickBoundary(const host::TimeOfDay& time) {
    const int64_t next = int64_t{TickOfDay(time.sinceMidnight)} + 1;
    if (next >= kTicksPerDay) return host::TimeOfDay{std::chrono::nanoseconds{0}, time.day + 1};
    // The boundary of tick n lies at n * 65536 / 1193180 seconds, rounded up
    // to the next nanosecond.
    const int64_t timerCycles = next * kTimerDivisor;
    const int64_t seconds = timerCycles / kTimerHz;
    const int64_t rest = timerCycles % kTimerHz;
    const int64_t ns = seconds * kNanosecondsPerSecond + (rest * kNanosecondsPerSecond + kTimerHz - 1) / kTimerHz;
    return host::TimeOfDay{std::chrono::nanoseconds{ns}, time.day};
}

}  // namespace pc
