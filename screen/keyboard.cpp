#include "screen/keyboard.h"

namespace mv {

uint8_t KeyRing[KeyRingSize] = {};
uint16_t KeyRingIn = 0;
uint16_t KeyRingOut = 0;
uint16_t KeyRingCount = 0;

uint8_t KeyChar = 0;
uint16_t KeyExtended = 0;
KeyCode CurrentKeyCode = KeyCode::KeyUnknown;
uint16_t CtrlAPressed = 0;
uint16_t HelpActive = 0;
uint8_t KeyReadFunction = 0;
uint8_t KeyPeekFunction = 1;
uint32_t LastKeyTicks = 0;
uint32_t SaverDeadline = 0;

const uint8_t CtrlLetterScanTable[32] = {};

void InitKeyboard() {}
int BiosKeyWaiting() { return 0; }
void PollKeyboard() {}
int KeyWaiting() { return 0; }
void ReadKey() {}
void TranslateKey() {}
void PushKey(uint8_t) {}
KeyCode KeyCodeOf(uint8_t) { return KeyCode::KeyUnknown; }

}  // namespace mv
