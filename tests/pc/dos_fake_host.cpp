#include "tests/pc/dos_fake_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace dostest {
namespace {

constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kWriteBits = 0222;
constexpr uint16_t kHandlerSegment = 0xF100;
constexpr uint16_t kHandlerSpacing = 0x10;

host::FileStatus FromStat(const struct stat& info) {
    host::FileStatus status;
    status.isDirectory = S_ISDIR(info.st_mode);
    status.isRegular = S_ISREG(info.st_mode);
    // By the permission bits, so that tests running as root see it too.
    status.readOnly = (info.st_mode & kWriteBits) == 0;
    status.size = static_cast<uint64_t>(info.st_size);
    status.modified = info.st_mtime;
    return status;
}

}  // namespace

int TestFiles::Open(const std::string& path, host::OpenMode mode) {
    if (const int error = Fault(FileCall::Open, path); error != 0) return error;
    int flags = O_RDONLY;
    if (mode == host::OpenMode::Write) flags = O_WRONLY;
    if (mode == host::OpenMode::ReadWrite) flags = O_RDWR;
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    return fd < 0 ? -errno : fd;
}

int TestFiles::Create(const std::string& path) {
    if (const int error = Fault(FileCall::Create, path); error != 0) return error;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
    return fd < 0 ? -errno : fd;
}

long TestFiles::Read(int fd, void* buffer, std::size_t count) {
    if (const int error = Fault(FileCall::Read, ""); error != 0) return error;
    const ssize_t got = ::read(fd, buffer, count);
    return got < 0 ? -errno : static_cast<long>(got);
}

long TestFiles::Write(int fd, const void* buffer, std::size_t count) {
    if (const int error = Fault(FileCall::Write, ""); error != 0) return error;
    if (room == 0) return -ENOSPC;
    if (room > 0 && static_cast<long long>(count) > room) count = static_cast<std::size_t>(room);
    const ssize_t put = ::write(fd, buffer, count);
    if (put < 0) return -errno;
    if (room > 0) room -= put;
    return static_cast<long>(put);
}

long long TestFiles::Seek(int fd, long long offset, int whence) {
    if (const int error = Fault(FileCall::Seek, ""); error != 0) return error;
    const off_t position = ::lseek(fd, static_cast<off_t>(offset), whence);
    return position < 0 ? -errno : static_cast<long long>(position);
}

int TestFiles::Flush(int fd) {
    if (const int error = Fault(FileCall::Flush, ""); error != 0) return error;
    ++flushes;
    return ::fsync(fd) < 0 ? -errno : 0;
}

int TestFiles::Close(int fd) {
    if (const int error = Fault(FileCall::Close, ""); error != 0) {
        ::close(fd);
        return error;
    }
    return ::close(fd) < 0 ? -errno : 0;
}

int TestFiles::Truncate(int fd, unsigned long long length) {
    if (const int error = Fault(FileCall::Truncate, ""); error != 0) return error;
    return ::ftruncate(fd, static_cast<off_t>(length)) < 0 ? -errno : 0;
}

int TestFiles::Status(const std::string& path, host::FileStatus& status) {
    if (const int error = Fault(FileCall::Status, path); error != 0) return error;
    struct stat info {};
    if (::stat(path.c_str(), &info) < 0) return -errno;
    status = FromStat(info);
    return 0;
}

