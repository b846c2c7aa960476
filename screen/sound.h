// The program's sounds on the PC speaker, through channel 2 of the interval
// timer and the speaker gate bits of port 61h, governed by the SoundEffects
// choice (0 silent, 1 tones only, 2 tones and window chirps). The start-up
// sets SoundEffects to 0 for the whole run.
#pragma once

#include <cstdint>

namespace mv {

extern uint16_t DelayCount;

// One tone of `frequency` Hz for `duration` units of two clock ticks.
void Tone(uint16_t frequency, uint16_t duration);
void ErrorBeep();
// The seven-step sweep that accompanies a window.
void WindowChirp(int16_t step);
// Waits for 2 x n clock ticks.
void DelayTicks(uint16_t n);
void CalibrateDelay();

}  // namespace mv
