// Sound (being filled in).
#include "screen/sound.h"

namespace mv {

uint16_t DelayCount = 3;

void Tone(uint16_t, uint16_t) {}
void ErrorBeep() {}
void WindowChirp(int16_t) {}
void DelayTicks(uint16_t) {}
void CalibrateDelay() {}

}  // namespace mv
