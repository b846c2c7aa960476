// The ColorSet every screen draws with: one attribute per slot, filled by
// the video set-up from the permanent choices or the fixed monochrome set.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mv {

inline constexpr std::size_t ColorSlots = 34;

// The screen attributes, by slot. Slots 0..14 are filled but not drawn with.
struct ColorSetSlots {
    uint8_t unnamed[15];
    uint8_t messageFrame;    // 15
    uint8_t messageTitle;    // 16
    uint8_t messagePrompt;   // 17
    uint8_t messageText;     // 18
    uint8_t errorFrame;      // 19
    uint8_t errorTitle;      // 20
    uint8_t errorPrompt;     // 21
    uint8_t errorText;       // 22
    uint8_t errorDetail;     // 23
    uint8_t windowFrame;     // 24
    uint8_t windowTitle;     // 25
    uint8_t windowEmphasis;  // 26
    uint8_t windowText;      // 27
    uint8_t inputField;      // 28
    uint8_t helpFrame;       // 29
    uint8_t helpTitle;       // 30
    uint8_t helpPrompt;      // 31
    uint8_t helpText;        // 32
    uint8_t helpHighlight;   // 33
};
static_assert(sizeof(ColorSetSlots) == ColorSlots);
static_assert(offsetof(ColorSetSlots, windowFrame) == 24);

extern const uint8_t MonochromeColorSet[];  // ColorSlots entries

}  // namespace mv
