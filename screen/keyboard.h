// Keyboard input. Keystrokes move from the BIOS into KeyRing, a ring of key
// bytes that the mouse routine and the keyboard-interrupt hook also fill,
// and are handed out one at a time. A plain key is one byte, its character;
// an extended key is two bytes, 0 and its extended code, known to readers by
// its KeyCode.
//
// Every reader: loop on KeyWaiting until it answers 1; ReadKey; if
// KeyExtended, TranslateKey and act on CurrentKeyCode, else on KeyChar.
#pragma once

#include <cstdint>

namespace mv {

// Plain keys by their character.
inline constexpr uint8_t CharBackspace = 8;
inline constexpr uint8_t CharTab = 9;
inline constexpr uint8_t CharCtrlEnter = 10;
inline constexpr uint8_t CharEnter = 13;
inline constexpr uint8_t CharEsc = 27;

// Extended codes that the keyboard layer itself looks for.
inline constexpr uint8_t ExtendedHelpKey = 0xB7;         // Ctrl+H (or both mouse buttons)
inline constexpr uint8_t ExtendedCtrlLetterBase = 0xAF;  // Ctrl+letter: character + AFh
inline constexpr uint8_t CharCtrlA = 1;
inline constexpr uint8_t GreyKeyMark = 0xE0;  // AL of a grey cursor key under the enhanced BIOS

enum class KeyCode : uint16_t {
    // Ctrl+B .. Ctrl+_ (the extended codes B1h-CEh)
    KeyCtrlB = 0,
    KeyCtrlC,
    KeyCtrlD,
    KeyCtrlE,
    KeyCtrlF,
    KeyCtrlG,
    KeyCtrlH,
    KeyCtrlI,
    KeyCtrlJ,
    KeyCtrlK,
    KeyCtrlL,
    KeyCtrlM,
    KeyCtrlN,
    KeyCtrlO,
    KeyCtrlP,
    KeyCtrlQ,
    KeyCtrlR,
    KeyCtrlS,
    KeyCtrlT,
    KeyCtrlU,
    KeyCtrlV,
    KeyCtrlW,
    KeyCtrlX,
    KeyCtrlY,
    KeyCtrlZ,
    KeyCtrlLeftBracket,
    KeyCtrlBackslash,
    KeyCtrlRightBracket,
    KeyCtrlCaret,
    KeyCtrlUnderscore = 29,
    KeyF1 = 30,
    KeyF2,
    KeyF3,
    KeyF4,
    KeyF5,
    KeyF6,
    KeyF7,
    KeyF8,
    KeyF9,
    KeyF10 = 39,
    KeyAltF1 = 42,
    KeyAltF2,
    KeyAltF3,
    KeyAltF4,
    KeyAltF5,
    KeyAltF6,
    KeyAltF7,
    KeyAltF8,
    KeyAltF9,
    KeyAltF10 = 51,
    KeyCtrlF1 = 54,
    KeyCtrlF2,
    KeyCtrlF3,
    KeyCtrlF4,
    KeyCtrlF5,
    KeyCtrlF6,
    KeyCtrlF7,
    KeyCtrlF8,
    KeyCtrlF9,
    KeyCtrlF10 = 63,
    KeyShiftF1 = 66,
    KeyShiftF2,
    KeyShiftF3,
    KeyShiftF4,
    KeyShiftF5,
    KeyShiftF6,
    KeyShiftF7,
    KeyShiftF8,
    KeyShiftF9,
    KeyShiftF10 = 75,
    KeyHome = 78,
    KeyEnd,
    KeyIns,
    KeyPgUp,
    KeyPgDn,
    KeyCtrlHome = 83,
    KeyCtrlEnd,
    KeyCtrlIns,
    KeyCtrlPgUp,
    KeyCtrlPgDn,
    KeyAltHome = 88,
    KeyAltEnd,
    KeyAltIns,
    KeyAltPgUp,
    KeyAltPgDn,
    KeyDel = 93,
    KeyCtrlDel,
    KeyAltDel,
    KeyLeft = 96,
    KeyRight,
    KeyUp,
    KeyDown,
    KeyCtrlLeft = 100,
    KeyCtrlRight,
    KeyCtrlUp,
    KeyCtrlDown,
    KeyAltLeft = 104,
    KeyAltRight,
    KeyAltUp,
    KeyAltDown,
    KeyShiftTab = 108,
    KeyAltMinus = 109,
    KeyAltEquals = 110,
    KeyCtrlKeypadStar = 111,
    KeyCtrlAt = 112,  // Ctrl+2, the NUL character
    KeyCtrlTab = 113,
    KeyAltTab = 114,
    KeyAltEsc = 115,
    KeyAlt0 = 116,
    KeyAlt1 = 117,
    KeyAlt2,
    KeyAlt3,
    KeyAlt4,
    KeyAlt5,
    KeyAlt6,
    KeyAlt7,
    KeyAlt8,
    KeyAlt9 = 125,
    KeyAltA = 126,
    KeyAltB,
    KeyAltC,
    KeyAltD,
    KeyAltE,
    KeyAltF,
    KeyAltG,
    KeyAltH,
    KeyAltI,
    KeyAltJ,
    KeyAltK,
    KeyAltL,
    KeyAltM,
    KeyAltN,
    KeyAltO,
    KeyAltP,
    KeyAltQ,
    KeyAltR,
    KeyAltS,
    KeyAltT,
    KeyAltU,
    KeyAltV,
    KeyAltW,
    KeyAltX,
    KeyAltY,
    KeyAltZ = 151,
    KeyMouseBothButtons = 267,  // extended FFh, from the mouse routine
    KeyUnknown = 273,
};

inline constexpr uint16_t KeyRingSize = 512;

extern uint8_t KeyRing[KeyRingSize];
extern uint16_t KeyRingIn;
extern uint16_t KeyRingOut;
extern uint16_t KeyRingCount;

extern uint8_t KeyChar;
extern uint16_t KeyExtended;
extern KeyCode CurrentKeyCode;
extern uint16_t CtrlAPressed;
extern uint16_t HelpActive;
extern uint8_t KeyReadFunction;
extern uint8_t KeyPeekFunction;
extern uint32_t LastKeyTicks;
extern uint32_t SaverDeadline;

// The scan code of the key that gives control character c with Ctrl.
extern const uint8_t CtrlLetterScanTable[];  // 32 entries

void InitKeyboard();
int BiosKeyWaiting();
void PollKeyboard();
int KeyWaiting();
void ReadKey();
void TranslateKey();
// Appends one byte to KeyRing; a full ring drops it. Interrupts are off
// while it is stored.
void PushKey(uint8_t byte);
// Appends an extended key, the pair 0 and `extendedCode`, as one step: both
// bytes or, when the ring has no room for two, neither. For every writer of
// the ring (the poll, the keyboard-interrupt hook, the mouse routine).
void PushExtendedKey(uint8_t extendedCode);
// The KeyCode of an extended code.
KeyCode KeyCodeOf(uint8_t extendedCode);

}  // namespace mv
