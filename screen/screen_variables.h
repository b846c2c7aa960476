// The screen folder's shared variables: the key ring and the key last read,
// what the video set-up found, the attributes drawn with, the permanent
// choices, the results of a line edit, and the work buffers. The sizes,
// bits and types they are made of are constants of their own headers.
#pragma once

#include <cstdint>

#include "screen/color_set.h"
#include "screen/copy_cells.h"
#include "screen/key_codes.h"
#include "screen/keyboard.h"
#include "screen/permanent_choices_block.h"
#include "screen/work_buffers.h"

namespace mv {

// The ring of key bytes waiting to be read, with its ends and its count; filled by PushKey and
// PushExtendedKey (from the BIOS poll, the keyboard-interrupt hook and the mouse routine), emptied by ReadKey.
extern uint8_t KeyRing[KeyRingSize];
extern uint16_t KeyRingIn;
extern uint16_t KeyRingOut;
extern uint16_t KeyRingCount;

// The key last read: its character, or its extended code with KeyExtended 1; written by ReadKey, cleared
// by the screens that must not act on a key twice (the help viewer, the message box, the prompts).
extern uint8_t KeyChar;
extern uint16_t KeyExtended;
// What an extended key means to the program; written by TranslateKey.
extern KeyCode CurrentKeyCode;
// 1 when Ctrl+A arrived; set by the keyboard layer, read and cleared by the control-code editor.
extern uint16_t CtrlAPressed;
// 1 while the help viewer is open, so that the help key does not open it inside itself; set by the help
// viewer, kept and put back by the critical-error handler.
extern uint16_t HelpActive;
// The BIOS keyboard services read with, standard or enhanced; chosen by InitKeyboard.
extern uint8_t KeyReadFunction;
extern uint8_t KeyPeekFunction;
// The tick count of the last key, and the tick count at which the screen saver starts; written by
// RestartSaverPeriod and ScreenSaverCheck.
extern uint32_t LastKeyTicks;
extern uint32_t SaverDeadline;
// 1 while the screen saver must not start (it shows, or the critical-error handler's window does); set
// and put back by those two.
extern uint16_t SaverSuppressed;

// The loop count of one delay step, measured on the clock; written by CalibrateDelay.
extern uint16_t DelayCount;

// The adapter found (AdapterFlags bits) and each of its bits as a flag of its own; written by SetUpScreen,
// EGA and VGA corrected by the screen found at start-up.
extern uint16_t AdapterFlags;
extern uint16_t ColourAdapter;
extern uint16_t McgaAdapter;
extern uint16_t VgaAdapter;
extern uint16_t EgaAdapter;
extern uint16_t CgaAdapter;
extern uint16_t MonoAdapter;
// 1 when the screens draw with MonochromeColorSet (no colour adapter, or black and white asked for);
// written by SetUpScreen.
extern uint16_t UseMonochromeSet;
// 1 when the caller asked for black and white (the switch "/BW"); set by ReadCommandLine before the video
// set-up runs.
extern uint16_t BlackAndWhite;
// The rows the screen shows, 25, 43 or 50; written by the video set-up.
extern uint16_t ScreenRows;
// Cell (1, 1) in text video memory; written by SetUpScreen.
extern uint8_t* VideoMemory;
// The cursor shapes for this adapter and rows, and the one found at start-up (given back at the end);
// written by SetUpScreen.
extern uint16_t BlockCursor;
extern uint16_t HalfCursor;
extern uint16_t UnderlineCursor;
extern uint16_t StartCursorShape;
// The plain or the retrace-synchronised copy; chosen by SetUpScreen.
extern CopyCellsRoutine CopyCells;
// The attribute of each slot every screen draws with; filled by SetUpScreen.
extern ColorSetSlots ColorSet;

// The permanent choices (MV.SYS), the built-in block until the start-up reads the file; written by that
// read, the program's entry, the video set-up (HighResolution), the screen saver (SoundEffects while it
// shows) and the entry-mode choice.
extern PermanentChoicesBlock PermanentChoices;

// How the last line edit or control-code edit ended: with Esc (Alt+Esc in code entry), with Enter; written
// by EditLine and the control-code and number entries.
extern uint16_t EditCancelled;
extern uint16_t EntryAccepted;

// The work buffers, set aside for the whole run: the saved screen (SaveScreen, RestoreScreen), the screen
// saver's copy, the rows under the help window (the help viewer), the band under a window (the message
// box, the critical-error handler), the list of printers (the printer list).
extern uint8_t ScreenBuffer[ScreenBufferBytes];
extern uint8_t SaverBuffer[SaverBufferBytes];
extern uint8_t HelpBuffer[HelpBufferBytes];
extern uint8_t WindowSaveBuffer[WindowSaveBufferBytes];
extern uint8_t PrinterListBuffer[PrinterListBufferBytes];

}  // namespace mv
