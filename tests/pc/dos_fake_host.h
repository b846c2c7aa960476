// Test doubles for the DOS kernel: real files in a temporary directory
// (with faults on request), the machine tests' host over them, and a
// machine link with its own vector table, keys and screen.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/forwarding_file_system.h"
#include "host/posix_file_system.h"
#include "pc/dos/machine_link.h"
#include "pc/host_file_system.h"
#include "pc/host_interface.h"
#include "tests/common/temp_directory.h"
#include "tests/pc/fake_host.h"

namespace dostest {

// The calls of the file-system interface, as the forwarding file system
// names them.
using FileCall = host::FileCall;

// The host's files for real, through POSIX calls (and the host's own file
// system for what must be exclusive: a file made only where no name is,
// held until closed; a removal only of what nobody holds; the host's walk
// through links). The calls of a kind share one fault: CreateNew is a
// Create, RenameNoReplace a Rename, RemoveUnused a Remove.
class TestFiles : public host::FileSystem {
public:
    // Called before each call; answering -errno makes it fail so. `path` is
    // the path of path calls (the source of a rename), "" for the others.
    std::function<int(FileCall call, const std::string& path)> fault;
    // Bytes that still fit on the disk; -1 for no limit.
    long long room = -1;
    // Reverses the order in which a directory stream gives the names (the
    // host's order is whatever its directory holds), for the streams opened
    // from then on.
    bool reverseListing = false;
    int flushes = 0;
    // The names directory streams have given, and the streams open now.
    int namesRead = 0;
    int openStreams = 0;

    int Open(const std::string& path, host::OpenMode mode) override;
    int Create(const std::string& path) override;
    int CreateNew(const std::string& path) override;
    long Read(int fd, void* buffer, std::size_t count) override;
    long Write(int fd, const void* buffer, std::size_t count) override;
    long long Seek(int fd, long long offset, int whence) override;
    int Flush(int fd) override;
    int Close(int fd) override;
    int Truncate(int fd, unsigned long long length) override;
    int Status(const std::string& path, host::FileStatus& status) override;
    // A stream that reads the directory afresh for each name and gives the
    // first one it has not given yet: a name made meanwhile comes later, one
    // removed before it is reached never comes, as a live directory may
    // show them, but the same in every run.
    int OpenDirectory(const std::string& directory, std::unique_ptr<host::DirectoryStream>& stream) override;
    int Rename(const std::string& from, const std::string& to) override;
    int RenameNoReplace(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override;
    int RemoveUnused(const std::string& path) override;
    int FinalPath(const std::string& path, std::string& final) override;
    int CopyAccess(const std::string& model, const std::string& path) override;
    int SyncDirectory(const std::string& directory) override;

    int directorySyncs = 0;

    int Fault(FileCall call, const std::string& path) const { return fault ? fault(call, path) : 0; }

private:
    host::PosixFileSystem host_;
};

// The names a directory stream of `files` gives for `directory`, first to
// last (none when it cannot be opened).
std::vector<std::string> StreamedNames(host::FileSystem& files, const std::string& directory);

using pctest::ExitCalled;
using pctest::FakeHost;

inline constexpr uint16_t kScreenRows = 25;
inline constexpr uint16_t kScreenColumns = 80;

class FakeLink : public pc::DosMachineLink {
public:
    explicit FakeLink(host::Host& host) : host_(host) {}

    int deliveries = 0;
    int idlePolls = 0;
    std::array<pc::FarAddress, 256> vectors{};
    std::deque<uint16_t> keystrokes;
    std::array<uint8_t, kScreenRows * kScreenColumns * 2> cells{};
    pc::TextCursor cursor{};

    host::Host& Host() override { return host_; }
    void DeliverEvents() override { ++deliveries; }
    void NoteIdlePoll() override { ++idlePolls; }
    void NoteFileTestFailedAgain() override { ++idlePolls; }
    void NoteActivity() override {}
    pc::FarAddress ReadVector(uint8_t interrupt) override { return vectors[interrupt]; }
    void WriteVector(uint8_t interrupt, pc::FarAddress handler) override { vectors[interrupt] = handler; }
    pc::FarAddress AddressOf(pc::InterruptHandler handler) override;
    bool HasHandlerAt(pc::FarAddress address) override { return HandlerAt(address) != nullptr; }
    void CallHandler(pc::FarAddress address, pc::InterruptFrame& frame) override;
    uint16_t ReadKeystroke() override;
    pc::TextScreen Screen() override { return {cells.data(), kScreenRows, kScreenColumns}; }
    pc::TextCursor Cursor() override { return cursor; }
    void SetCursor(pc::TextCursor moved) override { cursor = moved; }

    // The character and attribute of a cell.
    uint8_t Character(int row, int column) const { return cells[(row * kScreenColumns + column) * 2]; }
    uint8_t Attribute(int row, int column) const { return cells[(row * kScreenColumns + column) * 2 + 1]; }
    void Fill(uint8_t character, uint8_t attribute);

private:
    pc::InterruptHandler HandlerAt(pc::FarAddress address) const;

    host::Host& host_;
    std::vector<pc::InterruptHandler> handlers_;
};

}  // namespace dostest
