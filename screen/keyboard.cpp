// The keyboard layer: keystrokes from the BIOS into KeyRing, and out of it
// one key at a time. The tables live in key_codes.cpp.
#include "screen/keyboard.h"

#include "help/help_viewer.h"
#include "interrupts/interrupt_variables.h"
#include "interrupts/keyboard_hook.h"
#include "interrupts/mouse_keys.h"
#include "pc/bios/keyboard_services.h"
#include "pc/cpu/interrupt_services.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_saver.h"
#include "screen/screen_variables.h"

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
uint8_t KeyReadFunction = pc::kKeyboardRead;
uint8_t KeyPeekFunction = pc::kKeyboardPeek;
uint32_t LastKeyTicks = 0;
uint32_t SaverDeadline = 0;

namespace {

// The test keystroke of the enhanced-services check: no key gives FFFFh.
constexpr uint16_t ProbeKeystroke = 0xFFFF;
// The type-ahead buffer holds 15 keystrokes: 16 reads always reach the probe.
constexpr int ProbeReads = 16;
constexpr uint8_t StoreSucceeded = 0;

uint16_t NextRingIndex(uint16_t index) { return static_cast<uint16_t>((index + 1) % KeyRingSize); }

void StoreRingByte(uint8_t byte) {
    KeyRing[KeyRingIn] = byte;
    KeyRingIn = NextRingIndex(KeyRingIn);
    ++KeyRingCount;
}

// The help key arrived, from the keyboard or as the mouse's pair.
void HelpKeyPressed() {
    if (HelpActive != 0) return;  // help is open: the key is thrown away
    // The viewer opens from inside whatever wait the program is in.
    ShowHelp();
}

}  // namespace

void PushKey(uint8_t byte) {
    pc::InterruptsOff off;
    // A full ring drops the new key rather than overwrite an unread one.
    if (KeyRingCount >= KeyRingSize) return;
    StoreRingByte(byte);
}

void PushExtendedKey(uint8_t extendedCode) {
    pc::InterruptsOff off;
    // Both bytes or neither: half a pair would turn the next key into
    // the extended code of another.
    if (KeyRingCount > KeyRingSize - 2) return;
    StoreRingByte(0);
    StoreRingByte(extendedCode);
}

void InitKeyboard() {
    for (uint8_t& byte : KeyRing) byte = 0;
    KeyRingCount = 0;
    KeyRingOut = 0;
    KeyRingIn = 0;
    KeyChar = 0;
    KeyExtended = 0;

    // Empty the BIOS buffer with the services every BIOS has.
    while (pc::KeyboardPeek(pc::kKeyboardPeek).has_value()) pc::KeyboardRead(pc::kKeyboardRead);

    // The enhanced services store the probe keystroke and give it back
    // through service 10h; an older BIOS returns from 10h with AX
    // unchanged, never FFFFh.
    bool enhanced = false;
    if (pc::KeyboardStore(ProbeKeystroke) == StoreSucceeded) {
        for (int read = 0; read < ProbeReads && !enhanced; ++read) {
            enhanced = pc::KeyboardRead(pc::kKeyboardReadEnhanced) == ProbeKeystroke;
        }
    }
    if (enhanced) {
        KeyPeekFunction = pc::kKeyboardPeekEnhanced;
        KeyReadFunction = pc::kKeyboardReadEnhanced;
    } else {
        KeyPeekFunction = pc::kKeyboardPeek;
        KeyReadFunction = pc::kKeyboardRead;
        // Ctrl and Alt with the cursor keys, Tab and Esc then arrive as the
        // enhanced BIOS gives them.
        InstallKeyboardHook();
    }

    MousePresent = static_cast<uint16_t>(DetectMouse());
    if (MousePresent != 0) InstallMouse();
}

int BiosKeyWaiting() { return pc::KeyboardPeek(KeyPeekFunction).has_value() ? 1 : 0; }

void PollKeyboard() {
    // Keystrokes stay in the BIOS while the ring has no room for a pair, and
    // the BIOS holds back the keyboard's: a paste is taken as fast as the
    // screens read it, and none of it is lost.
    while (KeyRingCount <= KeyRingSize - 2 && BiosKeyWaiting() != 0) {
        const uint16_t keystroke = pc::KeyboardRead(KeyReadFunction);
        uint8_t character = static_cast<uint8_t>(keystroke & 0xFF);
        uint8_t scanCode = static_cast<uint8_t>(keystroke >> 8);

        if (character == CharCtrlA) {
            CtrlAPressed = 1;  // read and cleared by the control-code editor
            continue;
        }
        if (character < 32 && CtrlLetterScanTable[character] == scanCode) {
            // Typed as Ctrl with its letter key: an extended key of its own,
            // so that Backspace, Tab, Enter and Esc stay plain.
            scanCode = static_cast<uint8_t>(character + ExtendedCtrlLetterBase);
            character = 0;
        }
        if (character == 0 && scanCode == ExtendedHelpKey) {
            HelpKeyPressed();
            continue;
        }
        // E0h with a scan code is a grey key of the enhanced BIOS; E0h with
        // scan code 0 is the character E0h typed with Alt on the keypad.
        if (character == 0 || (character == GreyKeyMark && scanCode != 0)) {
            PushExtendedKey(scanCode);
        } else {
            PushKey(character);
        }
    }
}

int KeyWaiting() {
    PollKeyboard();
    if (PermanentChoices.SaverDelay != 0) ScreenSaverCheck();
    // The help pair the mouse puts in: never handed to a reader, not even
    // when two come one after the other (help then opens once).
    bool helpAsked = false;
    while (KeyRingCount > 1 && KeyRing[KeyRingOut] == 0 && KeyRing[NextRingIndex(KeyRingOut)] == ExtendedHelpKey) {
        KeyRingOut = NextRingIndex(NextRingIndex(KeyRingOut));
        KeyRingCount = static_cast<uint16_t>(KeyRingCount - 2);
        helpAsked = true;
    }
    if (helpAsked) HelpKeyPressed();
    if (KeyRingCount != 0) RestartSaverPeriod();  // a key was pressed
    return KeyRingCount > 0 ? 1 : 0;
}

void ReadKey() {
    KeyChar = 0;
    KeyExtended = 0;
    // Every reader waits for KeyWaiting first; an empty ring gives no key
    // rather than a count run below zero.
    if (KeyRingCount == 0) return;
    KeyChar = KeyRing[KeyRingOut];
    KeyRingOut = NextRingIndex(KeyRingOut);
    --KeyRingCount;
    if (KeyChar != 0) return;
    KeyExtended = 1;
    if (KeyRingCount == 0) return;  // KeyChar 0: KeyUnknown
    KeyChar = KeyRing[KeyRingOut];
    KeyRingOut = NextRingIndex(KeyRingOut);
    --KeyRingCount;
}

}  // namespace mv
