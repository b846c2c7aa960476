// From a DOS path in the joined form to the host: each component is looked
// up in its host directory by an exact match first, then in upper and in
// lower case, and only then by any case (the first such name in the host's
// order), so that a name in a directory of thousands costs a few statuses.
// That last look reads the directory as a stream up to the first name that
// matches and keeps nothing of it: what it costs in memory does not grow
// with the directory, and the next look sees the directory as it is then.
// Only the names searches have just shown are remembered, a few hundred at
// most, each by the host name it was shown for while that name is there,
// so that a program opening the files a search has given it ("Epson.Mvp",
// shown as EPSON.MVP) does not read their directory again for each.
// A mapped drive whose host directory is missing is a drive that is not
// ready; an I/O error of the host is a disk that fails to read. Both reach
// the caller as a critical condition.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/dos/critical_error.h"
#include "pc/dos/names.h"
#include "pc/dos/paths.h"
#include "pc/host_file_system.h"

namespace pc {

// Whether a request writes: the critical-error call says so (AH bit 0).
enum class Intent : uint8_t { Read, Write };

struct ResolvedPath {
    char drive = 'C';
    bool isRoot = false;  // the path names the drive's root directory
    bool exists = false;  // the last component is on the host
    // The host directory that holds the last component (for the root: the
    // root itself).
    std::string directory;
    // The last component's host path: under its host name when it exists,
    // under the host form of the name as given when it does not.
    std::string hostPath;
    std::string hostName;  // the last component's host name (or as given)
    host::FileStatus status{};
};

// The names searches have shown that are remembered: enough for a
// program's list of one directory's files (a list of printers takes 255),
// and far fewer than a directory may hold.
inline constexpr std::size_t kShownNamesRemembered = 256;

class DosPathResolver {
public:
    DosPathResolver(const DosDrives& drives, host::FileSystem& files);

    // Looks `path` up. Every component before the last must be a directory
    // on the host (else kDosPathNotFound); the last one may be missing.
    // Returns 0 or a DOS error; a critical condition is raised into
    // `condition` (and the answer is then to be ignored).
    [[nodiscard]] uint16_t Resolve(const DosPath& path, Intent intent, ResolvedPath& resolved,
                                   CriticalCondition& condition);

    // Only the directory that holds the last component (for a search).
    [[nodiscard]] uint16_t ResolveDirectory(const DosPath& path, Intent intent, std::string& directory,
                                            CriticalCondition& condition);

    // Makes sure the drive is ready; false when a condition was raised.
    [[nodiscard]] bool DriveReady(char drive, Intent intent, CriticalCondition& condition);

    host::FileSystem& Files() { return files_; }
    const DosDrives& Drives() const { return drives_; }

    // A search has shown the 8.3 name `shortName` for the host name
    // `hostName` in `directory`: remembered (in place of the oldest) when
    // no usual case of the name is that host name.
    void NoteShown(const std::string& directory, const char* shortName, const std::string& hostName);

private:
    struct ShownName {
        std::string directory;
        std::string dosName;  // upper case, as a search shows it
        std::string hostName;
    };
    // The newest of the names remembered for `dosName` (upper case) in
    // `directory`, or nullptr.
    ShownName* Shown(const std::string& directory, const std::string& dosName);
    // The host name of `dosName` in `directory`: 0, -ENOENT, or -errno.
    [[nodiscard]] int LookUp(const std::string& directory, std::string_view dosName, std::string& hostName,
                             host::FileStatus& status);
    // The components before the last one.
    [[nodiscard]] uint16_t WalkDirectories(const DosPath& path, Intent intent, std::string& directory,
                                           CriticalCondition& condition);

    const DosDrives& drives_;
    host::FileSystem& files_;
    std::array<ShownName, kShownNamesRemembered> shown_{};
    std::size_t nextShown_ = 0;  // where the next one goes, over the oldest
};

// The disk-area-and-write bits of a critical condition for a directory
// operation.
uint8_t DirectoryAreaFlags(Intent intent);

}  // namespace pc
