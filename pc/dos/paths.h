// DOS paths and drives. A DOS path is brought to one form before anything
// touches the host: its drive, and its components from that drive's root
// with "." and ".." worked out ("/" is taken as "\", ".." at the root stays
// at the root, so a path never leaves its drive). Each drive letter maps to
// a host directory; C: is the host's root unless mapped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/machine.h"

namespace pc {

// Characters of a path the program passes, before its NUL: DOS takes
// paths in 128-byte buffers.
inline constexpr std::size_t kDosPathInputLimit = 127;
// Characters of a directory from the root, its leading "\" included: DOS
// keeps a drive's current directory in 64 bytes after "d:" (service 47h
// gives it without the "\", with its NUL, in 64 bytes).
inline constexpr std::size_t kDosDirectoryLimit = 64;
// The joined form holds a current directory and a whole relative path.
inline constexpr std::size_t kDosPathCapacity = kDosDirectoryLimit + 1 + kDosPathInputLimit + 1;

inline constexpr char kDosSeparator = '\\';
inline constexpr std::size_t kDriveCount = 26;

// What a path is for: only a directory search lets its last component hold
// wildcards.
enum class PathUse : uint8_t { File, Search };

struct DosPath {
    char drive = 'C';  // upper case
    // "\NAME\NAME": the components from the root, case as given; empty for
    // the root itself. Always NUL-ended.
    char text[kDosPathCapacity] = {};
    uint16_t length = 0;
    // The path ended with a separator ("D:\MV\"): its last component, if
    // any, was given as a directory.
    bool trailingSeparator = false;

    bool IsRoot() const { return length == 0; }
    // The last component ("" for the root).
    std::string_view FinalComponent() const;
    // The components before the last one, as "\A\B" ("" when the last one
    // is in the root).
    std::string_view DirectoryPart() const;
};

// The drives of the machine and their current directories.
class DosDrives {
public:
    explicit DosDrives(const MachineSettings& settings);

    bool Exists(char letter) const;
    // A mapped drive can be "not ready" (its host directory missing); the
    // host root is always there.
    bool IsMapped(char letter) const;
    // The host directory of an existing drive, without a trailing "/"
    // (except for the host root "/").
    const std::string& HostRoot(char letter) const;
    // A drive mapped with its write-protect tab set (DriveMapping).
    bool IsWriteProtected(char letter) const;

    char CurrentDrive() const { return currentDrive_; }
    // The current directory of `letter` in the joined form: the settings'
    // one on the current drive, the root on the others. nullptr when the
    // settings gave one that DOS cannot hold (too long or malformed).
    const DosPath* CurrentDirectory(char letter) const;

private:
    std::array<std::string, kDriveCount> roots_{};
    std::array<bool, kDriveCount> exists_{};
    std::array<bool, kDriveCount> mapped_{};
    std::array<bool, kDriveCount> writeProtected_{};
    char currentDrive_ = 'C';
    DosPath currentDirectory_{};
    bool currentDirectoryValid_ = false;
    DosPath rootDirectory_{};
};

// Brings `input` (NUL-ended, any case, "/" or "\") to the joined form.
// Returns 0, or kDosPathNotFound for a path DOS cannot take: longer than
// DOS allows (its directory over 64 characters), naming a drive that does
// not exist, an empty component in the middle ("A\\B"), a wildcard (outside
// the last component of a search) or a character DOS refuses.
[[nodiscard]] uint16_t ParseDosPath(const char* input, const DosDrives& drives, PathUse use, DosPath& path);

// The host path of `name` in the host directory `directory`.
std::string JoinHostPath(const std::string& directory, std::string_view name);

}  // namespace pc
