// The help folder's shared variables: which help a screen asks for, and the
// text last read from the help file. Its sizes are constants of
// help/help_file.h.
#pragma once

#include <cstdint>

#include "help/help_file.h"

namespace mv {

// The help number for the help key, 0 for the list of general topics; set by every screen before it waits
// for keys, put back by the help viewer and the critical-error handler.
extern int16_t HelpContext;
// The help file's index, then the text of the number asked for; written by ReadHelpText, kept and put back
// by the critical-error handler.
extern uint8_t HelpTextBuffer[HelpTextBufferBytes];
// How many bytes of HelpTextBuffer the last read filled; written by ReadHelpText, put back by the
// critical-error handler.
extern uint16_t HelpTextBytes;

}  // namespace mv
