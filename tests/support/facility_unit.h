// For the facility's unit tests that run one routine on a fresh machine
// (inside InFreshProcess): the screen and keyboard as the start-up leaves
// them, and a screen every cell of which differs, to tell whether a routine
// puts back exactly what it covered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "screen/keyboard.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"
#include "screen/video_setup.h"

namespace mvtest {

// The 25 rows of 80 cells, character and attribute each.
inline constexpr std::size_t ScreenBytes = 25 * 160;

// The built-in permanent choices, the screen set up and the keyboard ready,
// as the start-up leaves them for the run: no screen saver (its clock is set
// by no start-up here) and silent, so that a wrong key's tones wait for no
// clock ticks.
inline void StartScreenAndKeyboard() {
    std::memcpy(&mv::PermanentChoices, mv::DefaultPermanentChoices, mv::PermanentChoicesBytes);
    mv::PermanentChoices.SaverDelay = 0;
    mv::PermanentChoices.SoundEffects = 0;
    mv::SetUpScreen();
    mv::InitKeyboard();
}

// Every cell different, so that a cell put back in the wrong place shows.
inline void FillScreenDistinctly() {
    for (uint16_t row = 1; row <= 25; ++row) {
        for (uint16_t column = 1; column <= 80; ++column) {
            mv::PutCell(static_cast<uint8_t>('!' + (row * 80 + column) % 90),
                        static_cast<uint8_t>(row * 16 + column % 16), row, column);
        }
    }
}

// The screen's bytes as they stand in video memory.
inline std::vector<uint8_t> ScreenImage() { return {mv::VideoMemory, mv::VideoMemory + ScreenBytes}; }

}  // namespace mvtest
