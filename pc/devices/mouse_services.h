// The mouse driver, interrupt 33h, when the machine has one. Without a
// mouse the vector 33h points at an IRET and these services must not be
// called (they then return as the registers went in).
#pragma once

#include <cstdint>

#include "pc/cpu/interrupt_services.h"

namespace pc {

// Event mask / condition bits of the user routine (service 0Ch/14h).
inline constexpr uint16_t kMouseMoved = 0x01;
inline constexpr uint16_t kMouseLeftPressed = 0x02;
inline constexpr uint16_t kMouseLeftReleased = 0x04;
inline constexpr uint16_t kMouseRightPressed = 0x08;
inline constexpr uint16_t kMouseRightReleased = 0x10;

// Mickeys per character cell: the driver's default ratios (8 mickeys per
// 8 pixels across, 16 per 8 pixels down) on an 8x8 character cell.
inline constexpr int16_t kMickeysPerColumn = 8;
inline constexpr int16_t kMickeysPerRow = 16;

// Service 00h: reset; AX = FFFFh when installed, BX the number of buttons.
struct MouseResetResult {
    uint16_t status = 0;
    uint16_t buttons = 0;
};
MouseResetResult MouseReset();

// Service 0Bh: motion counters in mickeys since the last read, then zeroed.
struct MouseMotion {
    int16_t horizontal = 0;  // CX, right positive
    int16_t vertical = 0;    // DX, down positive
};
MouseMotion MouseReadMotion();

// Service 14h: exchange the user routine; gives back the previous mask and
// routine. The driver calls the routine, with interrupts disabled, with
// AX = the condition bits of the event, BX = buttons held, CX/DX = the
// pointer position, SI/DI = the raw motion counters.
struct MouseUserRoutine {
    uint16_t mask = 0;
    FarAddress routine{};
};
MouseUserRoutine MouseExchangeUserRoutine(uint16_t mask, FarAddress routine);

// Service 20h: enable the driver. Returns AX (FFFFh on success).
uint16_t MouseEnable();

}  // namespace pc
