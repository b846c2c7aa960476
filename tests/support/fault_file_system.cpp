/*
 * Lays scripted faults over another file system. A call goes through Refusal, which numbers it,
 * may hold the run there and picks the negative errno it is to meet; the overrides then look at
 * what came back. Calls that carry a descriptor and no path are matched through openPaths_, which
 * Open, Create and CreateNew fill and Close empties. Changes to the disk go to Stepped, which can
 * log them and end the process at a chosen one. Listings are read whole, sorted and handed out
 * from memory.
 */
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
std::vector<std::string> Components(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string part(path.substr(start, end - start));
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

// Whole components are compared, so "/a/bc" is not under "/a/b", while "/a/b" is under itself. The
// root has no components and so holds every path.
bool PathIsUnder(std::string_view path, std::string_view directory) {
    const std::vector<std::string> inner = Components(path);
    const std::vector<std::string> outer = Components(directory);
    // std::equal takes its length from outer alone and would read past the end of a shorter inner.
    if (inner.size() < outer.size()) return false;
    return std::equal(outer.begin(), outer.end(), inner.begin());
}

FaultFileSystem::FaultFileSystem(host::FileSystem& files, FileFaults faults)
    : ForwardingFileSystem(files), faults_(std::move(faults)) {}

bool FaultFileSystem::WriteProtected(std::string_view path) const {
    return std::any_of(faults_.writeProtected.begin(), faults_.writeProtected.end(),
                       [&](const std::string& directory) { return PathIsUnder(path, directory); });
}

bool FaultFileSystem::Failing(std::string_view path) const {
    return std::any_of(faults_.failing.begin(), faults_.failing.end(),
                       [&](const std::string& directory) { return PathIsUnder(path, directory); });
}

bool FaultFileSystem::Full(std::string_view path) const {
    return std::any_of(faults_.full.begin(), faults_.full.end(),
                       [&](const std::string& directory) { return PathIsUnder(path, directory); });
}

bool FaultFileSystem::CutShort(std::string_view path) const {
    return std::any_of(faults_.cutShort.begin(), faults_.cutShort.end(),
                       [&](const std::string& file) { return PathIsUnder(path, file); });
}

// Unreadable and cut-short files stay so, as do the step to stop after and the call to pause
// before.
void FaultFileSystem::LiftFaults() {
    faults_.writeProtected.clear();
    faults_.failing.clear();
    faults_.full.clear();
}

int FaultFileSystem::WriteFault(int fd) const {
    const auto open = openPaths_.find(fd);
    if (open == openPaths_.end()) return 0;
    // The order settles which error wins for a path on several lists: one both write-protected and
    // full answers -EROFS.
    if (WriteProtected(open->second)) return -EROFS;
    if (Failing(open->second)) return -EIO;
    if (Full(open->second)) return -ENOSPC;
    return 0;
}

bool FaultFileSystem::Reversed(std::string_view directory) const {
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
    // A signal that interrupts the wait must not release the run, hence the retry on EINTR. End of
    // file or another error leaves resume at 0, which is not kKillHere.
    while (::read(faults_.resumeFd, &resume, 1) < 0 && errno == EINTR) {
    }
    if (resume == kKillHere) ::raise(SIGKILL);
}

void FaultFileSystem::Stepped(const char* what, const std::string& path) {
    ++steps_;
    if (!faults_.stepLog.empty()) {
        // Opened and closed for each step, so that the line has left the stdio buffer before the
        // process can be stopped below. The log bypasses this file system and is neither counted
        // nor faulted; one that cannot be opened is passed over.
        if (std::FILE* log = std::fopen(faults_.stepLog.c_str(), "a")) {
            std::fprintf(log, "%s%s %s\n", faults_.stepLogName.c_str(), what, path.c_str());
            std::fclose(log);
        }
    }
    // With stopAfterStep 3, a create, a write and a close are all carried out, and the process
    // stops inside Close before its caller sees the result.
    if (faults_.stopAfterStep == 0 || steps_ != faults_.stopAfterStep) return;
    std::fprintf(stderr, "mvtest: stopped after step %u, %s %s\n", static_cast<unsigned>(steps_), what, path.c_str());
    // _exit skips destructors, exit handlers and stdio's own flushing, so the message and other
    // buffered output are pushed out first.
    std::fflush(nullptr);
    ::_exit(kStoppedByFault);
}

int FaultFileSystem::Refusal(const host::FileCallMade& made) {
    // A stream's names are read whole when it is opened (OpenDirectory):
    // they are no call of their own.
    if (made.call == host::FileCall::ReadDirectory) return 0;
    // Held before the fault is chosen, so that what another run did to the files meanwhile is seen
    // by the status check in FaultOf.
    Called();
    const int fault = FaultOf(made);
    // Kept for Truncate and CopyAccess, which must tell a scripted refusal from a result of the
    // inner file system.
    refused_ = fault != 0;
    return fault;
}

int FaultFileSystem::FaultOf(const host::FileCallMade& made) {
    using host::FileCall;
    switch (made.call) {
        case FileCall::Open: {
            const bool refused = std::any_of(faults_.unreadable.begin(), faults_.unreadable.end(),
                                             [&](const std::string& file) { return PathIsUnder(made.path, file); });
            if (refused && made.mode != host::OpenMode::Write) return -EACCES;
            if (!WriteProtected(made.path) || made.mode == host::OpenMode::Read) return 0;
            // A read-only file system refuses only what it could not do: a
            // missing file is still reported as missing.
            host::FileStatus status;
            // Asked of the inner file system directly, so this look-up raises neither calls_ nor
            // lookups_ and leaves refused_ alone.
            const int found = Inner().Status(std::string(made.path), status);
            if (found < 0) return found;
            return status.isDirectory ? -EISDIR : -EROFS;
        }
        case FileCall::Create:
        case FileCall::CreateNew:
        case FileCall::Remove:
        case FileCall::RemoveUnused:
        case FileCall::CopyAccess:
            return WriteProtected(made.path) ? -EROFS : 0;
        case FileCall::Rename:
        case FileCall::RenameNoReplace:
            return WriteProtected(made.path) || WriteProtected(made.otherPath) ? -EROFS : 0;
        case FileCall::Read:
            return Failing(PathOf(made.descriptor)) ? -EIO : 0;
        case FileCall::Write:
        case FileCall::Truncate:
            return WriteFault(made.descriptor);
        case FileCall::Status:
        case FileCall::FinalPath:
            ++lookups_;
            return 0;
        // Here the unreadable list is searched for the exact text, without PathIsUnder: a
        // directory below a listed one can still be opened.
        case FileCall::OpenDirectory:
            ++lookups_;
            // A directory the user may not read (mode 0311, say) is there
            // and its names can be opened, but it cannot be listed.
            return std::find(faults_.unreadable.begin(), faults_.unreadable.end(), made.path) !=
                           faults_.unreadable.end()
                       ? -EACCES
                       : 0;
        case FileCall::Seek:
        case FileCall::Flush:
        case FileCall::Close:
        case FileCall::SyncDirectory:
        case FileCall::ReadDirectory:
            return 0;
    }
    return 0;
}

void FaultFileSystem::Opened(int fd, const std::string& path, bool written) {
    if (fd < 0) return;
    openPaths_[fd] = path;
    if (written) writtenDescriptors_.insert(fd);
}

int FaultFileSystem::Open(const std::string& path, host::OpenMode mode) {
    const int fd = ForwardingFileSystem::Open(path, mode);
    Opened(fd, path, false);
    return fd;
}

// A new file counts as written from the start, so create and close without data make two steps.
int FaultFileSystem::Create(const std::string& path) {
    const int fd = ForwardingFileSystem::Create(path);
    Opened(fd, path, true);
    if (fd >= 0) Stepped("create", path);
    return fd;
}

int FaultFileSystem::CreateNew(const std::string& path) {
    const int fd = ForwardingFileSystem::CreateNew(path);
    Opened(fd, path, true);
    if (fd >= 0) Stepped("create", path);
    return fd;
}

long FaultFileSystem::Read(int fd, void* buffer, std::size_t count) {
    // At position 500 a read of 100 is trimmed to 12 bytes (512 - 500); at 600 the difference is
    // negative and is raised to 0. Seeking by 0 from the current position moves nothing, and
    // asking the inner file system keeps it out of the call numbers. If the seek fails, the count
    // stands.
    if (CutShort(PathOf(fd))) {
        constexpr int kFromCurrent = 1;  // Seek's whence
        const long long position = Inner().Seek(fd, 0, kFromCurrent);
        // Past the cut the read is of nothing, as at the end of the file.
        if (position >= 0) count = std::min(count, static_cast<std::size_t>(std::max(kCutShortBytes - position, 0LL)));
    }
    return ForwardingFileSystem::Read(fd, buffer, count);
}

long FaultFileSystem::Write(int fd, const void* buffer, std::size_t count) {
    const long written = ForwardingFileSystem::Write(fd, buffer, count);
    // A failed or empty write is no step. A short one counts like a full one, and marks the
    // descriptor again after a flush had cleared it.
    if (written > 0) {
        writtenDescriptors_.insert(fd);
        Stepped("write", PathOf(fd));
    }
    return written;
}

int FaultFileSystem::Flush(int fd) {
    const int flushed = ForwardingFileSystem::Flush(fd);
    // What was written is on the disk: a close with nothing written since
    // changes nothing there.
    if (flushed == 0) writtenDescriptors_.erase(fd);
    // Counted even when the flush failed. Create, write, flush, close gives three steps, a
    // successful flush having cleared the mark that would make the close a fourth.
    Stepped("flush", PathOf(fd));
    return flushed;
}

int FaultFileSystem::Truncate(int fd, unsigned long long length) {
    const int truncated = ForwardingFileSystem::Truncate(fd, length);
    if (!refused_) Stepped("truncate", PathOf(fd));
    return truncated;
}

int FaultFileSystem::Close(int fd) {
    // Path and mark are taken before the descriptor is given up: afterwards its number may be
    // handed out again, and PathOf would find nothing.
    const std::string path = PathOf(fd);
    openPaths_.erase(fd);
    const bool written = writtenDescriptors_.erase(fd) != 0;
    const int closed = ForwardingFileSystem::Close(fd);
    if (written) Stepped("close", path);
    return closed;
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
    // Refers to the file system's own counter, so the stream must not outlive it.
    uint32_t& namesRead_;
};

}  // namespace

