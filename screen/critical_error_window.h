// The " DOS Critical Error " window over rows 10 to 15: which device met
// which error, in words, and the keys that answer it.
#pragma once

#include <cstdint>

namespace mv {

// Saves rows 10 to 15 (SaveWindowBand) and draws the window for DOS's
// error code and device word (bit 15 set: not a disk; else the drive
// number in the low byte, 0 for A).
void OpenCriticalErrorWindow(uint8_t errorCode, uint16_t deviceWord);

// Puts rows 10 to 15 back as they were (RestoreWindowBand).
void CloseCriticalErrorWindow();

}  // namespace mv
