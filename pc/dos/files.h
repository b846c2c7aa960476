// The handle table of the running program and the file services on it:
// open, create (also only where no file is), read, write, seek, commit,
// close, and the path-only services delete, get attributes and rename. Handles 0 to 4 are the standard
// devices (console in, out and error; auxiliary; printer); a program has
// 20 handles at most, as DOS gives a process.
//
// A drive whose write-protect tab is set (DriveMapping::writeProtected)
// refuses, through the critical error of a write-protected disk, each
// request at the point where it would change the host: an open for
// writing, a create, a delete, a rename. No handle on it is ever open for
// writing, so no write, cut or commit reaches it either.
//
// Each service is one attempt: it answers, or it raises a critical
// condition into `condition` and its answer is then ignored. Read and
// write keep what they moved in `moved`, so that a retry carries on where
// the failed attempt stopped.
#pragma once

#include <array>
#include <cstdint>

#include "pc/dos/console.h"
#include "pc/dos/resolver.h"
#include "pc/dos/services.h"

namespace pc {

inline constexpr uint16_t kHandleLimit = 20;
inline constexpr uint16_t kStandardHandles = 5;

class DosFileTable {
public:
    DosFileTable(DosPathResolver& resolver, DosConsole& console);

    DosResult<uint16_t> Open(const DosPath& path, uint8_t access, CriticalCondition& condition);
    DosResult<uint16_t> Create(const DosPath& path, uint8_t attributes, CriticalCondition& condition);
    DosResult<uint16_t> CreateNew(const DosPath& path, uint8_t attributes, CriticalCondition& condition);
    DosResult<uint16_t> Commit(uint16_t handle, CriticalCondition& condition);
    DosResult<uint16_t> Read(uint16_t handle, void* buffer, uint16_t count, uint16_t& moved,
                             CriticalCondition& condition);
    DosResult<uint16_t> Write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& moved,
                              CriticalCondition& condition);
    DosResult<uint32_t> Seek(uint16_t handle, int32_t offset, uint8_t origin);
    DosResult<uint16_t> Close(uint16_t handle);
    DosResult<uint16_t> Delete(const DosPath& path, CriticalCondition& condition);
    DosResult<uint8_t> GetAttributes(const DosPath& path, CriticalCondition& condition);
    DosResult<uint16_t> Rename(const DosPath& from, const DosPath& to, CriticalCondition& condition);

    // Closes every file, as DOS does when a process ends.
    void CloseAll();

private:
    enum class HandleKind : uint8_t { Free, Console, NullDevice, File };
    struct OpenFile {
        HandleKind kind = HandleKind::Free;
        int descriptor = -1;
        uint8_t access = kAccessRead;
        char drive = 'C';
        bool written = false;  // to be made durable when closed
    };

    // The lowest free handle, or kHandleLimit.
    uint16_t FreeHandle() const;
    OpenFile* Find(uint16_t handle);
    DosResult<uint16_t> TruncateAtPointer(OpenFile& file, CriticalCondition& condition);
    // What every way of making a file checks first: what it may be, where it
    // goes. 0 or a DOS error.
    uint16_t ResolveForCreate(const DosPath& path, uint8_t attributes, ResolvedPath& resolved,
                              CriticalCondition& condition);
    // 0, or the error of a change to `drive` refused by its write-protect
    // tab (the critical condition raised).
    [[nodiscard]] uint16_t RefusedByTab(char drive, uint8_t area, CriticalCondition& condition) const;
    // A file the host has just made (or -errno) under `handle`.
    DosResult<uint16_t> TakeCreated(uint16_t handle, int descriptor, const DosPath& path, CriticalCondition& condition);

    DosPathResolver& resolver_;
    host::FileSystem& files_;
    DosConsole& console_;
    std::array<OpenFile, kHandleLimit> handles_{};
};

}  // namespace pc
