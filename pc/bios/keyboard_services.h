// The keyboard BIOS, interrupt 16h. A keystroke word has the scan code in
// its high byte (AH) and the character in its low byte (AL).
//
// The enhanced (101-key) BIOS offers services 00h, 01h, 05h, 10h and 11h;
// the standard (84-key) BIOS only 00h and 01h and leaves the registers of
// the others unchanged, as an old BIOS does.
#pragma once

#include <cstdint>
#include <optional>

namespace pc {

inline constexpr uint8_t kKeyboardRead = 0x00;
inline constexpr uint8_t kKeyboardPeek = 0x01;
inline constexpr uint8_t kKeyboardStore = 0x05;
inline constexpr uint8_t kKeyboardReadEnhanced = 0x10;
inline constexpr uint8_t kKeyboardPeekEnhanced = 0x11;

// Shift flag bits of the byte at 0040h:0017h.
inline constexpr uint8_t kShiftRight = 0x01;
inline constexpr uint8_t kShiftLeft = 0x02;
inline constexpr uint8_t kShiftCtrl = 0x04;
inline constexpr uint8_t kShiftAlt = 0x08;

// Service 00h or 10h: waits for a keystroke and takes it out of the
// type-ahead buffer. Service 00h drops the words an 84-key BIOS never made
// and turns the grey keys' E0h into 00h. On the standard BIOS, service 10h
// returns AX unchanged (1000h) at once.
uint16_t KeyboardRead(uint8_t service);

// Service 01h or 11h: the next keystroke without taking it (zero flag
// clear), or nothing (zero flag set). Service 01h takes out and skips the
// words that service 00h would drop. On the standard BIOS, service 11h
// reports nothing.
std::optional<uint16_t> KeyboardPeek(uint8_t service);

// Service 05h: stores a keystroke word at the end of the type-ahead buffer.
// Returns AL: 0 stored, 1 buffer full. On the standard BIOS nothing is
// stored and AL comes back as it went in (0).
[[nodiscard]] uint8_t KeyboardStore(uint16_t keystroke);

}  // namespace pc
