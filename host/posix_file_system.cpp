#include "host/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace host {
namespace {

// Never a controlling terminal, never inherited by a program run by exec.
constexpr int kCommonFlags = O_CLOEXEC | O_NOCTTY;
constexpr mode_t kCreateMode = 0666;       // less the umask
constexpr mode_t kPermissionBits = 07777;  // with set-user-id, set-group-id and sticky
constexpr std::size_t kLinkRoomBytes = 256;
// A new file taken from under CreateNew more often than this is given up.
constexpr int kCreateAttempts = 4;
// Where Linux shows what each open descriptor leads to.
constexpr char kOpenFileLinks[] = "/proc/self/fd/";

FileStatus StatusOf(const struct stat& st, bool writable) {
    FileStatus s;
    s.isDirectory = S_ISDIR(st.st_mode);
    s.isRegular = S_ISREG(st.st_mode);
    s.readOnly = !writable;
    s.size = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    s.modified = st.st_mtime;
    return s;
}

// Whether the file at `path` (under `dirFd`) may be written by this user.
// A read-only file system does not make its files read-only: the file
// keeps its own permission, and writing it meets the read-only mount
// (EROFS), as a write-protected disk keeps its files' attributes.
bool Writable(int dirFd, const char* path) { return ::faccessat(dirFd, path, W_OK, AT_EACCESS) == 0 || errno == EROFS; }

// Whether the name `path` still leads to the open file `fd` (no link
// followed): a name can change hands between the moment it was opened and
// the moment it is trusted.
bool NameLeadsTo(const std::string& path, int fd) {
    struct stat named {};
    struct stat held {};
    if (::lstat(path.c_str(), &named) != 0 || ::fstat(fd, &held) != 0) return false;
    return named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

// The text of the symbolic link at `path`; 0 or -errno.
int LinkText(const std::string& path, std::string& text) {
    // The size lstat gives is the link's length, unless the file system
    // reports none (as /proc does); grow until the whole text fits.
    struct stat st {};
    std::size_t room =
        ::lstat(path.c_str(), &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : kLinkRoomBytes;
    for (;;) {
        text.resize(room);
        const ssize_t length = ::readlink(path.c_str(), text.data(), room);
        if (length < 0) return -errno;
        if (static_cast<std::size_t>(length) < room) {
            text.resize(static_cast<std::size_t>(length));
            return 0;
        }
        room *= 2;
    }
}

}  // namespace

int PosixFileSystem::Open(const std::string& path, OpenMode mode) {
    int flags = kCommonFlags;
    switch (mode) {
        case OpenMode::Read:
            flags |= O_RDONLY;
            break;
        case OpenMode::Write:
            flags |= O_WRONLY;
            break;
        case OpenMode::ReadWrite:
            flags |= O_RDWR;
            break;
    }
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -errno;
    // A directory opens for reading on Linux; as a file it is no use.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -EISDIR;
    }
    return fd;
}

int PosixFileSystem::Create(const std::string& path) {
    // Never through a symbolic link (ELOOP): a link left under a save's
    // temporary name would have the new bytes written over whatever file it
    // leads to, or make one where it points. Saves reach a linked file by
    // renaming a file of their own over it instead.
    int fd = -1;
    do {
        fd = ::open(path.c_str(), kCommonFlags | O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW, kCreateMode);
    } while (fd < 0 && errno == EINTR);
    return fd < 0 ? -errno : fd;
}

int PosixFileSystem::CreateNew(const std::string& path) {
    // O_EXCL makes the file only where no name is, and never through a
    // link. The lock comes a moment later: in between, another program
    // clearing leftovers (RemoveUnused, which looks only while it holds the
    // lock) may have taken the empty file for one and removed it, so the
    // name is trusted only once the lock is held and it still leads here.
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        int fd = -1;
        do {
            fd = ::open(path.c_str(), kCommonFlags | O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, kCreateMode);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return -errno;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            // A file system without locks: nobody can prove the file
            // unused there, so RemoveUnused leaves it too (it fails to lock).
            if (error == ENOLCK || error == EOPNOTSUPP || error == EINVAL) return fd;
            ::close(fd);
            // Held by a program removing it: the name is not free after all.
            return error == EWOULDBLOCK ? -EEXIST : -error;
        }
        if (NameLeadsTo(path, fd)) return fd;
        ::close(fd);  // removed (and perhaps made anew by another) meanwhile
    }
    return -EEXIST;
}

long PosixFileSystem::Read(int fd, void* buffer, std::size_t count) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0) break;  // end of file
        if (errno == EINTR) continue;
        if (done > 0) break;  // what was read counts; the error shows next time
        return -errno;
    }
    return static_cast<long>(done);
}

long PosixFileSystem::Write(int fd, const void* buffer, std::size_t count) {
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A disk that fills up mid-way: DOS reports the bytes written.
        if (done > 0) break;
        return n < 0 ? -errno : -ENOSPC;
    }
    return static_cast<long>(done);
}

long long PosixFileSystem::Seek(int fd, long long offset, int whence) {
    int how = SEEK_SET;
    switch (whence) {
        case 0:
            how = SEEK_SET;
            break;
        case 1:
            how = SEEK_CUR;
            break;
        case 2:
            how = SEEK_END;
            break;
        default:
            return -EINVAL;
    }
    const off_t position = ::lseek(fd, static_cast<off_t>(offset), how);
    return position < 0 ? -errno : static_cast<long long>(position);
}

int PosixFileSystem::Flush(int fd) {
    if (::fsync(fd) == 0) return 0;
    // A device or pipe has nothing to make durable.
    if (errno == EINVAL || errno == EROFS) return 0;
    return -errno;
}

