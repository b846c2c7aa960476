// Host files, as the machine's MS-DOS model reaches them. Paths here are host
// paths ("/home/ana/prn/EPSON.MVP"); the DOS model maps drive letters and
// DOS names onto them. Every call reports failure as a negative errno value.
// Declared by the machine beside its host interface (host_interface.h) and
// implemented in host/ (over POSIX calls) and by the tests' doubles.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

namespace host {

enum class OpenMode : uint8_t { Read, Write, ReadWrite };

struct FileStatus {
    bool isDirectory = false;
    bool isRegular = false;
    // No write permission for this user. A read-only mount does not make its
    // files read-only: writing there fails with EROFS instead.
    bool readOnly = false;
    uint64_t size = 0;
    std::time_t modified = 0;
};

// The names of one directory, read one at a time in the host's order,
// without "." and "..". Nothing of them is kept: a directory of any size
// costs the same. The directory stays open until the stream is destroyed;
// a name made or removed meanwhile may or may not be given, as the host's
// own reading of a directory goes.
class DirectoryStream {
public:
    virtual ~DirectoryStream() = default;
    // 1 with the next name in `name` (as stored: any case, any length), 0
    // at the end, or -errno. After an error the next call tries again.
    [[nodiscard]] virtual int Next(std::string& name) = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // An open file descriptor (>= 0) or -errno.
    [[nodiscard]] virtual int Open(const std::string& path, OpenMode mode) = 0;
    // Creates or truncates a file for reading and writing (mode 0666 less
    // umask); a symbolic link at `path` is refused (-ELOOP), never followed.
    [[nodiscard]] virtual int Create(const std::string& path) = 0;
    // Creates a file only where the name is free, for reading and writing
    // (mode 0666 less umask): a name taken by anything, a link that leads
    // nowhere included, gives -EEXIST and is left as it is. The new file is
    // held for the descriptor until it is closed (the host's advisory
    // lock), so that no other program takes it for a leftover and removes
    // it while it is in use (RemoveUnused).
    [[nodiscard]] virtual int CreateNew(const std::string& path) = 0;
    // Bytes moved, or -errno.
    [[nodiscard]] virtual long Read(int fd, void* buffer, std::size_t count) = 0;
    [[nodiscard]] virtual long Write(int fd, const void* buffer, std::size_t count) = 0;
    // New position from the start, or -errno. whence: 0 start, 1 current, 2 end.
    virtual long long Seek(int fd, long long offset, int whence) = 0;
    // Makes the written data durable before a rename relies on it; 0 or -errno.
    [[nodiscard]] virtual int Flush(int fd) = 0;
    // Sets the file's length to `length` (cutting or extending it), as DOS
    // does for a write of 0 bytes; 0 or -errno. A file system that cannot
    // answers -ENOSYS.
    [[nodiscard]] virtual int Truncate(int fd, unsigned long long length) {
        (void)fd;
        (void)length;
        return -ENOSYS;
    }
    [[nodiscard]] virtual int Close(int fd) = 0;

    // 0 or -errno.
    [[nodiscard]] virtual int Status(const std::string& path, FileStatus& status) = 0;
    // Opens `directory` to read its names (DirectoryStream); 0 with
    // `stream` set, or -errno. The stream must not outlive this file system.
    [[nodiscard]] virtual int OpenDirectory(const std::string& directory, std::unique_ptr<DirectoryStream>& stream) = 0;
    // Renames, replacing an existing target in one step; 0 or -errno.
    [[nodiscard]] virtual int Rename(const std::string& from, const std::string& to) = 0;
    // Renames only where the name `to` is free: -EEXIST when it is taken
    // (by anything, a link included), so that nothing is replaced.
    [[nodiscard]] virtual int RenameNoReplace(const std::string& from, const std::string& to) = 0;
    [[nodiscard]] virtual int Remove(const std::string& path) = 0;
    // Removes the plain file at `path` only where nothing else can be
    // using it: never a symbolic link (-ELOOP) nor a file with another name
    // (-EMLINK), whose removal would change what some other name shows;
    // never a file some descriptor holds (-EWOULDBLOCK: a file of
    // CreateNew's still open, in this program or another); anything but a
    // plain file gives -EINVAL.
    [[nodiscard]] virtual int RemoveUnused(const std::string& path) = 0;

    // Where the host's own walk through symbolic links leads from `path`,
    // as an absolute or a given path, so that the host's rules for links
    // (those of shared directories among them) decide: `path` itself when
    // its last component is no link, or when nothing is there; -ENOENT for
    // a link whose target is missing, -ELOOP for links in a circle, -EACCES
    // for a link the host will not follow.
    [[nodiscard]] virtual int FinalPath(const std::string& path, std::string& final) = 0;
    // Gives the file `path` the permission bits of the file `model`, and
    // its owner and group as far as this process may set them; 0 or -errno.
    [[nodiscard]] virtual int CopyAccess(const std::string& model, const std::string& path) = 0;
    // Makes the names in `directory` durable (what a rename or a removal
    // changed in it); 0 or -errno.
    [[nodiscard]] virtual int SyncDirectory(const std::string& directory) = 0;
};

}  // namespace host
