#include "host/wall_clock.h"

#include <time.h>

#include <cstdint>

namespace host {
namespace {

// Days from 1970-01-01 to a civil date of the proleptic Gregorian calendar
// (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

constexpr int kTmYearBase = 1900;

}  // namespace

TimeOfDay LocalTimeOfDay(std::time_t seconds, long nanoseconds) {
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr) return {};
    TimeOfDay t;
    const auto secondsToday = std::chrono::hours(local.tm_hour) + std::chrono::minutes(local.tm_min) +
                              std::chrono::seconds(local.tm_sec < 60 ? local.tm_sec : 59);  // no leap second
    t.sinceMidnight = secondsToday + std::chrono::nanoseconds(nanoseconds);
    t.day = DaysFromCivil(static_cast<int64_t>(local.tm_year) + kTmYearBase, static_cast<unsigned>(local.tm_mon + 1),
                          static_cast<unsigned>(local.tm_mday));
    return t;
}

TimeOfDay CurrentTimeOfDay() {
    // The machine asks for the time at every poll, many times a second; the
    // local-time conversion (time zone rules and all) is made once per
    // second, the nanoseconds added to it.
    static std::time_t cachedSecond = -1;
    static TimeOfDay cachedStart{};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec != cachedSecond) {
        cachedStart = LocalTimeOfDay(now.tv_sec, 0);
        cachedSecond = now.tv_sec;
    }
    TimeOfDay t = cachedStart;
    t.sinceMidnight += std::chrono::nanoseconds(now.tv_nsec);
    return t;
}

std::chrono::nanoseconds Until(const TimeOfDay& from, const TimeOfDay& to) {
    return std::chrono::hours(24) * (to.day - from.day) + (to.sinceMidnight - from.sinceMidnight);
}

}  // namespace host
