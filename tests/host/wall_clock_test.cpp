// Local time of day and its day number.
#include "host/wall_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace hosttest {
namespace {

using namespace std::chrono_literals;

// Runs with TZ set, and puts the previous value back.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        // The old value is copied into a string before setenv, which may overwrite the storage
        // getenv points to.
        if (const char* old = std::getenv("TZ")) saved_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    // Empty when TZ was not set at all, which differs from set to an empty string, so the
    // destructor unsets it then.
    std::optional<std::string> saved_;
};

constexpr std::time_t kDay = 86400;

TEST(WallClock, TimeOfDayAndTheDayThatChangesAtMidnight) {
    TimeZone utc("UTC");
    const host::TimeOfDay morning = host::LocalTimeOfDay(3 * kDay + 3600 + 5, 7);
    EXPECT_EQ(morning.day, 3);
    EXPECT_EQ(morning.sinceMidnight, 1h + 5s + 7ns);
    // 4 * 86400 - 1 = 345599 s is day 3 with 86399 s gone; the nanoseconds fill up that last
    // second.
    const host::TimeOfDay lastSecond = host::LocalTimeOfDay(4 * kDay - 1, 999999999);
    EXPECT_EQ(lastSecond.day, 3);
    EXPECT_EQ(lastSecond.sinceMidnight, 24h - 1ns);
    const host::TimeOfDay midnight = host::LocalTimeOfDay(4 * kDay, 0);
    EXPECT_EQ(midnight.day, 4);
    EXPECT_EQ(midnight.sinceMidnight, 0ns);
    // The difference is signed and counts the day: 24h from day 3 to 4, less 24h - 1ns.
    EXPECT_EQ(host::Until(lastSecond, midnight), 1ns);
    EXPECT_EQ(host::Until(midnight, lastSecond), -1ns);
}

TEST(WallClock, TheLocalZoneDecidesTheDay) {
    // POSIX TZ offsets are added to local time to get UTC, so east is negative.
    TimeZone east("UTC-02");                                             // two hours east of Greenwich
    // 342000 s plus two hours is 349200 s, an hour into day 4, though UTC is still in day 3.
    const host::TimeOfDay t = host::LocalTimeOfDay(4 * kDay - 3600, 0);  // 23:00 UTC
    EXPECT_EQ(t.day, 4);
    EXPECT_EQ(t.sinceMidnight, 1h);
}

}  // namespace
}  // namespace hosttest
