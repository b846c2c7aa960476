// The screen saver: after SaverDelay x 1024 clock ticks without a key, a
// small moving box replaces the screen until a key is pressed.
#pragma once

#include <cstdint>

namespace mv {

extern uint16_t SaverSuppressed;

// Called by KeyWaiting while the program waits for a key.
void ScreenSaverCheck();

}  // namespace mv
