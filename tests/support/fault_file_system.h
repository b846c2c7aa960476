// The scripted host's file faults, laid over real host files.
//
// A write-protected directory acts as a read-only file system: creating,
// opening for writing, writing, truncating, renaming and removing anything
// under it fail with EROFS, as on a mounted read-only disk (the DOS model
// turns that into a write-protected disk). Reading is untouched, and the
// files keep their own permissions, as on a real read-only mount.
//
// An unreadable file is one this user may not read (what running as root
// would hide): opening it for reading fails with EACCES.
//
// A failing directory is a disk whose transfers fail: reading and writing
// the data of a file under it fail with EIO; names, opening and creating
// still work, so that the fault is met where a bad sector would be.
//
// A full directory is a disk with no room left: writing file data fails
// with ENOSPC.
//
// A file cut short gives out part-way while its size stays what it was, as
// on a network disk whose copy of the size is stale: its first
// kCutShortBytes read as they are, and reading ends there as at the end of
// the file.
//
// Faults are decided at each call, so that lifting them (a user who
// remounts the file system read-write or mends the disk) takes effect on
// files already open.
//
// A directory's names come in name order (byte order), so that scenarios do
// not depend on the order the kernel happens to keep; under a reversed
// directory they come in the opposite order, to show that the program sorts
// for itself. (To sort them the stream reads the whole directory when it is
// opened, which a double may.)
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/forwarding_file_system.h"
#include "pc/host_file_system.h"

namespace mvtest {

struct FileFaults {
    std::vector<std::string> writeProtected;   // host directories
    std::vector<std::string> reversedListing;  // host directories
    std::vector<std::string> failing;          // host directories
    std::vector<std::string> full;             // host directories
    std::vector<std::string> unreadable;       // host files refused for reading, directories for listing (EACCES)
    std::vector<std::string> unwatchable;      // host directories whose changes the host is not told of
    // Stops the run (as a power cut would) right after the step with this
    // number, counted from 1 over the steps that change the disk: create,
    // write, truncate, flush, close of a file written since it was last
    // flushed, copy of access, rename, removal, directory sync. 0: never.
    uint32_t stopAfterStep = 0;
    // A host file (outside every drive) to which each of those steps is
    // added as a line, "<step> <host path>", as it is done. Empty: none.
    std::string stepLog;
    std::vector<std::string> cutShort;  // host files whose data gives out after kCutShortBytes
    // Put before each line of stepLog, for runs that share one log.
    std::string stepLogName;
    // Holds the run, as a slow disk would, just before the file-system call
    // with this number (every call counts, from 1): one byte (kPaused) is
    // written to pausedFd, then the run waits for a byte on resumeFd. With
    // two runs so held in turn, a test decides exactly how their calls
    // interleave. 0: never.
    uint32_t pauseBeforeCall = 0;
    int pausedFd = -1;
    int resumeFd = -1;
};

// What a run held by FileFaults::pauseBeforeCall writes to its pausedFd.
inline constexpr char kPaused = 'P';
// The byte on its resumeFd that ends such a run where it is held, as a kill
// (SIGKILL) would: nothing more is done, nothing cleaned up. Any other byte
// lets it go on.
inline constexpr char kKillHere = 'K';

// Where the data of a file in FileFaults::cutShort gives out.
inline constexpr long long kCutShortBytes = 512;

// The exit status of a run stopped by FileFaults::stopAfterStep.
inline constexpr int kStoppedByFault = 125;

// True when `path` is `directory` or lies beneath it. Both are taken
// lexically: repeated and trailing slashes, "." and ".." are resolved.
bool PathIsUnder(std::string_view path, std::string_view directory);

// The faults are the forwarding file system's refusals; the calls are
// seen after they are made only for what they changed (the steps, the
// files open) and for what a disk gives back (a file cut short, a
// directory's order).
class FaultFileSystem final : public host::ForwardingFileSystem {
public:
    FaultFileSystem(host::FileSystem& files, FileFaults faults);

    int Open(const std::string& path, host::OpenMode mode) override;
    int Create(const std::string& path) override;
    int CreateNew(const std::string& path) override;
    long Read(int fd, void* buffer, std::size_t count) override;
    long Write(int fd, const void* buffer, std::size_t count) override;
    int Flush(int fd) override;
    int Truncate(int fd, unsigned long long length) override;
    int Close(int fd) override;
    int OpenDirectory(const std::string& directory, std::unique_ptr<host::DirectoryStream>& stream) override;
    int Rename(const std::string& from, const std::string& to) override;
    int RenameNoReplace(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override;
    int RemoveUnused(const std::string& path) override;
    int CopyAccess(const std::string& model, const std::string& path) override;
    int SyncDirectory(const std::string& directory) override;

    // The host look-ups made so far: statuses, directories opened, final
    // paths.
    uint32_t Lookups() const { return lookups_; }
    // The names read from directory streams so far.
    uint32_t DirectoryNamesRead() const { return namesRead_; }

    // From now on nothing is write-protected, failing or full (the listing
    // order stays).
    void LiftFaults();

protected:
    // Counts the call and answers the fault it meets now.
    int Refusal(const host::FileCallMade& made) override;

private:
    int FaultOf(const host::FileCallMade& made);
    bool WriteProtected(std::string_view path) const;
    bool Failing(std::string_view path) const;
    bool Full(std::string_view path) const;
    bool CutShort(std::string_view path) const;
    bool Reversed(std::string_view directory) const;
    // The fault a write to `fd` meets now: -EROFS, -EIO, -ENOSPC or 0.
    int WriteFault(int fd) const;
    // The host path `fd` was opened or created with ("" when unknown).
    std::string PathOf(int fd) const;
    // Notes a file opened or created (and so to be written).
    void Opened(int fd, const std::string& path, bool written);
    // Counts a step that changes the disk, once it is done; at the chosen
    // one the process ends at once, with nothing more written.
    void Stepped(const char* what, const std::string& path);
    // Counts a call, before it is made; at the chosen one the run waits to
    // be let go on.
    void Called();

    FileFaults faults_;
    std::map<int, std::string> openPaths_;  // every open file's host path
    std::set<int> writtenDescriptors_;      // files created or written to
    bool refused_ = false;                  // whether the call being made met a fault
    uint32_t steps_ = 0;
    uint32_t lookups_ = 0;
    uint32_t namesRead_ = 0;
    uint32_t calls_ = 0;
};

}  // namespace mvtest