int FaultFileSystem::OpenDirectory(const std::string& directory, std::unique_ptr<host::DirectoryStream>& stream) {
    std::unique_ptr<host::DirectoryStream> inner;
    if (const int opened = ForwardingFileSystem::OpenDirectory(directory, inner); opened != 0) return opened;
    std::vector<std::string> names;
    std::string name;
    // An error part-way is returned from the open itself, with stream untouched and the names so
    // far dropped.
    for (int read = inner->Next(name); read != 0; read = inner->Next(name)) {
        if (read < 0) return read;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    if (Reversed(directory)) std::reverse(names.begin(), names.end());
    // Names count as read when Next gives them out, so a caller that stops early adds just those
    // it took.
    stream = std::make_unique<SortedStream>(std::move(names), namesRead_);
    return 0;
}

// A file open across the rename keeps its old path in openPaths_, so its later faults and steps go
// by that name.
int FaultFileSystem::Rename(const std::string& from, const std::string& to) {
    const int renamed = ForwardingFileSystem::Rename(from, to);
    if (renamed == 0) Stepped("rename", from + " to " + to);
    return renamed;
}

int FaultFileSystem::RenameNoReplace(const std::string& from, const std::string& to) {
    const int renamed = ForwardingFileSystem::RenameNoReplace(from, to);
    if (renamed == 0) Stepped("rename", from + " to " + to);
    return renamed;
}

int FaultFileSystem::Remove(const std::string& path) {
    const int removed = ForwardingFileSystem::Remove(path);
    if (removed == 0) Stepped("remove", path);
    return removed;
}

int FaultFileSystem::RemoveUnused(const std::string& path) {
    const int removed = ForwardingFileSystem::RemoveUnused(path);
    if (removed == 0) Stepped("remove", path);
    return removed;
}

// Counted as Truncate is: by whether a fault refused it, not by its result.
int FaultFileSystem::CopyAccess(const std::string& model, const std::string& path) {
    const int copied = ForwardingFileSystem::CopyAccess(model, path);
    if (!refused_) Stepped("copy of access", path);
    return copied;
}

int FaultFileSystem::SyncDirectory(const std::string& directory) {
    const int synced = ForwardingFileSystem::SyncDirectory(directory);
    Stepped("directory sync", directory);
    return synced;
}

}  // namespace mvtest
