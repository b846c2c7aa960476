/*
 * Converts host time to local time, clamps it to the years DOS can hold, then packs the fields
 * into two words.
 */
#include "pc/dos/timestamp.h"

namespace pc {
namespace {

constexpr int kFirstDosYear = 1980;
constexpr int kLastDosYear = kFirstDosYear + 127;  // seven bits of years
constexpr int kTmYearBase = 1900;
constexpr unsigned kHourShift = 11;
constexpr unsigned kMinuteShift = 5;
constexpr unsigned kYearShift = 9;
constexpr unsigned kMonthShift = 5;

DosTimestamp Pack(int year, int month, int day, int hour, int minute, int second) {
    DosTimestamp stamp;
    // Halving drops the odd second: 13:45:31 gives 26624 + 1440 + 15 = 0x6DAF.
    stamp.time = static_cast<uint16_t>((hour << kHourShift) | (minute << kMinuteShift) | (second / 2));
    // The caller must keep the year within 1980 to 2107; 2108 would shift to 65536 and the cast
    // would wrap it to 1980.
    stamp.date = static_cast<uint16_t>(((year - kFirstDosYear) << kYearShift) | (month << kMonthShift) | day);
    return stamp;
}

}  // namespace

DosTimestamp PackDosTimestamp(std::time_t modified) {
    const std::tm* local = std::localtime(&modified);
    // A time that localtime cannot convert gets the same stamp as one before 1980.
    if (local == nullptr) return Pack(kFirstDosYear, 1, 1, 0, 0, 0);
    const int year = local->tm_year + kTmYearBase;
    if (year < kFirstDosYear) return Pack(kFirstDosYear, 1, 1, 0, 0, 0);
    if (year > kLastDosYear) return Pack(kLastDosYear, 12, 31, 23, 59, 58);
    // A leap second (tm_sec 60) is shown as the last even second.
    const int second = local->tm_sec > 59 ? 59 : local->tm_sec;
    // tm_mon counts from 0, DOS months from 1.
    return Pack(year, local->tm_mon + 1, local->tm_mday, local->tm_hour, local->tm_min, second);
}

}  // namespace pc
