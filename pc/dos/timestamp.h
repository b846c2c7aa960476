// File dates and times as DOS keeps them in a directory entry: the local
// time packed into two words, seconds in steps of two, years from 1980.
#pragma once

#include <cstdint>
#include <ctime>

namespace pc {

struct DosTimestamp {
    uint16_t time = 0;  // bits 15-11 hours, 10-5 minutes, 4-0 seconds / 2
    uint16_t date = 0;  // bits 15-9 years since 1980, 8-5 month, 4-0 day
};

// The host's modification time in local time. A time before 1980 is given
// as the first moment DOS can show (1 January 1980, 00:00:00), one after
// 2107 as the last (31 December 2107, 23:59:58).
DosTimestamp PackDosTimestamp(std::time_t modified);

}  // namespace pc
