#include "tools/mvp/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/posix_file_system.h"
#include "pc/dos/file_replace.h"

namespace mvp {

namespace {

constexpr std::size_t kReadChunkBytes = 1 << 16;

// A descriptor closed when it goes, on every way out of a read.
class OpenDescriptor {
public:
    explicit OpenDescriptor(int fd) : fd_(fd) {}
    ~OpenDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenDescriptor(const OpenDescriptor&) = delete;
    OpenDescriptor& operator=(const OpenDescriptor&) = delete;
    [[nodiscard]] int Get() const { return fd_; }

private:
    int fd_ = -1;
};

std::string TooLarge(const ReadLimit& limit) {
    return "more than " + std::to_string(limit.mostBytes) + " bytes, the most read of " + limit.what;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, const ReadLimit& limit, std::string& error) {
    const bool standardInput = path == "-";
    const OpenDescriptor file(standardInput ? ::dup(STDIN_FILENO)
                                            : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    const bool regular = S_ISREG(status.st_mode);
    if (!standardInput && !regular) {
        error = S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file";
        return std::nullopt;
    }
    if (regular && static_cast<uintmax_t>(status.st_size) > limit.mostBytes) {
        error = TooLarge(limit);
        return std::nullopt;
    }
    // A regular file is read as any other from here (O_NONBLOCK served the
    // open alone).
    if (!standardInput) {
        const int flags = ::fcntl(file.Get(), F_GETFL);
        if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
            error = std::strerror(errno);
            return std::nullopt;
        }
    }
    // One byte past the limit at most: enough to know that there is more.
    std::vector<uint8_t> bytes;
    uint8_t chunk[kReadChunkBytes];
    for (;;) {
        const std::size_t room = limit.mostBytes + 1 - bytes.size();
        const ssize_t got = ::read(file.Get(), chunk, std::min(sizeof(chunk), room));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > limit.mostBytes) {
            error = TooLarge(limit);
            return std::nullopt;
        }
    }
    return bytes;
}

namespace {

constexpr std::size_t kNameMostBytes = NAME_MAX;

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// A name for the new file in the same directory as `path`: its name, the
// process number and ".new", the name shortened as far as needed for the
// whole to stay within what a directory entry holds (a file whose name is
// near that length can be written as well as any other).
std::string TemporaryBeside(const std::string& path) {
    const std::string suffix = "." + std::to_string(::getpid()) + ".new";
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string name = path.substr(nameStart);
    if (name.size() + suffix.size() > kNameMostBytes) name.resize(kNameMostBytes - suffix.size());
    return path.substr(0, nameStart) + name + suffix;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    if (path == "-") {
        if (WriteAll(STDOUT_FILENO, bytes)) return true;
        error = std::strerror(errno);
        return false;
    }
    // A pipe or a device (/dev/null, /dev/stdout, a shell's process
    // substitution) takes the bytes as they come, as it would from any
    // program; it is never replaced by a file.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            error = std::strerror(errno);
            return false;
        }
        const bool written = WriteAll(fd, bytes);
        const int writeError = errno;
        const bool closed = ::close(fd) == 0 || errno == EINTR;
        if (!written || !closed) {
            error = std::strerror(written ? errno : writeError);
            return false;
        }
        return true;
    }
    // The same steps as the facility's saves: a new file beside the old one,
    // made durable, then put in its place by the one replacement the machine
    // uses (the old file's permissions kept, a symbolic link written
    // through, the directory synced). The process number keeps two builds
    // of one file from sharing a temporary.
    host::PosixFileSystem files;
    // A file its user may not write (a read-only one, through links or not)
    // is kept, as the facility's saves and the shell's redirections keep
    // it: renaming over it would be allowed, and would lose it.
    if (host::FileStatus status; files.Status(path, status) == 0 && status.isRegular && status.readOnly) {
        error = std::strerror(EACCES);
        return false;
    }
    const std::string temporary = TemporaryBeside(path);
    const int fd = files.Create(temporary);
    if (fd < 0) {
        error = std::strerror(-fd);
        return false;
    }
    const long wrote = files.Write(fd, bytes.data(), bytes.size());
    int result = wrote < 0 ? static_cast<int>(wrote) : (static_cast<std::size_t>(wrote) == bytes.size() ? 0 : -ENOSPC);
    if (result == 0) result = files.Flush(fd);
    const int closed = files.Close(fd);
    if (result == 0) result = closed;
    if (result == 0) result = pc::ReplaceFile(files, temporary, path);
    if (result != 0) {
        (void)files.Remove(temporary);  // nothing there when the replacement took it
        error = std::strerror(-result);
        return false;
    }
    return true;
}

bool FlushStandardOutput(std::string& error) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && std::ferror(stdout) == 0) return true;
    // An earlier write may have failed while the last flush had nothing left.
    error = errno != 0 ? std::strerror(errno) : "a write failed";
    return false;
}

}  // namespace mvp
