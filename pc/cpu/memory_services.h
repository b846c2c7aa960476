// The parts of the PC's memory that a program reads or writes by address:
// the interrupt vector table, the BIOS data area, text video memory and the
// first bytes of code behind a vector.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/cpu/interrupt_services.h"

namespace pc {

// BIOS data area, segment 0040h. Offsets from IBM's PC/AT and PS/2
// technical references.
inline constexpr uint16_t kBiosDataSegment = 0x0040;
inline constexpr uint16_t kBdaEquipment = 0x10;    // word: bits 4-5 the initial video mode (10b colour 80x25, 11b mono)
inline constexpr uint16_t kBdaShiftFlags = 0x17;   // byte: bit 0 RShift, 1 LShift, 2 Ctrl, 3 Alt
inline constexpr uint16_t kBdaShiftFlags2 = 0x18;  // byte: keys physically held
inline constexpr uint16_t kBdaAltKeypad = 0x19;    // byte: the Alt+keypad number being typed
inline constexpr uint16_t kBdaKeyboardHead = 0x1A;         // word: offset of the next keystroke to read
inline constexpr uint16_t kBdaKeyboardTail = 0x1C;         // word: offset of the next free slot
inline constexpr uint16_t kBdaKeyboardBuffer = 0x1E;       // 16 words of type-ahead
inline constexpr uint16_t kBdaVideoMode = 0x49;            // byte
inline constexpr uint16_t kBdaScreenColumns = 0x4A;        // word
inline constexpr uint16_t kBdaPageSize = 0x4C;             // word: bytes of one display page
inline constexpr uint16_t kBdaPageStart = 0x4E;            // word: offset of the active page in video memory
inline constexpr uint16_t kBdaCursorPositions = 0x50;      // 8 words, page 0 first: low column, high row
inline constexpr uint16_t kBdaCursorType = 0x60;           // word: high start line, low end line
inline constexpr uint16_t kBdaActivePage = 0x62;           // byte
inline constexpr uint16_t kBdaCrtcPort = 0x63;             // word: 3B4h or 3D4h
inline constexpr uint16_t kBdaModeControl = 0x65;          // byte: the mode select register's last value
inline constexpr uint16_t kBdaPalette = 0x66;              // byte: the colour select register's last value
inline constexpr uint16_t kBdaTimerTicks = 0x6C;           // dword: ticks since midnight
inline constexpr uint16_t kBdaMidnightFlag = 0x70;         // byte: non-zero once midnight passed
inline constexpr uint16_t kBdaKeyboardBufferStart = 0x80;  // word
inline constexpr uint16_t kBdaKeyboardBufferEnd = 0x82;    // word
inline constexpr uint16_t kBdaScreenRowsLessOne = 0x84;    // byte (EGA and later)
inline constexpr uint16_t kBdaCharacterHeight = 0x85;      // word (EGA and later)
inline constexpr uint16_t kBdaEgaInformation =
    0x87;                                          // byte: bit 0 cursor emulation off, 1 mono, 5-6 memory, 7 no clear
inline constexpr uint16_t kBdaEgaSwitches = 0x88;  // byte: low nibble switch settings, high nibble feature bits
inline constexpr uint16_t kBdaVgaFlags = 0x89;     // byte: bits 7 and 4 the scan lines of text modes, bit 0 VGA active
inline constexpr uint16_t kBdaKeyboardStatus3 = 0x96;  // byte: bit 4 a 101-key keyboard, bit 1 E0h seen
// The AT BIOS's event wait (interrupt 15h service 83h; IBM PC AT technical
// reference, BIOS listing: the RTC_WAIT_FLAG area).
inline constexpr uint16_t kBdaUserWaitFlag = 0x98;   // dword: far address of the program's flag byte
inline constexpr uint16_t kBdaUserWaitCount = 0x9C;  // dword: microseconds still to wait
inline constexpr uint16_t kBdaWaitActive = 0xA0;     // byte: bit 0 a wait runs, bit 7 its time is over
inline constexpr uint8_t kWaitRunning = 0x01;
inline constexpr uint8_t kWaitOver = 0x80;  // in the wait byte and in the program's flag byte
// 16 bytes that belong to the programs of a run (the inter-application
// communication area).
inline constexpr uint16_t kBdaApplicationArea = 0xF0;

// Text video memory: 32 KiB at B800h:0000h on colour adapters, B000h:0000h
// on the monochrome adapter.
inline constexpr uint16_t kColourTextSegment = 0xB800;
inline constexpr uint16_t kMonoTextSegment = 0xB000;
inline constexpr std::size_t kTextVideoBytes = 32768;

// The machine's text video memory when `segment` is where this adapter has
// it, else nullptr. The pointer stays valid for the whole run; the program
// writes cells through it, kTextVideoBytes at most.
uint8_t* TextVideoMemory(uint16_t segment);

// Byte and word reads and writes of modelled memory: the vector table
// (0000h:0000h-03FFh), the BIOS data area, text video memory and the code
// behind registered addresses. Other addresses read as FFh (open bus) and
// ignore writes.
uint8_t PeekByte(FarAddress address);
uint16_t PeekWord(FarAddress address);
void PokeByte(FarAddress address, uint8_t value);
void PokeWord(FarAddress address, uint16_t value);

}  // namespace pc
