// What the start-up reads from the command line and the environment.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mv {

inline constexpr std::size_t CallerPathBytes = 85;  // 84 characters and the NUL
inline constexpr std::size_t ArgumentBytes = 81;    // 80 characters and the NUL
inline constexpr std::size_t HomeDirectoryLimit = 79;

// StandAlone from MVPRINT; with MVPRINT present, the caller's path, switch
// and arguments (each cut to its limit), and BlackAndWhite from the switch.
void ReadCommandLine(int argc, char** argv);
// The home directory (MV upper-cased, else the current drive and directory)
// gives DescriptionDirectory, HelpFilePath and PermanentChoicesPath.
void FindHomeDirectory();

}  // namespace mv
