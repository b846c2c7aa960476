// How the text forms read a byte of a description: in hex, by the name of
// its control, as the code page 437 character it is. One home, so that
// `mvp show` and the test page's text name a code alike.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace mvp {

inline constexpr uint8_t kLineFeed = 0x0A;
inline constexpr uint8_t kFormFeed = 0x0C;
inline constexpr uint8_t kCarriageReturn = 0x0D;
inline constexpr uint8_t kDeleteByte = 0x7F;
inline constexpr uint8_t kFirstPrintableByte = 0x20;

// A byte that drives a terminal or a printer rather than showing: 00h-1Fh
// and 7Fh.
[[nodiscard]] constexpr bool IsControlByte(uint8_t byte) { return byte < kFirstPrintableByte || byte == kDeleteByte; }

// "1B": two hex digits.
[[nodiscard]] std::string Hex(uint8_t byte);
// The character of code page 437 a byte from 80h stands for, as UTF-8.
[[nodiscard]] std::string CodePageCharacter(uint8_t byte);
// What a byte reads as in a comment: the name of a control (ESC, SP, DEL),
// an ASCII character as itself, and from 80h, where `highAsCharacter`, the
// code page 437 character it is, else its value ("82h": a printer's code
// is no character of the PC's).
[[nodiscard]] std::string ByteReading(uint8_t byte, bool highAsCharacter);
// "1B 40  ; ESC @": the codes, then what they read as in ASCII; nothing for
// no codes.
[[nodiscard]] std::string CodesText(std::span<const uint8_t> codes);

}  // namespace mvp
