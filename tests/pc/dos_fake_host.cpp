/*
 * Runs file calls on the host's real files while a test injects errors, limits the room on the
 * disk or reverses listings, and stands in for the machine's interrupts, keys and screen in
 * memory. Refusal turns a requested fault or a full disk into a negative errno before it counts
 * syncs; Write and Status adjust what the forwarding base does. OpenDirectory hands out streams
 * that use the fault and counters of their TestFiles, so that object must outlive them. FakeLink
 * gives handlers invented far addresses by their place in a list and translates those addresses
 * back when one is called.
 */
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

constexpr mode_t kWriteBits = 0222;
constexpr uint16_t kHandlerSegment = 0xF100;
// The handler at index 2 gets offset 0x20; HandlerAt divides by the same spacing to find the index
// again.
constexpr uint16_t kHandlerSpacing = 0x10;

// The kind a call's fault is asked for: the calls of a kind share one.
FileCall FaultKind(FileCall call) {
    // A fault function sees only the shared kind, so one that compares with CreateNew,
    // RenameNoReplace or RemoveUnused never matches.
    switch (call) {
        case FileCall::CreateNew:
            return FileCall::Create;
        case FileCall::RenameNoReplace:
            return FileCall::Rename;
        case FileCall::RemoveUnused:
            return FileCall::Remove;
        default:
            return call;
    }
}

}  // namespace

int TestFiles::Refusal(const host::FileCallMade& made) {
    // The fault comes first, so a flush made to fail is not counted.
    const int error = fault ? fault(FaultKind(made.call), std::string(made.path)) : 0;
    if (error != 0) return error;
    if (made.call == FileCall::Write && room == 0) return -ENOSPC;
    // What is counted is what reaches the disk.
    if (made.call == FileCall::Flush) ++flushes;
    if (made.call == FileCall::SyncDirectory) ++directorySyncs;
    return 0;
}

long TestFiles::Write(int fd, const void* buffer, std::size_t count) {
    // With room for 100 bytes, a write of 1024 is cut to 100 and leaves room at 0, which Refusal
    // then answers with -ENOSPC. The -1 for no limit passes through uncut.
    if (room > 0 && static_cast<long long>(count) > room) count = static_cast<std::size_t>(room);
    const long put = ForwardingFileSystem::Write(fd, buffer, count);
    if (put > 0 && room > 0) room -= put;
    return put;
}

int TestFiles::Status(const std::string& path, host::FileStatus& status) {
    if (const int found = ForwardingFileSystem::Status(path, status); found != 0) return found;
    struct stat info {};
    if (::stat(path.c_str(), &info) < 0) return -errno;
    // Read-only means that owner, group and others all lack the write bit.
    status.readOnly = (info.st_mode & kWriteBits) == 0;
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
        // Asked before each name, the end included; an error marks no name as given, so a later
        // call can carry on.
        if (const int error = files_.NameRefusal(directory_); error != 0) return error;
        for (const std::string& now : NamesNow(directory_, reversed_)) {
            // After A was given, a listing of A, B, C skips A, whose insert fails, and gives B.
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
    // Opened once, through the faults, to fail as the host's own open would.
    std::unique_ptr<host::DirectoryStream> probe;
    // The probe is the base's stream, so it counts neither in openStreams nor in namesRead.
    if (const int opened = ForwardingFileSystem::OpenDirectory(directory, probe); opened != 0) return opened;
    stream = std::make_unique<LiveStream>(*this, directory);
    return 0;
}

pc::FarAddress FakeLink::AddressOf(pc::InterruptHandler handler) {
    // A known handler keeps its first address, so addresses can be compared.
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
    // Throwing ends a test that would otherwise wait for a key forever.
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
