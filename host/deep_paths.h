// Paths DOS cannot reach. DOS holds 64 characters of a directory from a
// drive's root, in code page 437; the word processor may pass its program's
// path from further down, or from a directory whose name has no form in the
// code page, and the working directory may lie so too. Such a directory is
// given a drive of its own, the first letter from D: that no drive has, so
// that the facility can find what lies there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pc/machine_settings.h"

namespace host {

// The first letter from D: that no drive has; nothing when all are taken.
[[nodiscard]] std::optional<char> FreeDriveLetter(const std::vector<pc::DriveMapping>& drives);

// The letter of the drive whose root is `hostDirectory` (absolute, normal),
// given the first free one when no drive is rooted there; nothing when no
// letter is free.
[[nodiscard]] std::optional<char> DriveRootedAt(const std::string& hostDirectory,
                                                std::vector<pc::DriveMapping>& drives);

// A path to a file as the host gives it (UTF-8; "\" or "/", with or
// without its drive, from the root or from the current directory) whose
// directory DOS cannot hold (deeper than 64 characters of code page 437, or
// a name without a form there) but which is on the host, as the path of a
// drive rooted at that directory: "C:\HOME\...\WP\MV.EXE" becomes
// "E:\MV.EXE", the drive added to `machine`. Any other path, and one whose
// file name has no DOS form, comes back as it is.
[[nodiscard]] std::string ReachablePath(const std::string& path, pc::MachineSettings& machine);

// Started by the word processor (MVPRINT in the environment), its
// program's path, the first of `arguments`, made reachable so. It stays a
// host text: the machine gives it to the program, with the other
// arguments, in code page 437 (pc/dos/command_line.h).
void MakeCallerReachable(std::vector<std::string>& arguments, pc::MachineSettings& machine);

}  // namespace host
