#include "pc/dos/host_faults.h"

#include <cerrno>

#include "pc/dos/services.h"

namespace pc {
namespace {

// DOS error codes from Ralf Brown's Interrupt List (INT 21h, AX=5900h),
// critical error codes from its INT 24h table.
constexpr HostFault kHostFaults[] = {
    // A name or a path that is not there.
    {ENOENT, kDosFileNotFound, DiskFault::None},
    {ENOTDIR, kDosPathNotFound, DiskFault::None},  // a component that is a file
    {ENAMETOOLONG, kDosPathNotFound, DiskFault::None},
    {ELOOP, kDosPathNotFound, DiskFault::None},  // symbolic links in a circle
    // The process's or the system's files.
    {EMFILE, kDosTooManyOpenFiles, DiskFault::None},
    {ENFILE, kDosTooManyOpenFiles, DiskFault::None},
    {EBADF, kDosInvalidHandle, DiskFault::None},
    {EXDEV, kDosNotSameDevice, DiskFault::None},  // a rename across mounts
    // Refused: DOS says access denied for all of these.
    {EACCES, kDosAccessDenied, DiskFault::None},
    {EPERM, kDosAccessDenied, DiskFault::None},
    {EISDIR, kDosAccessDenied, DiskFault::None},
    {EEXIST, kDosAccessDenied, DiskFault::None},
    {ENOTEMPTY, kDosAccessDenied, DiskFault::None},
    {EBUSY, kDosAccessDenied, DiskFault::None},
    {ETXTBSY, kDosAccessDenied, DiskFault::None},
    {EINVAL, kDosAccessDenied, DiskFault::None},
    // No room: a write moves what fits; a new directory entry is refused,
    // as DOS refuses one in a full root directory.
    {ENOSPC, kDosAccessDenied, DiskFault::Full},
    {EDQUOT, kDosAccessDenied, DiskFault::Full},
    {EFBIG, kDosAccessDenied, DiskFault::Full},
    // A read-only file system: the write-protect tab.
    {EROFS, kDosWriteProtected, DiskFault::WriteProtected},
    // The device failed the transfer.
    {EIO, kDosGeneralFailure, DiskFault::Failing},
#ifdef EREMOTEIO
    {EREMOTEIO, kDosGeneralFailure, DiskFault::Failing},  // a network disk's device failed
#endif
    // The medium or the mount has gone: a drive with its door open.
    {ENXIO, kDosDriveNotReady, DiskFault::NotReady},
    {ENODEV, kDosDriveNotReady, DiskFault::NotReady},
    {ENOTCONN, kDosDriveNotReady, DiskFault::NotReady},  // a FUSE mount whose server ended
#ifdef ENOMEDIUM
    {ENOMEDIUM, kDosDriveNotReady, DiskFault::NotReady},  // a removable drive without its medium
#endif
};

constexpr HostFault kUnknownFault{0, kDosGeneralFailure, DiskFault::None};

long Positive(long error) { return error < 0 ? -error : error; }

}  // namespace

HostFault HostFaultOf(long hostError) {
    const long error = Positive(hostError);
    for (const HostFault& row : kHostFaults) {
        if (row.hostError == error) return row;
    }
    HostFault unknown = kUnknownFault;
    unknown.hostError = static_cast<int>(error);
    return unknown;
}

bool IsDiskFull(long hostError) { return HostFaultOf(hostError).disk == DiskFault::Full; }

uint16_t HostFileError(long hostError, char drive, Intent intent, uint8_t area, CriticalCondition& condition) {
    const HostFault fault = HostFaultOf(hostError);
    const uint8_t writeBit = intent == Intent::Write ? kCriticalWriteOperation : 0;
    switch (fault.disk) {
        case DiskFault::WriteProtected:
            return WriteProtectedDisk(drive, area, condition);
        case DiskFault::NotReady:
            condition.Raise(kCriticalErrorDriveNotReady, drive, static_cast<uint8_t>(area | writeBit));
            break;
        case DiskFault::Failing:
            condition.Raise(
                intent == Intent::Write ? kCriticalErrorGeneralWriteFailure : kCriticalErrorGeneralReadFailure, drive,
                static_cast<uint8_t>(area | writeBit));
            break;
        case DiskFault::None:
        case DiskFault::Full:
            break;
    }
    return fault.dosError;
}

uint16_t WriteProtectedDisk(char drive, uint8_t area, CriticalCondition& condition) {
    // Only a write meets the tab.
    condition.Raise(kCriticalErrorWriteProtected, drive, static_cast<uint8_t>(area | kCriticalWriteOperation));
    return kDosWriteProtected;
}

uint16_t PathLookupError(int hostError, char drive, Intent intent, CriticalCondition& condition) {
    // A directory is read to look a name up, whatever the request goes on
    // to do: a failing disk fails to read.
    const HostFault fault = HostFaultOf(hostError);
    if (fault.disk == DiskFault::Failing) {
        condition.Raise(kCriticalErrorGeneralReadFailure, drive, DirectoryAreaFlags(intent));
        return fault.dosError;
    }
    const uint16_t error = HostFileError(hostError, drive, intent, kCriticalAreaDirectory, condition);
    return error == kDosFileNotFound ? kDosPathNotFound : error;
}

}  // namespace pc
