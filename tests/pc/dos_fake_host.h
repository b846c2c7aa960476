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

// The host's own files, held ahead of the forwarding base that hands the
// calls to them.
struct HeldHostFiles {
    host::PosixFileSystem hostFiles;
};

// The host's files for real, as the program's host has them, with faults
// on request. The calls of a kind share one fault: CreateNew is a Create,
// RenameNoReplace a Rename, RemoveUnused a Remove.
class TestFiles : private HeldHostFiles, public host::ForwardingFileSystem {
public:
    TestFiles() : ForwardingFileSystem(hostFiles) {}

    // Called before each call; answering -errno makes it fail so. `path` is
    // the path of path calls (the source of a rename), "" for the others.
    std::function<int(FileCall call, const std::string& path)> fault;
    // Bytes that still fit on the disk; -1 for no limit.
    long long room = -1;
    // Reverses the order in which a directory stream gives the names (the
    // host's order is whatever its directory holds), for the streams opened
    // from then on.
    bool reverseListing = false;
    // The flushes and directory syncs that reached the disk.
    int flushes = 0;
    int directorySyncs = 0;
    // The names directory streams have given, and the streams open now.
    int namesRead = 0;
    int openStreams = 0;

    long Write(int fd, const void* buffer, std::size_t count) override;
    // Read-only by the permission bits, so that tests running as root,
    // who may write anything, see it too.
    int Status(const std::string& path, host::FileStatus& status) override;
    // A stream that reads the directory afresh for each name and gives the
    // first one it has not given yet: a name made meanwhile comes later, one
    // removed before it is reached never comes, as a live directory may
    // show them, but the same in every run.
    int OpenDirectory(const std::string& directory, std::unique_ptr<host::DirectoryStream>& stream) override;

    // The fault for the next name of a stream of `directory`.
    int NameRefusal(const std::string& directory) {
        return Refusal({.call = FileCall::ReadDirectory, .path = directory});
    }

protected:
    int Refusal(const host::FileCallMade& made) override;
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