int PosixFileSystem::Truncate(int fd, unsigned long long length) {
    if (length > static_cast<unsigned long long>(std::numeric_limits<off_t>::max())) return -EFBIG;
    int result = 0;
    do {
        result = ::ftruncate(fd, static_cast<off_t>(length));
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : -errno;
}

int PosixFileSystem::Close(int fd) {
    // Linux releases the descriptor even when close is interrupted.
    if (::close(fd) == 0 || errno == EINTR) return 0;
    return -errno;
}

int PosixFileSystem::Status(const std::string& path, FileStatus& status) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -errno;
    status = StatusOf(st, Writable(AT_FDCWD, path.c_str()));
    return 0;
}

namespace {

class PosixDirectoryStream final : public DirectoryStream {
public:
    explicit PosixDirectoryStream(DIR* directory) : directory_(directory) {}
    ~PosixDirectoryStream() override { ::closedir(directory_); }
    PosixDirectoryStream(const PosixDirectoryStream&) = delete;
    PosixDirectoryStream& operator=(const PosixDirectoryStream&) = delete;

    int Next(std::string& name) override {
        for (;;) {
            // readdir tells an error from the end only by errno.
            errno = 0;
            const dirent* entry = ::readdir(directory_);
            if (entry == nullptr) return errno == 0 ? 0 : -errno;
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
            name.assign(entry->d_name);
            return 1;
        }
    }

private:
    DIR* directory_;
};

}  // namespace

int PosixFileSystem::OpenDirectory(const std::string& directory, std::unique_ptr<DirectoryStream>& stream) {
    // Close-on-exec: a search still open is not handed to the program an
    // exec starts.
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | kCommonFlags);
    if (fd < 0) return -errno;
    DIR* opened = ::fdopendir(fd);
    if (opened == nullptr) {
        const int error = errno;
        ::close(fd);
        return -error;
    }
    stream = std::make_unique<PosixDirectoryStream>(opened);
    return 0;
}

int PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : -errno;
}

int PosixFileSystem::RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -errno;
    // A file system that cannot rename so: a second name made only where
    // none is, then the first one given up.
    if (::link(from.c_str(), to.c_str()) != 0) return -errno;
    if (::unlink(from.c_str()) != 0) {
        const int error = errno;
        (void)::unlink(to.c_str());  // the file keeps its first name
        return -error;
    }
    return 0;
}

int PosixFileSystem::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : -errno; }

int PosixFileSystem::RemoveUnused(const std::string& path) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0) return -errno;
    if (S_ISLNK(named.st_mode)) return -ELOOP;
    if (!S_ISREG(named.st_mode)) return -EINVAL;
    if (named.st_nlink != 1) return -EMLINK;
    int fd = -1;
    do {
        fd = ::open(path.c_str(), kCommonFlags | O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -errno;
    // Everything is decided while the lock is held: a file CreateNew made
    // is held by its descriptor until it is closed, and its maker trusts
    // the name only once it holds the lock itself.
    int result = 0;
    struct stat held {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        result = -errno;
    } else if (::fstat(fd, &held) != 0) {
        result = -errno;
    } else if (!S_ISREG(held.st_mode)) {
        result = -EINVAL;
    } else if (held.st_nlink != 1) {
        result = -EMLINK;
    } else if (!NameLeadsTo(path, fd)) {
        result = -EWOULDBLOCK;  // the name changed hands: another program's now
    } else if (::unlink(path.c_str()) != 0) {
        result = -errno;
    }
    ::close(fd);
    return result;
}

int PosixFileSystem::FinalPath(const std::string& path, std::string& final) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0) {
        if (errno != ENOENT) return -errno;
        final = path;  // nothing there yet
        return 0;
    }
    if (!S_ISLNK(named.st_mode)) {
        final = path;
        return 0;
    }
    // The kernel walks the links itself, with its own rules (a link in a
    // sticky, world-writable directory is followed only for its owner or
    // the directory's), and the descriptor tells where the walk ended.
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -errno;
    int result = LinkText(kOpenFileLinks + std::to_string(fd), final);
    if (result != 0) {
        // No /proc: the same walk by the C library, now that the kernel
        // has allowed it.
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr) {
            final = resolved;
            result = 0;
        }
    }
    ::close(fd);
    return result;
}

int PosixFileSystem::CopyAccess(const std::string& model, const std::string& path) {
    struct stat st {};
    if (::stat(model.c_str(), &st) != 0) return -errno;
    // Owner and group first: a change of owner may clear the set-id bits,
    // which the mode then puts back. Only the owner (or root) may give a
    // file away, and only to a group it belongs to: where that is refused
    // the file keeps this process's own, as any new file would.
    if (::chown(path.c_str(), st.st_uid, st.st_gid) != 0) {
        if (errno != EPERM) return -errno;
        if (::chown(path.c_str(), static_cast<uid_t>(-1), st.st_gid) != 0 && errno != EPERM) return -errno;
    }
    if (::chmod(path.c_str(), st.st_mode & kPermissionBits) != 0 && errno != EPERM) return -errno;
    return 0;
}

int PosixFileSystem::SyncDirectory(const std::string& directory) {
    int fd = -1;
    do {
        fd = ::open(directory.c_str(), kCommonFlags | O_RDONLY | O_DIRECTORY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -errno;
    int result = ::fsync(fd) == 0 ? 0 : -errno;
    // A file system that keeps no directory to sync has nothing to lose.
    if (result == -EINVAL || result == -EROFS) result = 0;
    ::close(fd);
    return result;
}

}  // namespace host
