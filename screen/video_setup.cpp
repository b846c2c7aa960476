// Video set-up (being filled in).
#include "screen/video_setup.h"

namespace mv {

uint16_t AdapterFlags = 0;
uint16_t ColourAdapter = 0;
uint16_t McgaAdapter = 0;
uint16_t VgaAdapter = 0;
uint16_t EgaAdapter = 0;
uint16_t CgaAdapter = 0;
uint16_t MonoAdapter = 0;
uint16_t UseMonochromeSet = 0;
uint16_t ScreenRows = 25;
uint8_t* VideoMemory = nullptr;
uint16_t BlockCursor = 0x0007;
uint16_t HalfCursor = 0x0407;
uint16_t UnderlineCursor = 0x0607;
uint16_t StartCursorShape = 0x0607;

void SetUpScreen() {}
uint16_t DetectAdapter() { return 0; }
void SetFiftyRows() {}
void SetTwentyFiveRowsVga() {}
void SetFortyThreeRows() {}
void SetTwentyFiveRows() {}

}  // namespace mv
