/*
 * Puts the host file calls straight onto POSIX ones, so a test's files are real files on the
 * machine running it. Open and Create hand back a kernel descriptor, which the caller passes to
 * Read, Write, Seek, Flush and Truncate and must give to Close. Results of zero or more mean
 * success and negative ones are -errno. No state is kept here between calls.
 */
#include "tests/support/plain_file_system.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mvtest {
namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask, as the shell's tools do

// Call it directly after the failed call, before anything else can change errno.
int Failure() { return -errno; }

int OpenFlags(host::OpenMode mode) {
    switch (mode) {
        case host::OpenMode::Read: return O_RDONLY;
        case host::OpenMode::Write: return O_WRONLY;
        case host::OpenMode::ReadWrite: return O_RDWR;
    }
    // Reached only for a value outside the enumeration; read-only is the choice that cannot alter
    // a file.
    return O_RDONLY;
}

}  // namespace

int PlainFileSystem::Open(const std::string& path, host::OpenMode mode) {
    const int fd = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC);
    return fd >= 0 ? fd : Failure();
}

int PlainFileSystem::Create(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
    return fd >= 0 ? fd : Failure();
}

// One successful read is enough, so the result may be less than `count`, and 0 means end of file.
// Only a read broken off by a signal is tried again.
long PlainFileSystem::Read(int fd, void* buffer, std::size_t count) {
    for (;;) {
        const ssize_t moved = ::read(fd, buffer, count);
        if (moved >= 0) return static_cast<long>(moved);
        if (errno != EINTR) return Failure();
    }
}

long PlainFileSystem::Write(int fd, const void* buffer, std::size_t count) {
    // A short write to a regular file means the disk is full: report what
    // went out, as the DOS model expects.
    std::size_t done = 0;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (done < count) {
        const ssize_t moved = ::write(fd, bytes + done, count - done);
        if (moved < 0) {
            if (errno == EINTR) continue;
            // Bytes already written outrank the error: if 600 of 1000 go out and the next write
            // fails with ENOSPC, the result is 600. The error itself is returned only when nothing
            // was written.
            if (done > 0) break;
            return Failure();
        }
        if (moved == 0) break;
        done += static_cast<std::size_t>(moved);
    }
    return static_cast<long>(done);
}

// Takes 0, 1 and 2 for start, current position and end, and maps them to the system's names rather
// than relying on equal values. Any other value is refused without touching the file position.
long long PlainFileSystem::Seek(int fd, long long offset, int whence) {
    int origin = SEEK_SET;
    if (whence == 1) origin = SEEK_CUR;
    else if (whence == 2) origin = SEEK_END;
    else if (whence != 0) return -EINVAL;
    const off_t position = ::lseek(fd, static_cast<off_t>(offset), origin);
    return position >= 0 ? static_cast<long long>(position) : Failure();
}

int PlainFileSystem::Flush(int fd) { return ::fsync(fd) == 0 ? 0 : Failure(); }

int PlainFileSystem::Truncate(int fd, unsigned long long length) {
    return ::ftruncate(fd, static_cast<off_t>(length)) == 0 ? 0 : Failure();
}

// Not repeated on EINTR as Read is: on Linux the descriptor is already released by then, and its
// number may have been reused.
int PlainFileSystem::Close(int fd) { return ::close(fd) == 0 ? 0 : Failure(); }

int PlainFileSystem::Status(const std::string& path, host::FileStatus& status) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Failure();
    status.isDirectory = S_ISDIR(info.st_mode);
    status.isRegular = S_ISREG(info.st_mode);
    // Asks the kernel about this user's actual access instead of reading the mode bits, so a
    // read-only mount counts too.
    status.readOnly = ::access(path.c_str(), W_OK) != 0;
    status.size = static_cast<uint64_t>(info.st_size);
    status.modified = info.st_mtime;
    return 0;
}

int PlainFileSystem::List(const std::string& directory, std::vector<host::DirectoryEntry>& entries) {
    DIR* listing = ::opendir(directory.c_str());
    if (listing == nullptr) return Failure();
    // Names are joined to the directory for the look-up, without doubling a slash: "/tmp" gives
    // "/tmp/", while "/" stays as it is.
    const std::string prefix = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        // The directory's links to itself and its parent are not passed on. Other entries are
        // appended in the order the kernel gives them, after whatever `entries` already held.
        if (name == "." || name == "..") continue;
        host::DirectoryEntry found;
        found.name = name;
        // An entry that vanished between the listing and the look is left out.
        if (Status(prefix + name, found.status) == 0) entries.push_back(found);
    }
    ::closedir(listing);
    return 0;
}

int PlainFileSystem::Rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : Failure();
}

int PlainFileSystem::Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : Failure();
}

}  // namespace mvtest
