#include "tests/support/fault_file_system.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace mvtest {
namespace {

// The components of an absolute or relative path, with "." dropped and ".."
// taking away the one before it (never above the root).
std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

}  // namespace

bool PathIsUnder(const std::string& path, const std::string& directory) {
    const std::vector<std::string> inner = Components(path);
    const std::vector<std::string> outer = Components(directory);
    if (inner.size() < outer.size()) return false;
    return std::equal(outer.begin(), outer.end(), inner.begin());
}

FaultFileSystem::FaultFileSystem(host::FileSystem& files, FileFaults faults)
    : files_(files), faults_(std::move(faults)) {}

bool FaultFileSystem::WriteProtected(const std::string& path) const {
    return std::any_of(faults_.writeProtected.begin(), faults_.writeProtected.end(),
                       [&](const std::string& directory) { return PathIsUnder(path, directory); });
}

bool FaultFileSystem::Failing(const std::string& path) const {
    return std::any_of(faults_.failing.begin(), faults_.failing.end(),
                       [&](const std::string& directory) { return PathIsUnder(path, directory); });
}

bool FaultFileSystem::Full(const std::string& path) const {
    return std::any_of(faults_.full.begin(), faults_.full.end(),
                       [&](const std::string& directory) { return PathIsUnder(path, directory); });
}

bool FaultFileSystem::CutShort(const std::string& path) const {
    return std::any_of(faults_.cutShort.begin(), faults_.cutShort.end(),
                       [&](const std::string& file) { return PathIsUnder(path, file); });
}

void FaultFileSystem::LiftFaults() {
    faults_.writeProtected.clear();
    faults_.failing.clear();
    faults_.full.clear();
}

int FaultFileSystem::WriteFault(int fd) const {
    const auto open = openPaths_.find(fd);
    if (open == openPaths_.end()) return 0;
    if (WriteProtected(open->second)) return -EROFS;
    if (Failing(open->second)) return -EIO;
    if (Full(open->second)) return -ENOSPC;
    return 0;
}

bool FaultFileSystem::Reversed(const std::string& directory) const {
    return std::any_of(faults_.reversedListing.begin(), faults_.reversedListing.end(),
                       [&](const std::string& root) { return PathIsUnder(directory, root); });
}

std::string FaultFileSystem::PathOf(int fd) const {
    const auto open = openPaths_.find(fd);
    return open == openPaths_.end() ? std::string() : open->second;
}

void FaultFileSystem::Called() {
    if (++calls_ != faults_.pauseBeforeCall) return;
    const char paused = kPaused;
    char resume = 0;
    // Nobody to tell, or nobody to let the run go on: it goes on.
    if (::write(faults_.pausedFd, &paused, 1) != 1) return;
    while (::read(faults_.resumeFd, &resume, 1) < 0 && errno == EINTR) {
    }
    if (resume == kKillHere) ::raise(SIGKILL);
}

void FaultFileSystem::Stepped(const char* what, const std::string& path) {
    ++steps_;
    if (!faults_.stepLog.empty()) {
        if (std::FILE* log = std::fopen(faults_.stepLog.c_str(), "a")) {
            std::fprintf(log, "%s%s %s\n", faults_.stepLogName.c_str(), what, path.c_str());
            std::fclose(log);
        }
    }
    if (faults_.stopAfterStep == 0 || steps_ != faults_.stopAfterStep) return;
    std::fprintf(stderr, "mvtest: stopped after step %u, %s %s\n", static_cast<unsigned>(steps_), what, path.c_str());
    std::fflush(nullptr);
    ::_exit(kStoppedByFault);
}

int FaultFileSystem::Open(const std::string& path, host::OpenMode mode) {
    Called();
    const bool refused = std::any_of(faults_.unreadable.begin(), faults_.unreadable.end(),
                                     [&](const std::string& file) { return PathIsUnder(path, file); });
    if (refused && mode != host::OpenMode::Write) return -EACCES;
    const bool guarded = WriteProtected(path);
    if (guarded && mode != host::OpenMode::Read) {
        // A read-only file system refuses only what it could not do: a
        // missing file is still reported as missing.
        host::FileStatus status;
        const int found = files_.Status(path, status);
        if (found < 0) return found;
        return status.isDirectory ? -EISDIR : -EROFS;
    }
    const int fd = files_.Open(path, mode);
    if (fd >= 0) openPaths_[fd] = path;
    return fd;
}

int FaultFileSystem::Create(const std::string& path) {
    Called();
    if (WriteProtected(path)) return -EROFS;
    const int fd = files_.Create(path);
    if (fd >= 0) {
        openPaths_[fd] = path;
        writtenDescriptors_.insert(fd);
        Stepped("create", path);
    }
    return fd;
}

int FaultFileSystem::CreateNew(const std::string& path) {
    Called();
    if (WriteProtected(path)) return -EROFS;
    const int fd = files_.CreateNew(path);
    if (fd >= 0) {
        openPaths_[fd] = path;
        writtenDescriptors_.insert(fd);
        Stepped("create", path);
    }
    return fd;
}

