// The host's file-system faults as DOS reports them: one table from a host
// errno to the DOS error code a request fails with and to what the fault
// is for the disk. A read-only file system is a write-protected disk, a
// mount that has gone away a drive that is not ready, an I/O error a disk
// that fails to read or write: DOS calls interrupt 24h for those before it
// answers (critical error codes 00h, 02h, 0Ah and 0Bh). A full disk is no
// critical error: a write moves what fits, anything else is refused.
// Every other errno is an error code alone, as DOS gives one for a file
// that is not there, a path that is not there or a refused access.
#pragma once

#include <cstdint>

#include "pc/dos/critical_error.h"
#include "pc/dos/resolver.h"

namespace pc {

// What a host fault is to the disk.
enum class DiskFault : uint8_t {
    None,            // an error code and nothing more
    WriteProtected,  // critical error 00h
    NotReady,        // critical error 02h
    Failing,         // critical error 0Ah on a write, 0Bh on a read
    Full,            // no critical error; a write stops at what fitted
};

struct HostFault {
    int hostError = 0;      // errno, positive
    uint16_t dosError = 0;  // the request's error when no critical error decides it
    DiskFault disk = DiskFault::None;
};

// The row of `hostError` (negative or positive); an errno the table does
// not hold is a general failure and nothing more.
HostFault HostFaultOf(long hostError);

// True for the host errors of a disk with no room left.
bool IsDiskFull(long hostError);

// A host error met by a file service: the DOS error, with the critical
// condition raised into `condition` for the faults DOS reports that way
// (on drive `drive`, AH bits 1-2 `area`, the write bit from `intent`).
[[nodiscard]] uint16_t HostFileError(long hostError, char drive, Intent intent, uint8_t area,
                                     CriticalCondition& condition);

// A change to a disk whose write-protect tab is set (a drive the machine
// holds write-protected, or a read-only file system): critical error 00h
// on `drive`, the write bit and AH bits 1-2 `area` set; the request's
// error should the handler not retry.
[[nodiscard]] uint16_t WriteProtectedDisk(char drive, uint8_t area, CriticalCondition& condition);

// A host error met while looking a path up (reading a directory): the same
// table, except that a missing name is a path not found.
[[nodiscard]] uint16_t PathLookupError(int hostError, char drive, Intent intent, CriticalCondition& condition);

}  // namespace pc
