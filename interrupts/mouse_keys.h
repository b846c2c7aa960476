// The mouse as a second keyboard. The driver calls MouseEventRoutine when
// the mouse moves or a button is let go; motion becomes arrow keys, clicks
// become Enter, Esc, Y, N, PgUp, PgDn or the help key, as MouseMode says,
// and all of them go into KeyRing as typed keys do. A single click waits
// DoubleClickTicks clock ticks for a second one (MouseTimerHook counts them
// on interrupt 08h) before its key is delivered.
#pragma once

#include <cstdint>

#include "pc/cpu/interrupt_services.h"

namespace mv {

// Key words: the low byte a character, the high byte an extended code. A
// word with a high byte of 0 is the plain key of its low byte; any other is
// the extended key of its high byte.
inline constexpr uint16_t MouseNoKey = 0x0000;

// The driver's event bits this program asks for (mask 15h): motion and the
// two releases; a click counts when its button is let go.
inline constexpr uint16_t MouseEventMoved = 0x01;
inline constexpr uint16_t MouseEventLeftReleased = 0x04;
inline constexpr uint16_t MouseEventRightReleased = 0x10;
inline constexpr uint16_t MouseEventButtons = MouseEventLeftReleased | MouseEventRightReleased;
inline constexpr uint16_t MouseEventMask = MouseEventMoved | MouseEventButtons;

// The extended codes of the own-codes mode (MouseOwnClickCodes): KeyCode
// 267 for FFh; the others are KeyUnknown to this program.
inline constexpr uint8_t OwnLeftClick = 0xBA;
inline constexpr uint8_t OwnRightClick = 0xC4;
inline constexpr uint8_t OwnBothClick = 0xFF;
inline constexpr uint8_t OwnLeftDoubleClick = 0xB2;
inline constexpr uint8_t OwnRightDoubleClick = 0xB3;
inline constexpr uint8_t OwnBothDoubleClick = 0xBC;

// Step mode: the reports before the first key of each direction.
inline constexpr uint8_t RowCountdownAtStart = 6;
inline constexpr uint8_t ColumnCountdownAtStart = 4;
inline constexpr int16_t NoClickPending = -1;

// 1 when a mouse driver answers; copies the four rates first.
int DetectMouse();
// MouseEventRoutine with the driver, MouseTimerHook on interrupt 08h.
void InstallMouse();
// The driver's previous routine and mask, and the previous 08h vector, back.
void RemoveMouse();

// The driver's user routine: AX holds the event bits.
void MouseEventRoutine(pc::InterruptFrame& frame);
// The clock-tick handler.
void MouseTimerHook(pc::InterruptFrame& frame);
// Appends a key word to KeyRing (a full ring drops it, a pair whole) and
// clears PendingKey and ClickButtons.
void QueueMouseKey(uint16_t keyWord);

}  // namespace mv
