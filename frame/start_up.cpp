#include "frame/start_up.h"

namespace mv {

uint16_t StandAlone = 1;
char CallerPath[CallerPathBytes] = {};
char CallerSwitch[ArgumentBytes] = {};
uint16_t BlackAndWhite = 0;
char CallerArgument1[ArgumentBytes] = {};
char CallerArgument2[ArgumentBytes] = {};
char DescriptionDirectory[ArgumentBytes] = {};
char HelpFilePath[ArgumentBytes] = {};
char PermanentChoicesPath[ArgumentBytes] = {};

uint8_t ScreenBuffer[ScreenBufferBytes] = {};
uint8_t SaverBuffer[SaverBufferBytes] = {};
uint8_t HelpBuffer[HelpBufferBytes] = {};
uint8_t WindowSaveBuffer[WindowSaveBufferBytes] = {};
uint8_t PrinterListBuffer[PrinterListBufferBytes] = {};

uint16_t KeptSoundEffects = 0;

}  // namespace mv