namespace {

// The names of `directory` in the host's order, or reversed.
std::vector<std::string> NamesNow(const std::string& directory, bool reversed) {
    std::vector<std::string> names;
    DIR* stream = ::opendir(directory.c_str());
    if (stream == nullptr) return names;  // gone: an open stream of it ends
    while (const dirent* entry = ::readdir(stream)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(stream);
    if (reversed) std::reverse(names.begin(), names.end());
    return names;
}

class LiveStream final : public host::DirectoryStream {
public:
    LiveStream(TestFiles& files, std::string directory)
        : files_(files), directory_(std::move(directory)), reversed_(files.reverseListing) {
        ++files_.openStreams;
    }
    ~LiveStream() override { --files_.openStreams; }
    LiveStream(const LiveStream&) = delete;
    LiveStream& operator=(const LiveStream&) = delete;
    int Next(std::string& name) override {
        if (const int error = files_.Fault(FileCall::ReadDirectory, directory_); error != 0) return error;
        for (const std::string& now : NamesNow(directory_, reversed_)) {
            if (!given_.insert(now).second) continue;
            name = now;
            ++files_.namesRead;
            return 1;
        }
        return 0;
    }

private:
    TestFiles& files_;
    std::string directory_;
    bool reversed_ = false;
    std::set<std::string> given_;
};

}  // namespace

std::vector<std::string> StreamedNames(host::FileSystem& files, const std::string& directory) {
    std::vector<std::string> names;
    std::unique_ptr<host::DirectoryStream> stream;
    if (files.OpenDirectory(directory, stream) != 0) return names;
    std::string name;
    while (stream->Next(name) == 1) names.push_back(name);
    return names;
}

int TestFiles::OpenDirectory(const std::string& directory, std::unique_ptr<host::DirectoryStream>& stream) {
    if (const int error = Fault(FileCall::OpenDirectory, directory); error != 0) return error;
    // Opened once to fail as the host's own open would.
    DIR* probe = ::opendir(directory.c_str());
    if (probe == nullptr) return -errno;
    ::closedir(probe);
    stream = std::make_unique<LiveStream>(*this, directory);
    return 0;
}

int TestFiles::Rename(const std::string& from, const std::string& to) {
    if (const int error = Fault(FileCall::Rename, from); error != 0) return error;
    return ::rename(from.c_str(), to.c_str()) < 0 ? -errno : 0;
}

int TestFiles::Remove(const std::string& path) {
    if (const int error = Fault(FileCall::Remove, path); error != 0) return error;
    return ::unlink(path.c_str()) < 0 ? -errno : 0;
}

int TestFiles::FinalPath(const std::string& path, std::string& final) {
    if (const int error = Fault(FileCall::FinalPath, path); error != 0) return error;
    return host_.FinalPath(path, final);
}

int TestFiles::CreateNew(const std::string& path) {
    if (const int error = Fault(FileCall::Create, path); error != 0) return error;
    return host_.CreateNew(path);
}

int TestFiles::RenameNoReplace(const std::string& from, const std::string& to) {
    if (const int error = Fault(FileCall::Rename, from); error != 0) return error;
    return host_.RenameNoReplace(from, to);
}

int TestFiles::RemoveUnused(const std::string& path) {
    if (const int error = Fault(FileCall::Remove, path); error != 0) return error;
    return host_.RemoveUnused(path);
}

int TestFiles::CopyAccess(const std::string& model, const std::string& path) {
    if (const int error = Fault(FileCall::CopyAccess, path); error != 0) return error;
    struct stat st {};
    if (::stat(model.c_str(), &st) != 0) return -errno;
    if (::chown(path.c_str(), st.st_uid, st.st_gid) != 0 && errno != EPERM) return -errno;
    return ::chmod(path.c_str(), st.st_mode & 07777) < 0 ? -errno : 0;
}

int TestFiles::SyncDirectory(const std::string& directory) {
    if (const int error = Fault(FileCall::SyncDirectory, directory); error != 0) return error;
    ++directorySyncs;
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -errno;
    const int result = ::fsync(fd) < 0 ? -errno : 0;
    ::close(fd);
    return result;
}

pc::FarAddress FakeLink::AddressOf(pc::InterruptHandler handler) {
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i] == handler) return {kHandlerSegment, static_cast<uint16_t>(i * kHandlerSpacing)};
    }
    handlers_.push_back(handler);
    return {kHandlerSegment, static_cast<uint16_t>((handlers_.size() - 1) * kHandlerSpacing)};
}

pc::InterruptHandler FakeLink::HandlerAt(pc::FarAddress address) const {
    if (address.segment != kHandlerSegment || address.offset % kHandlerSpacing != 0) return nullptr;
    const std::size_t index = address.offset / kHandlerSpacing;
    return index < handlers_.size() ? handlers_[index] : nullptr;
}

void FakeLink::CallHandler(pc::FarAddress address, pc::InterruptFrame& frame) {
    if (pc::InterruptHandler handler = HandlerAt(address)) handler(frame);
}

uint16_t FakeLink::ReadKeystroke() {
    if (keystrokes.empty()) throw std::runtime_error("the test typed no more keys");
    const uint16_t keystroke = keystrokes.front();
    keystrokes.pop_front();
    return keystroke;
}

void FakeLink::Fill(uint8_t character, uint8_t attribute) {
    for (std::size_t i = 0; i < cells.size(); i += 2) {
        cells[i] = character;
        cells[i + 1] = attribute;
    }
}

}  // namespace dostest