long FaultFileSystem::Read(int fd, void* buffer, std::size_t count) {
    Called();
    const auto open = openPaths_.find(fd);
    if (open != openPaths_.end() && Failing(open->second)) return -EIO;
    if (open != openPaths_.end() && CutShort(open->second)) {
        constexpr int kFromCurrent = 1;  // Seek's whence
        const long long position = files_.Seek(fd, 0, kFromCurrent);
        if (position < 0) return static_cast<long>(position);
        if (position >= kCutShortBytes) return 0;
        count = std::min(count, static_cast<std::size_t>(kCutShortBytes - position));
    }
    return files_.Read(fd, buffer, count);
}

long FaultFileSystem::Write(int fd, const void* buffer, std::size_t count) {
    Called();
    if (const int fault = WriteFault(fd); fault != 0) return fault;
    const long written = files_.Write(fd, buffer, count);
    if (written > 0) {
        writtenDescriptors_.insert(fd);
        Stepped("write", PathOf(fd));
    }
    return written;
}

long long FaultFileSystem::Seek(int fd, long long offset, int whence) {
    Called();
    return files_.Seek(fd, offset, whence);
}

int FaultFileSystem::Flush(int fd) {
    Called();
    const int flushed = files_.Flush(fd);
    // What was written is on the disk: a close with nothing written since
    // changes nothing there.
    if (flushed == 0) writtenDescriptors_.erase(fd);
    Stepped("flush", PathOf(fd));
    return flushed;
}

int FaultFileSystem::Truncate(int fd, unsigned long long length) {
    Called();
    if (const int fault = WriteFault(fd); fault != 0) return fault;
    const int truncated = files_.Truncate(fd, length);
    Stepped("truncate", PathOf(fd));
    return truncated;
}

int FaultFileSystem::Close(int fd) {
    Called();
    const std::string path = PathOf(fd);
    openPaths_.erase(fd);
    const bool written = writtenDescriptors_.erase(fd) != 0;
    const int closed = files_.Close(fd);
    if (written) Stepped("close", path);
    return closed;
}

int FaultFileSystem::Status(const std::string& path, host::FileStatus& status) {
    Called();
    ++lookups_;
    return files_.Status(path, status);
}

namespace {

// A directory's names read whole, in the order they are to come.
class SortedStream final : public host::DirectoryStream {
public:
    SortedStream(std::vector<std::string> names, uint32_t& namesRead)
        : names_(std::move(names)), namesRead_(namesRead) {}
    int Next(std::string& name) override {
        if (next_ == names_.size()) return 0;
        name = names_[next_++];
        ++namesRead_;
        return 1;
    }

private:
    std::vector<std::string> names_;
    std::size_t next_ = 0;
    uint32_t& namesRead_;
};

}  // namespace

int FaultFileSystem::OpenDirectory(const std::string& directory, std::unique_ptr<host::DirectoryStream>& stream) {
    Called();
    ++lookups_;
    // A directory the user may not read (mode 0311, say) is there and its
    // names can be opened, but it cannot be listed.
    if (std::find(faults_.unreadable.begin(), faults_.unreadable.end(), directory) != faults_.unreadable.end()) {
        return -EACCES;
    }
    std::unique_ptr<host::DirectoryStream> inner;
    if (const int opened = files_.OpenDirectory(directory, inner); opened != 0) return opened;
    std::vector<std::string> names;
    std::string name;
    for (int read = inner->Next(name); read != 0; read = inner->Next(name)) {
        if (read < 0) return read;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    if (Reversed(directory)) std::reverse(names.begin(), names.end());
    stream = std::make_unique<SortedStream>(std::move(names), namesRead_);
    return 0;
}

int FaultFileSystem::Rename(const std::string& from, const std::string& to) {
    Called();
    if (WriteProtected(from) || WriteProtected(to)) return -EROFS;
    const int renamed = files_.Rename(from, to);
    if (renamed == 0) Stepped("rename", from + " to " + to);
    return renamed;
}

int FaultFileSystem::Remove(const std::string& path) {
    Called();
    if (WriteProtected(path)) return -EROFS;
    const int removed = files_.Remove(path);
    if (removed == 0) Stepped("remove", path);
    return removed;
}

int FaultFileSystem::RenameNoReplace(const std::string& from, const std::string& to) {
    Called();
    if (WriteProtected(from) || WriteProtected(to)) return -EROFS;
    const int renamed = files_.RenameNoReplace(from, to);
    if (renamed == 0) Stepped("rename", from + " to " + to);
    return renamed;
}

int FaultFileSystem::RemoveUnused(const std::string& path) {
    Called();
    if (WriteProtected(path)) return -EROFS;
    const int removed = files_.RemoveUnused(path);
    if (removed == 0) Stepped("remove", path);
    return removed;
}

int FaultFileSystem::FinalPath(const std::string& path, std::string& final) {
    Called();
    ++lookups_;
    return files_.FinalPath(path, final);
}

int FaultFileSystem::CopyAccess(const std::string& model, const std::string& path) {
    Called();
    if (WriteProtected(path)) return -EROFS;
    const int copied = files_.CopyAccess(model, path);
    Stepped("copy of access", path);
    return copied;
}

int FaultFileSystem::SyncDirectory(const std::string& directory) {
    Called();
    const int synced = files_.SyncDirectory(directory);
    Stepped("directory sync", directory);
    return synced;
}

}  // namespace mvtest
