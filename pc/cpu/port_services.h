// I/O ports of the PC that the program touches directly.
#pragma once

#include <cstdint>

namespace pc {

// 8259 interrupt controller: command port; writing kEndOfInterrupt ends the
// interrupt in service.
inline constexpr uint16_t kPicCommandPort = 0x20;
inline constexpr uint8_t kEndOfInterrupt = 0x20;

// 8253/8254 interval timer: channel 2 data and the mode/command port.
inline constexpr uint16_t kTimerChannel2Port = 0x42;
inline constexpr uint16_t kTimerCommandPort = 0x43;
// Channel 2, low byte then high byte, mode 3 (square wave), binary count.
inline constexpr uint8_t kTimerChannel2SquareWave = 0xB6;
inline constexpr uint32_t kTimerInputHz = 1193180;

// 8042 keyboard controller data port: the last scan code.
inline constexpr uint16_t kKeyboardDataPort = 0x60;
// 8255 port B (XT) / system control port B: bit 0 timer 2 gate, bit 1
// speaker data, bit 7 keyboard acknowledge on the PC/XT interface.
inline constexpr uint16_t kSystemControlPort = 0x61;
inline constexpr uint8_t kSpeakerGateBit = 0x01;
inline constexpr uint8_t kSpeakerDataBit = 0x02;
inline constexpr uint8_t kKeyboardAcknowledgeBit = 0x80;

// CRT controller index/data ports: monochrome (3B4h/3B5h) and colour
// (3D4h/3D5h); the BIOS data area word at 0040h:0063h says which is in use.
inline constexpr uint16_t kCrtcMonoIndexPort = 0x3B4;
inline constexpr uint16_t kCrtcColourIndexPort = 0x3D4;
inline constexpr uint8_t kCrtcCursorStartRegister = 0x0A;
inline constexpr uint8_t kCrtcCursorEndRegister = 0x0B;
inline constexpr uint8_t kCrtcCursorOffBit = 0x20;  // in the cursor start register

// Colour adapter input status register: bit 0 display enable off (a
// horizontal or vertical retrace is in progress), bit 3 vertical retrace.
inline constexpr uint16_t kColourStatusPort = 0x3DA;
inline constexpr uint8_t kStatusRetraceBit = 0x01;
inline constexpr uint8_t kStatusVerticalRetraceBit = 0x08;

uint8_t InPort(uint16_t port);
void OutPort(uint16_t port, uint8_t value);
// A 16-bit OUT: the low byte to `port`, the high byte to `port` + 1.
void OutPortWord(uint16_t port, uint16_t value);

}  // namespace pc
