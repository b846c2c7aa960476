// The video set-up, run once at start-up: which adapter, how many rows,
// where video memory is, how cells are copied, the attribute set and the
// cursor shapes.
#pragma once

#include <cstdint>

namespace mv {

// AdapterFlags bits.
inline constexpr uint16_t AdapterColour = 0x80;  // the CRT controller is not at 3B4h
inline constexpr uint16_t AdapterMcga = 0x20;
inline constexpr uint16_t AdapterVga = 0x10;
inline constexpr uint16_t AdapterEga = 0x08;
inline constexpr uint16_t AdapterCga = 0x04;
inline constexpr uint16_t AdapterMono = 0x02;

extern uint16_t AdapterFlags;
extern uint16_t ColourAdapter;
extern uint16_t McgaAdapter;
extern uint16_t VgaAdapter;
extern uint16_t EgaAdapter;
extern uint16_t CgaAdapter;
extern uint16_t MonoAdapter;
extern uint16_t UseMonochromeSet;
// 1: the caller asked for black and white (the switch "/BW"); set by the
// start-up from the command line before the video set-up runs.
extern uint16_t BlackAndWhite;

extern uint16_t ScreenRows;   // 25, 43 or 50
extern uint8_t* VideoMemory;  // cell (1, 1)
extern uint16_t BlockCursor;
extern uint16_t HalfCursor;
extern uint16_t UnderlineCursor;
extern uint16_t StartCursorShape;

void SetUpScreen();
uint16_t DetectAdapter();
void SetFiftyRows();
void SetTwentyFiveRowsVga();
void SetFortyThreeRows();
void SetTwentyFiveRows();

}  // namespace mv
