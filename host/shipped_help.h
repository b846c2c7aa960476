// The help file shipped with the program, for a product home without its
// own MV.HLP. Where it is, in this order:
//
//   MVINST_HELP     names it (a host path); set but empty: none
//   beside the executable, MV.HLP (a build tree)
//   the data directory seen from the executable, ../share/mvinst/MV.HLP
//   (an installation, wherever its prefix)
//   the installed data directory configured at build time, MV.HLP
//
// The machine reaches it as a drive of its own (the last letter no other
// drive takes, normally Z:) whose root is the file's directory: the data
// directory, which also holds the starter library of descriptions as its
// directory printers/, PRINTERS to DOS (Z:\PRINTERS). A build tree (MV.HLP
// and printers/ made side by side) and an installation (share/mvinst/)
// have it alike. The drive is write-protected in the machine, whatever the
// host allows, so that no save spoils the library: a description taken
// from it is saved in a directory of the user's own.
//
// The drive follows the help file in use. MVINST_HELP naming a file
// elsewhere makes that file's directory the drive, and its printers/ the
// library (none when it has none); MVINST_HELP set but empty gives no
// shipped help and so no drive and no library.
#pragma once

#include <string>
#include <vector>

#include "pc/machine_settings.h"

namespace host {

// The host path of the shipped help file, or "" when there is none.
// `isFile` tells whether a host path is a regular file. MVINST_HELP naming
// no file is a problem reported in `problems`.
std::string FindShippedHelp(const std::vector<std::string>& environment, const std::string& executablePath,
                            const std::string& installedDirectory, bool (*isFile)(const std::string&),
                            std::vector<std::string>& problems);

// The DOS name of the starter library's directory on the drive of the
// shipped help.
inline constexpr const char* kLibraryDirectoryName = "PRINTERS";

// Gives the machine `hostPath` (when not ""): a write-protected drive for
// its directory and settings.shippedHelpFile its DOS path. A file DOS cannot name (not an 8.3
// name), or no free drive letter, is a problem reported in `problems`.
void ShareShippedHelp(const std::string& hostPath, pc::MachineSettings& settings, std::vector<std::string>& problems);

// True for a regular file (after symbolic links).
bool IsRegularFile(const std::string& hostPath);

// The installed data directory this build was configured with.
std::string InstalledDataDirectory();

}  // namespace host
