// MS-DOS, interrupt 21h: the services the program calls, each as a typed
// function. A failed call gives the DOS error code that AX would hold with
// the carry flag set.
//
// Paths are DOS paths: an optional drive letter and colon, components
// separated by "\" (a "/" is taken as "\"), case-insensitive. Drive letters
// map to host directories (pc/machine.h). A mapped drive whose directory is
// missing is a drive that is not ready, a read-only host file system a
// write-protected disk: both raise the critical error (interrupt 24h)
// before the call fails or is retried.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/cpu/interrupt_services.h"

namespace pc {

// DOS error codes.
inline constexpr uint16_t kDosInvalidFunction = 0x01;
inline constexpr uint16_t kDosFileNotFound = 0x02;
inline constexpr uint16_t kDosPathNotFound = 0x03;
inline constexpr uint16_t kDosTooManyOpenFiles = 0x04;
inline constexpr uint16_t kDosAccessDenied = 0x05;
inline constexpr uint16_t kDosInvalidHandle = 0x06;
inline constexpr uint16_t kDosInsufficientMemory = 0x08;
inline constexpr uint16_t kDosInvalidFormat = 0x0B;
inline constexpr uint16_t kDosInvalidAccessCode = 0x0C;
inline constexpr uint16_t kDosInvalidDrive = 0x0F;
inline constexpr uint16_t kDosNotSameDevice = 0x11;
inline constexpr uint16_t kDosNoMoreFiles = 0x12;
inline constexpr uint16_t kDosWriteProtected = 0x13;
inline constexpr uint16_t kDosDriveNotReady = 0x15;
inline constexpr uint16_t kDosGeneralFailure = 0x1F;
inline constexpr uint16_t kDosSharingViolation = 0x20;
inline constexpr uint16_t kDosFileExists = 0x50;
inline constexpr uint16_t kDosFailOnCriticalError = 0x53;
// AX = FFFFh: the request was abandoned by the critical-error handler
// (DosAbandonRequest).
inline constexpr uint16_t kDosRequestAbandoned = 0xFFFF;

// File attribute bits.
inline constexpr uint8_t kAttributeReadOnly = 0x01;
inline constexpr uint8_t kAttributeHidden = 0x02;
inline constexpr uint8_t kAttributeSystem = 0x04;
inline constexpr uint8_t kAttributeVolumeLabel = 0x08;
inline constexpr uint8_t kAttributeDirectory = 0x10;
inline constexpr uint8_t kAttributeArchive = 0x20;

// Access codes of service 3Dh.
inline constexpr uint8_t kAccessRead = 0;
inline constexpr uint8_t kAccessWrite = 1;
inline constexpr uint8_t kAccessReadWrite = 2;

// Seek origins of service 42h.
inline constexpr uint8_t kSeekFromStart = 0;
inline constexpr uint8_t kSeekFromCurrent = 1;
inline constexpr uint8_t kSeekFromEnd = 2;

template <class T>
struct [[nodiscard]] DosResult {
    T value{};
    uint16_t error = 0;  // 0: success (carry clear)
    [[nodiscard]] bool ok() const { return error == 0; }
};

// The disk transfer area a directory search fills (services 4Eh, 4Fh).
struct DiskTransferArea {
    uint8_t searchState[21] = {};  // DOS's own: keep it between the calls
    uint8_t attribute = 0;
    uint16_t time = 0;  // packed DOS time
    uint16_t date = 0;  // packed DOS date
    uint32_t size = 0;
    char name[13] = {};  // 8.3 name in upper case, NUL-ended
};
static_assert(sizeof(DiskTransferArea::searchState) + 1 + 2 + 2 + 4 + 13 == 43,
              "the DOS disk transfer area of a search is 43 bytes");

// 02h: character output to the console; 07h (BEL) sounds the beep.
void DosCharacterOutput(uint8_t character);
// 07h: console input without echo; waits. An extended key gives 0 and its
// scan code on the next call.
uint8_t DosConsoleInput();
// 19h: current drive, 0 = A.
uint8_t DosGetCurrentDrive();
// 25h and 35h: set and get an interrupt vector.
void DosSetVector(uint8_t interrupt, FarAddress handler);
FarAddress DosGetVector(uint8_t interrupt);
// 3Ch: create or truncate; returns the handle, open for reading and writing.
DosResult<uint16_t> DosCreate(const char* path, uint8_t attributes);
// 3Dh: open an existing file; returns the handle.
DosResult<uint16_t> DosOpen(const char* path, uint8_t access);
// 3Eh: close.
DosResult<uint16_t> DosClose(uint16_t handle);
// 3Fh and 40h: bytes read or written. A write that finds the disk full
// writes what fits and reports the smaller count, as DOS does.
DosResult<uint16_t> DosRead(uint16_t handle, void* buffer, uint16_t count);
DosResult<uint16_t> DosWrite(uint16_t handle, const void* buffer, uint16_t count);
// 41h: delete a file. Only a plain file that is this name's alone goes:
// a host link (symbolic, or a file with another name) and a file that some
// program holds open with a lock (a file made by 5Ah or 5Bh, here or in
// another program, until it is closed) are refused, as SHARE refuses to
// delete a file in use (access denied; sharing violation 20h for the held
// one).
DosResult<uint16_t> DosDelete(const char* path);
// 42h: move the file pointer; returns the new position from the start.
DosResult<uint32_t> DosSeek(uint16_t handle, int32_t offset, uint8_t origin);
// 43h/00h: attributes of a file or directory (the root of a ready drive is
// a directory).
DosResult<uint8_t> DosGetFileAttributes(const char* path);
// 47h: current directory of `drive` (0 = current, 1 = A), without the drive
// and the leading backslash, upper case, into 64 bytes.
DosResult<uint16_t> DosGetCurrentDirectory(uint8_t drive, char directory[64]);
// 4Eh and 4Fh: find first / next. Attribute 0 finds normal files (read-only
// and archive files included); hidden, system and directory bits widen the
// search. Names that are not valid 8.3 names are not found.
DosResult<uint16_t> DosFindFirst(const char* pattern, uint8_t attributes, DiskTransferArea& area);
DosResult<uint16_t> DosFindNext(DiskTransferArea& area);
// 4Bh, as a C library's exec does: runs the program at `path` in place of
// this one with `arguments` (NULL-ended, argument 0 its name) and this
// environment unchanged. Returns only on failure, with the DOS error.
[[nodiscard]] uint16_t DosExecReplace(const char* path, const char* const* arguments);
// 4Ch: end the process with `code`.
[[noreturn]] void DosExit(uint8_t code);
// 54h: the verify flag (harmless; used to leave a critical-error state).
uint8_t DosGetVerifyFlag();
// 56h: rename. Unlike MS-DOS, an existing target is replaced in one step,
// so a file written under a temporary name can take the place of the old,
// and a file the program holds open may be renamed (its handle follows
// it). A target that is a host link leading to a file is replaced where
// the link leads; one that leads nowhere is refused (file not found), so
// that nothing is made outside the directory named.
DosResult<uint16_t> DosRename(const char* from, const char* to);
// 5Ah: create a file of a new name in the directory `path` names (ending
// in a backslash, or empty for the current one): the name, eight hex
// digits, is added to `path`, which must have room for it (13 bytes more).
// Open for reading and writing, held as 5Bh holds its file.
DosResult<uint16_t> DosCreateUnique(char* path, std::size_t pathBytes, uint8_t attributes);
// 5Bh: create a file only where none of that name is (else 50h, file
// exists: never truncated, never a host link followed); open for reading
// and writing. Until it is closed the file is held against deletion by
// any program (DosDelete), so that none takes it for a leftover.
DosResult<uint16_t> DosCreateNew(const char* path, uint8_t attributes);
// 68h: commit a file: what was written to the handle is on the disk when
// it answers.
DosResult<uint16_t> DosCommit(uint16_t handle);

// The environment: the value of `name` (exact, case-sensitive match) or
// nullptr. The block lives for the whole run.
const char* DosGetEnvironmentValue(const char* name);

// Interrupt 24h arguments and answers. The handler receives AH = flags
// (bit 7 set: not a disk error), AL = drive number (0 = A), DI = the error
// code in its low byte, BP:SI = the device header; it answers in AL.
inline constexpr uint8_t kCriticalNotDiskError = 0x80;
inline constexpr uint8_t kCriticalWriteOperation = 0x01;
inline constexpr uint8_t kCriticalErrorWriteProtected = 0x00;
inline constexpr uint8_t kCriticalErrorDriveNotReady = 0x02;
inline constexpr uint8_t kCriticalErrorGeneralWriteFailure = 0x0A;
inline constexpr uint8_t kCriticalErrorGeneralReadFailure = 0x0B;
inline constexpr uint8_t kCriticalIgnore = 0;
inline constexpr uint8_t kCriticalRetry = 1;
inline constexpr uint8_t kCriticalTerminate = 2;
inline constexpr uint8_t kCriticalFail = 3;

// Called from inside a critical-error handler: leaves DOS and makes the
// request that failed return to the program with the carry set and
// AX = FFFFh (kDosRequestAbandoned). Never returns to the handler.
[[noreturn]] void DosAbandonRequest();

}  // namespace pc
