// The frame's shared variables: what the start-up read from the command line
// and the environment, and the main menu's state. Each is defined beside the
// code that fills it; the constants that size them stay with that code.
#pragma once

#include <cstdint>

#include "frame/start_up.h"

namespace mv {

// 1 when MVPRINT is absent and the program was started on its own; set by ReadCommandLine.
extern uint16_t StandAlone;
// The word processor's program, to return to; set by ReadCommandLine, asked for again by ReturnToCaller.
extern char CallerPath[CallerPathBytes];
// The caller's switch ("/BW" asks for black and white); set by ReadCommandLine.
extern char CallerSwitch[ArgumentBytes];
// The two arguments handed back to the caller unchanged; set by ReadCommandLine.
extern char CallerArgument1[ArgumentBytes];
extern char CallerArgument2[ArgumentBytes];
// The directory of the descriptions; set by FindHomeDirectory, changed by the list's and the save's prompts.
extern char DescriptionDirectory[ArgumentBytes];
// The home's help file (home + "MV.HLP"); set by FindHomeDirectory.
extern char HelpFilePath[ArgumentBytes];
// The home's permanent choices (home + "MV.SYS"); set by FindHomeDirectory.
extern char PermanentChoicesPath[ArgumentBytes];
// The SoundEffects value read at start-up, kept aside while the run is silent, and what MV.SYS receives
// when the block is written; set by the program's entry.
extern uint16_t KeptSoundEffects;

// The main menu's highlighted line, 1..4, kept between visits; written by RunMainMenu.
extern uint16_t MenuChoice;
// Menu line 3, which names the current entry mode; written by BuildEntryModeLine.
extern char EntryModeLine[64];

}  // namespace mv
