// The shared variables of the code that runs at interrupt time: what the
// screens tell the mouse routine, what the mouse routine keeps between
// reports, and what the critical-error handler tells the screens. Their bit
// values and start values are constants of mouse_mode.h and mouse_keys.h.
#pragma once

#include <cstdint>

namespace mv {

// What mouse motion and clicks produce on the current screen (MouseMode bits); set by every screen for
// itself, put back by the help viewer and the message box; read by MouseEventRoutine.
extern uint16_t MouseMode;
// 1 when a mouse driver answered at start-up; set by InitKeyboard.
extern uint16_t MousePresent;

// The mouse rates, copied from PermanentChoices by DetectMouse.
extern uint8_t MouseRowStep;
extern uint8_t MouseColumnStep;
extern uint8_t MouseRowDivisor;
extern uint8_t MouseColumnDivisor;
// Motion reports left before the next vertical or horizontal key in step mode; counted by
// MouseEventRoutine.
extern uint8_t RowCountdown;
extern uint8_t ColumnCountdown;
// The click waiting for its double-click time to pass, and the buttons it was made with; set by
// MouseEventRoutine, cleared by QueueMouseKey.
extern uint16_t PendingKey;
extern uint16_t ClickButtons;
// Clock ticks left of that wait, NoClickPending when none; counted down by MouseTimerHook.
extern int16_t PendingTicks;

// 1 after the user cancelled a critical error, so that the next message box, which would only repeat the
// failure, is not shown; set by CriticalErrorHandler, cleared by that message box.
extern uint16_t CriticalErrorCancelled;

}  // namespace mv
