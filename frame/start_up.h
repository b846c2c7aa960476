// What the start-up reads from the command line and the environment.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mv {

inline constexpr std::size_t CallerPathBytes = 85;  // 84 characters and the NUL
inline constexpr std::size_t ArgumentBytes = 81;    // 80 characters and the NUL
inline constexpr std::size_t HomeDirectoryLimit = 79;

extern uint16_t StandAlone;  // 1: MVPRINT absent, started on its own
extern char CallerPath[CallerPathBytes];
extern char CallerSwitch[ArgumentBytes];
extern char CallerArgument1[ArgumentBytes];
extern char CallerArgument2[ArgumentBytes];
extern char DescriptionDirectory[ArgumentBytes];
extern char HelpFilePath[ArgumentBytes];
extern char PermanentChoicesPath[ArgumentBytes];  // home + "MV.SYS"

// StandAlone from MVPRINT; with MVPRINT present, the caller's path, switch
// and arguments (each cut to its limit), and BlackAndWhite from the switch.
void ReadCommandLine(int argc, char** argv);
// The home directory (MV upper-cased, else the current drive and directory)
// gives DescriptionDirectory, HelpFilePath and PermanentChoicesPath.
void FindHomeDirectory();

// The SoundEffects value read at start-up, kept aside while the run is
// silent; it is what MV.SYS receives when the block is written.
extern uint16_t KeptSoundEffects;

}  // namespace mv
