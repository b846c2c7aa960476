// The ColorSet every screen draws with, and the fixed monochrome set that
// replaces the stored colours on a monochrome adapter or with "/BW".
#include "screen/color_set.h"

#include <iterator>

#include "screen/screen_variables.h"

namespace mv {

// Until the video set-up fills it the set holds the shipped colours, so that
// a window drawn before then (a disk error while MV.SYS is read) is visible.
ColorSetSlots ColorSet = {
    {0x5F, 0x5E, 0x3F, 0x3E, 0x1E, 0x1F, 0x18, 0x0B, 0x7F, 0x75, 0x71, 0x7E, 0x07, 0x5E, 0x50},
    0x75,  // messageFrame
    0x7F,  // messageTitle
    0x70,  // messagePrompt
    0x71,  // messageText
    0x40,  // errorFrame
    0x4F,  // errorTitle
    0x47,  // errorPrompt
    0x4E,  // errorText
    0x4E,  // errorDetail
    0x3F,  // windowFrame
    0x3E,  // windowTitle
    0x30,  // windowEmphasis
    0x3F,  // windowText
    0x71,  // inputField
    0x02,  // helpFrame
    0x07,  // helpTitle
    0x07,  // helpPrompt
    0x06,  // helpText
    0x0E,  // helpHighlight
};

// The monochrome adapter knows only normal (07h), intense (0Fh) and reverse
// (70h, 7Fh) cells worth drawing with; one per slot.
const uint8_t MonochromeColorSet[] = {
    0x70, 0x7F, 0x70, 0x7F, 0x0F,  // slots 0..4, not drawn with
    0x07, 0x07, 0x07, 0x0F, 0x07,  // slots 5..9, not drawn with
    0x07, 0x0F, 0x07, 0x7F, 0x70,  // slots 10..14, not drawn with
    0x07,                          // 15 messageFrame
    0x0F,                          // 16 messageTitle
    0x07,                          // 17 messagePrompt
    0x0F,                          // 18 messageText
    0x07,                          // 19 errorFrame
    0x0F,                          // 20 errorTitle
    0x07,                          // 21 errorPrompt
    0x07,                          // 22 errorText
    0x0F,                          // 23 errorDetail
    0x07,                          // 24 windowFrame
    0x0F,                          // 25 windowTitle
    0x07,                          // 26 windowEmphasis
    0x07,                          // 27 windowText
    0x70,                          // 28 inputField
    0x07,                          // 29 helpFrame
    0x0F,                          // 30 helpTitle
    0x07,                          // 31 helpPrompt
    0x07,                          // 32 helpText
    0x70,                          // 33 helpHighlight
};
static_assert(std::size(MonochromeColorSet) == ColorSlots, "one attribute per slot");

}  // namespace mv
