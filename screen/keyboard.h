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

#include "screen/key_codes.h"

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

inline constexpr uint16_t KeyRingSize = 512;

void InitKeyboard();
int BiosKeyWaiting();
void PollKeyboard();
int KeyWaiting();
void ReadKey();
// Appends one byte to KeyRing; a full ring drops it. Interrupts are off
// while it is stored.
void PushKey(uint8_t byte);
// Appends an extended key, the pair 0 and `extendedCode`, as one step: both
// bytes or, when the ring has no room for two, neither. For every writer of
// the ring (the poll, the keyboard-interrupt hook, the mouse routine).
void PushExtendedKey(uint8_t extendedCode);

}  // namespace mv
