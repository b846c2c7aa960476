// What mouse motion and clicks produce on the current screen: the bits of
// MouseMode (interrupt_variables.h, with MousePresent). Every screen sets
// MouseMode for itself; a screen that does not inherits the value the
// previous one left.
#pragma once

#include <cstdint>

namespace mv {

// MouseMode bits.
inline constexpr uint16_t MouseOwnClickCodes = 0x0001;       // clicks give extended codes of their own
inline constexpr uint16_t MouseLineEditor = 0x0004;          // vertical motion ignored; Enter and Esc
inline constexpr uint16_t MouseYesNo = 0x0008;               // all motion ignored; Y and N
inline constexpr uint16_t MouseCodeEntry = 0x0020;           // vertical motion ignored; Enter and Esc
inline constexpr uint16_t MouseVerticalList = 0x0040;        // horizontal motion ignored; Enter and Esc
inline constexpr uint16_t MouseButtonsOnly = 0x0080;         // all motion ignored; Enter and Esc
inline constexpr uint16_t MouseInsDelDoubleClicks = 0x0100;  // double clicks give Ins and Del
inline constexpr uint16_t MouseProportional = 0x8000;        // proportional motion
inline constexpr uint16_t MouseModeAtStart = MouseProportional | MouseOwnClickCodes;

}  // namespace mv
