// The screen saver: after SaverDelay x 1024 clock ticks without a key, a
// small moving box replaces the screen until a key is pressed.
#pragma once

#include <cstdint>

namespace mv {

// SaverDelay counts in units of this many clock ticks (about 56 seconds).
inline constexpr uint32_t SaverTicksPerUnit = 1024;

// A new period without a key starts now: LastKeyTicks becomes the BIOS tick
// count and SaverDeadline lies SaverDelay units after it.
void RestartSaverPeriod();

// Called by KeyWaiting while the program waits for a key.
void ScreenSaverCheck();

}  // namespace mv
