// The work buffers.
#include "screen/work_buffers.h"

#include "screen/screen_variables.h"

namespace mv {

// Static, so there is nothing to allocate at start-up and nothing that can
// fail: they exist for the whole run.
uint8_t ScreenBuffer[ScreenBufferBytes] = {};
uint8_t SaverBuffer[SaverBufferBytes] = {};
uint8_t HelpBuffer[HelpBufferBytes] = {};
uint8_t WindowSaveBuffer[WindowSaveBufferBytes] = {};
uint8_t PrinterListBuffer[PrinterListBufferBytes] = {};

}  // namespace mv
