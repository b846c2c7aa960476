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

void SetUpScreen();
uint16_t DetectAdapter();
void SetFiftyRows();
void SetTwentyFiveRowsVga();
void SetFortyThreeRows();
void SetTwentyFiveRows();

}  // namespace mv
