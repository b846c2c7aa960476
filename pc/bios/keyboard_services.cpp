// Interrupt 16h: reading, peeking and storing keystrokes. What each service
// hands out of the words the interrupt 09h handler stored follows the IBM
// BIOS (KIO_S_XLAT for 00h/01h, KIO_E_XLAT for 10h/11h):
//   service 00h/01h: keypad Enter and / (E0h in the scan byte) get their
//     84-key scan codes 1Ch and 35h; words with a scan code above 84h, and
//     words marked F0h with a scan code, are dropped; the grey keys' E0h
//     character becomes 00h;
//   service 10h/11h: an F0h mark with a scan code becomes 00h.
#include "pc/bios/keyboard_services.h"

#include "pc/bios/keyboard.h"
#include "pc/machine.h"

namespace pc {

namespace {

constexpr uint8_t kGreyKeyMark = 0xE0;
constexpr uint8_t kFillInMark = 0xF0;
constexpr uint8_t kLastStandardScan = 0x84;  // Ctrl+PgUp, the highest code of the 84-key BIOS
constexpr uint8_t kKeypadEnterScan = 0x1C;
constexpr uint8_t kKeypadSlashScan = 0x35;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kLineFeed = 0x0A;

std::optional<uint16_t> AsStandardService(uint16_t word) {
    const uint8_t scan = static_cast<uint8_t>(word >> 8);
    const uint8_t character = static_cast<uint8_t>(word);
    if (scan == kGreyKeyMark) {
        const bool enter = character == kCarriageReturn || character == kLineFeed;
        return static_cast<uint16_t>(((enter ? kKeypadEnterScan : kKeypadSlashScan) << 8) | character);
    }
    if (scan > kLastStandardScan) return std::nullopt;
    if (character == kFillInMark) return scan == 0 ? std::optional<uint16_t>(word) : std::nullopt;
    if (character == kGreyKeyMark && scan != 0) return static_cast<uint16_t>(scan << 8);
    return word;
}

uint16_t AsEnhancedService(uint16_t word) {
    const uint8_t scan = static_cast<uint8_t>(word >> 8);
    const uint8_t character = static_cast<uint8_t>(word);
    if (character == kFillInMark && scan != 0) return static_cast<uint16_t>(scan << 8);
    return word;
}

bool StandardBios(Machine& machine) { return machine.KeyboardBiosState().Kind() == KeyboardBiosKind::Standard; }

// The next keystroke as `service` hands it out, dropping on the way the
// words that service never returns.
std::optional<uint16_t> NextForService(Machine& machine, uint8_t service) {
    KeyboardBuffer& buffer = machine.KeyboardBiosState().Buffer();
    while (const std::optional<uint16_t> word = buffer.Front()) {
        if (service == kKeyboardReadEnhanced || service == kKeyboardPeekEnhanced) return AsEnhancedService(*word);
        if (const std::optional<uint16_t> given = AsStandardService(*word)) return given;
        buffer.Pop();
    }
    return std::nullopt;
}

}  // namespace

uint16_t KeyboardRead(uint8_t service) {
    Machine& machine = Machine::Current();
    const uint16_t unchanged = static_cast<uint16_t>(service << 8);
    if (service != kKeyboardRead && service != kKeyboardReadEnhanced) return unchanged;
    if (service == kKeyboardReadEnhanced && StandardBios(machine)) return unchanged;
    for (;;) {
        machine.DeliverEventsAsBios();
        if (const std::optional<uint16_t> keystroke = NextForService(machine, service)) {
            machine.KeyboardBiosState().Buffer().Pop();
            machine.NoteKeystrokeTaken();
            return *keystroke;
        }
        machine.WaitForKeystroke();
    }
}

std::optional<uint16_t> KeyboardPeek(uint8_t service) {
    Machine& machine = Machine::Current();
    const bool known = service == kKeyboardPeek || service == kKeyboardPeekEnhanced;
    if (!known || (service == kKeyboardPeekEnhanced && StandardBios(machine))) {
        // Not a service of this BIOS: nothing is reported, and a loop on it
        // must still not spin.
        machine.NoteIdlePoll(Machine::IdlePoll::Keyboard);
        return std::nullopt;
    }
    machine.DeliverEventsAsBios();
    if (const std::optional<uint16_t> keystroke = NextForService(machine, service)) {
        machine.NoteActivity();
        return keystroke;
    }
    machine.NoteIdlePoll(Machine::IdlePoll::Keyboard);
    return std::nullopt;
}

uint8_t KeyboardStore(uint16_t keystroke) {
    constexpr uint8_t kStored = 0;
    constexpr uint8_t kBufferFull = 1;
    Machine& machine = Machine::Current();
    if (StandardBios(machine)) return kStored;  // AL as it went in
    return machine.KeyboardBiosState().Buffer().Put(keystroke) ? kStored : kBufferFull;
}

}  // namespace pc
