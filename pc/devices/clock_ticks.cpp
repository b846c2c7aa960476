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

host::TimeOfDay NextTickBoundary(const host::TimeOfDay& time) { return TickBoundary(AbsoluteTick(time) + 1); }

host::TimeOfDay TickBoundary(int64_t absoluteTick) {
    const int64_t day = absoluteTick >= 0 ? absoluteTick / kTicksPerDay : (absoluteTick + 1) / kTicksPerDay - 1;
    const int64_t tick = absoluteTick - day * kTicksPerDay;
    // The boundary of tick n lies at n * 65536 / 1193180 seconds, rounded up
    // to the next nanosecond.
    const int64_t timerCycles = tick * kTimerDivisor;
    const int64_t seconds = timerCycles / kTimerHz;
    const int64_t rest = timerCycles % kTimerHz;
    const int64_t ns = seconds * kNanosecondsPerSecond + (rest * kNanosecondsPerSecond + kTimerHz - 1) / kTimerHz;
    return host::TimeOfDay{std::chrono::nanoseconds{ns}, day};
}

host::TimeOfDay Later(const host::TimeOfDay& time, std::chrono::nanoseconds duration) {
    constexpr std::chrono::nanoseconds kDay = std::chrono::hours(24);
    host::TimeOfDay later = time;
    later.sinceMidnight += duration;
    later.day += later.sinceMidnight / kDay;
    later.sinceMidnight %= kDay;
    return later;
}

bool Earlier(const host::TimeOfDay& left, const host::TimeOfDay& right) {
    return left.day != right.day ? left.day < right.day : left.sinceMidnight < right.sinceMidnight;
}

}  // namespace pc
