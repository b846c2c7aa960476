// The program's sounds on the PC speaker, through channel 2 of the interval
// timer and the speaker gate bits of port 61h, governed by the SoundEffects
// choice (0 silent, 1 tones only, 2 tones and window chirps). The start-up
// sets SoundEffects to 0 for the whole run.
#pragma once

#include <cstdint>

namespace mv {

// A tone as the program sounds it: a pitch, and a length in units of two
// clock ticks (every sound of the program lasts one unit, about 110 ms).
struct Note {
    uint16_t frequencyHz = 0;
    uint16_t lengthTickPairs = 0;
};

// The three refusals, one pitch each.
// A wrong answer: the yes/no question, the return screen's wait for Enter,
// the help's notice.
inline constexpr Note HighNote{1500, 1};
// A key the menu, the description editor, a code entry or a help page does
// not take.
inline constexpr Note MiddleNote{1200, 1};
// A key a line editor, a code entry, the list of printers or the help's list
// of topics does not take.
inline constexpr Note LowNote{1000, 1};

// One tone of `frequencyHz` for `lengthTickPairs` units of two clock ticks.
void Tone(uint16_t frequencyHz, uint16_t lengthTickPairs);
void Tone(Note note);
void ErrorBeep();
// The seven-step sweep that accompanies a window.
void WindowChirp(int16_t step);
// Waits for 2 x tickPairs clock ticks.
void DelayTicks(uint16_t tickPairs);
void CalibrateDelay();

}  // namespace mv
