#include "pc/dos/files.h"

#include <cerrno>
#include <string_view>

#include "pc/dos/file_replace.h"
#include "pc/dos/host_faults.h"
#include "pc/dos/names.h"

namespace pc {
namespace {

// Bits 0-2 of the access byte of service 3Dh; the sharing and inheritance
// bits above them change nothing here.
constexpr uint8_t kAccessModeMask = 0x07;
constexpr uint8_t kNewFileAttributesRefused = kAttributeDirectory | kAttributeVolumeLabel;
constexpr long long kLargestDosPosition = 0xFFFFFFFFLL;  // file pointers are 32 bits
constexpr char kHiddenPrefix = '.';                      // a host's hidden name

int Negative(long error) { return static_cast<int>(error > 0 ? -error : error); }

host::OpenMode HostMode(uint8_t access) {
    switch (access) {
        case kAccessRead:
            return host::OpenMode::Read;
        case kAccessWrite:
            return host::OpenMode::Write;
        default:
            return host::OpenMode::ReadWrite;
    }
}

// A host error of moving a file pointer: no disk transfer, so no critical
// error either.
uint16_t PointerError(long long error) {
    return Negative(static_cast<long>(error)) == -EBADF ? kDosInvalidHandle : kDosGeneralFailure;
}

// A flush that failed for real: a file system that cannot make data
// durable (EINVAL, ENOTSUP) has nothing more to do.
bool FlushFailed(int flushed) { return flushed < 0 && flushed != -EINVAL && flushed != -ENOTSUP; }

// A name the program gives to a file that does not exist yet.
bool IsAcceptableNewName(std::string_view name) {
    if (name.empty()) return false;
    for (char character : name) {
        if (IsForbiddenInNewName(character)) return false;
    }
    return true;
}

}  // namespace

DosFileTable::DosFileTable(DosPathResolver& resolver, DosConsole& console)
    : resolver_(resolver), files_(resolver.Files()), console_(console) {
    handles_[0].kind = HandleKind::Console;     // standard input
    handles_[1].kind = HandleKind::Console;     // standard output
    handles_[2].kind = HandleKind::Console;     // standard error
    handles_[3].kind = HandleKind::NullDevice;  // auxiliary device: nothing attached
    handles_[4].kind = HandleKind::NullDevice;  // printer: nothing attached
}

uint16_t DosFileTable::FreeHandle() const {
    for (uint16_t handle = 0; handle < kHandleLimit; ++handle) {
        if (handles_[handle].kind == HandleKind::Free) return handle;
    }
    return kHandleLimit;
}

DosFileTable::OpenFile* DosFileTable::Find(uint16_t handle) {
    if (handle >= kHandleLimit || handles_[handle].kind == HandleKind::Free) return nullptr;
    return &handles_[handle];
}

DosResult<uint16_t> DosFileTable::Open(const DosPath& path, uint8_t access, CriticalCondition& condition) {
    const uint8_t mode = access & kAccessModeMask;
    if (mode > kAccessReadWrite) return {0, kDosInvalidAccessCode};
    const Intent intent = mode == kAccessRead ? Intent::Read : Intent::Write;
    ResolvedPath resolved;
    if (const uint16_t error = resolver_.Resolve(path, intent, resolved, condition); error != 0) return {0, error};
    if (path.trailingSeparator) return {0, kDosPathNotFound};
    if (resolved.isRoot || (resolved.exists && !resolved.status.isRegular)) return {0, kDosAccessDenied};
    if (!resolved.exists) return {0, kDosFileNotFound};
    // DOS opens a read-only file for reading only.
    if (mode != kAccessRead && resolved.status.readOnly) return {0, kDosAccessDenied};
    const uint16_t handle = FreeHandle();
    if (handle == kHandleLimit) return {0, kDosTooManyOpenFiles};
    if (intent == Intent::Write) {
        if (const uint16_t error = RefusedByTab(path.drive, kCriticalAreaDirectory, condition); error != 0) {
            return {0, error};
        }
    }
    const int descriptor = files_.Open(resolved.hostPath, HostMode(mode));
    if (descriptor < 0) {
        return {0, HostFileError(descriptor, path.drive, intent, kCriticalAreaDirectory, condition)};
    }
    handles_[handle] = OpenFile{HandleKind::File, descriptor, mode, path.drive, false};
    return {handle, 0};
}

uint16_t DosFileTable::RefusedByTab(char drive, uint8_t area, CriticalCondition& condition) const {
    return resolver_.Drives().IsWriteProtected(drive) ? WriteProtectedDisk(drive, area, condition) : 0;
}

uint16_t DosFileTable::ResolveForCreate(const DosPath& path, uint8_t attributes, ResolvedPath& resolved,
                                        CriticalCondition& condition) {
    if ((attributes & kNewFileAttributesRefused) != 0) return kDosAccessDenied;
    if (const uint16_t error = resolver_.Resolve(path, Intent::Write, resolved, condition); error != 0) return error;
    if (resolved.isRoot) return kDosAccessDenied;
    if (path.trailingSeparator) return kDosPathNotFound;
    return 0;
}

DosResult<uint16_t> DosFileTable::TakeCreated(uint16_t handle, int descriptor, const DosPath& path,
                                              CriticalCondition& condition) {
    if (descriptor < 0) {
        return {0, HostFileError(descriptor, path.drive, Intent::Write, kCriticalAreaDirectory, condition)};
    }
    handles_[handle] = OpenFile{HandleKind::File, descriptor, kAccessReadWrite, path.drive, true};
    return {handle, 0};
}

DosResult<uint16_t> DosFileTable::Create(const DosPath& path, uint8_t attributes, CriticalCondition& condition) {
    ResolvedPath resolved;
    if (const uint16_t error = ResolveForCreate(path, attributes, resolved, condition); error != 0) return {0, error};
    if (resolved.exists) {
        // The existing file, whatever the case of its name, is the one
        // truncated: never a second file beside it.
        if (!resolved.status.isRegular || resolved.status.readOnly) return {0, kDosAccessDenied};
    } else if (!IsAcceptableNewName(path.FinalComponent())) {
        return {0, kDosPathNotFound};
    }
    const uint16_t handle = FreeHandle();
    if (handle == kHandleLimit) return {0, kDosTooManyOpenFiles};
    if (const uint16_t error = RefusedByTab(path.drive, kCriticalAreaDirectory, condition); error != 0) {
        return {0, error};
    }
    return TakeCreated(handle, files_.Create(resolved.hostPath), path, condition);
}

DosResult<uint16_t> DosFileTable::CreateNew(const DosPath& path, uint8_t attributes, CriticalCondition& condition) {
    ResolvedPath resolved;
    if (const uint16_t error = ResolveForCreate(path, attributes, resolved, condition); error != 0) return {0, error};
    // Whatever holds the name, in whatever case, keeps it.
    if (resolved.exists) return {0, kDosFileExists};
    if (!IsAcceptableNewName(path.FinalComponent())) return {0, kDosPathNotFound};
    const uint16_t handle = FreeHandle();
    if (handle == kHandleLimit) return {0, kDosTooManyOpenFiles};
    if (const uint16_t error = RefusedByTab(path.drive, kCriticalAreaDirectory, condition); error != 0) {
        return {0, error};
    }
    // The host makes it only where its name is free: a link there, even
    // one that leads nowhere (which DOS sees as no file), keeps the name.
    const int descriptor = files_.CreateNew(resolved.hostPath);
    if (descriptor == -EEXIST) return {0, kDosFileExists};
    return TakeCreated(handle, descriptor, path, condition);
}

DosResult<uint16_t> DosFileTable::Commit(uint16_t handle, CriticalCondition& condition) {
    OpenFile* file = Find(handle);
    if (file == nullptr) return {0, kDosInvalidHandle};
    if (file->kind != HandleKind::File || !file->written) return {0, 0};
    const int flushed = files_.Flush(file->descriptor);
    if (FlushFailed(flushed)) {
        return {0, HostFileError(flushed, file->drive, Intent::Write, kCriticalAreaData, condition)};
    }
    file->written = false;
    return {0, 0};
}

DosResult<uint16_t> DosFileTable::Read(uint16_t handle, void* buffer, uint16_t count, uint16_t& moved,
                                       CriticalCondition& condition) {
    OpenFile* file = Find(handle);
    if (file == nullptr) return {0, kDosInvalidHandle};
    if (count > 0 && buffer == nullptr) return {0, kDosInvalidFunction};
    // Nothing is typed ahead for the console handle and nothing is attached
    // to the auxiliary and printer handles: they read as at end of file.
    if (file->kind != HandleKind::File) return {0, 0};
    if (file->access == kAccessWrite) return {0, kDosAccessDenied};
    auto* bytes = static_cast<uint8_t*>(buffer);
    while (moved < count) {
        const uint16_t remaining = static_cast<uint16_t>(count - moved);
        const long got = files_.Read(file->descriptor, bytes + moved, remaining);
        if (got > 0) {
            moved = static_cast<uint16_t>(moved + (got < remaining ? got : remaining));
        } else if (got == 0) {
            break;  // end of file
        } else if (got != -EINTR) {
            return {0, HostFileError(got, file->drive, Intent::Read, kCriticalAreaData, condition)};
        }
    }
    return {moved, 0};
}

DosResult<uint16_t> DosFileTable::TruncateAtPointer(OpenFile& file, CriticalCondition& condition) {
    const long long position = files_.Seek(file.descriptor, 0, kSeekFromCurrent);
    if (position < 0) return {0, PointerError(position)};
    const int truncated = files_.Truncate(file.descriptor, static_cast<unsigned long long>(position));
    if (truncated < 0) {
        return {0, HostFileError(truncated, file.drive, Intent::Write, kCriticalAreaData, condition)};
    }
    file.written = true;
    return {0, 0};
}

DosResult<uint16_t> DosFileTable::Write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& moved,
                                        CriticalCondition& condition) {
    OpenFile* file = Find(handle);
    if (file == nullptr) return {0, kDosInvalidHandle};
    if (count > 0 && buffer == nullptr) return {0, kDosInvalidFunction};
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    if (file->kind == HandleKind::Console) {
        for (; moved < count; ++moved) console_.Output(bytes[moved]);
        return {count, 0};
    }
    if (file->kind == HandleKind::NullDevice) return {count, 0};
    if (file->access == kAccessRead) return {0, kDosAccessDenied};
    // A write of no bytes sets the end of the file at the pointer.
    if (count == 0) return TruncateAtPointer(*file, condition);
    while (moved < count) {
        const uint16_t remaining = static_cast<uint16_t>(count - moved);
        const long put = files_.Write(file->descriptor, bytes + moved, remaining);
        if (put > 0) {
            moved = static_cast<uint16_t>(moved + (put < remaining ? put : remaining));
            file->written = true;
        } else if (put == 0 || IsDiskFull(put)) {
            break;  // the disk is full: what fitted is the answer, as DOS gives it
        } else if (put != -EINTR) {
            return {0, HostFileError(put, file->drive, Intent::Write, kCriticalAreaData, condition)};
        }
    }
    return {moved, 0};
}

DosResult<uint32_t> DosFileTable::Seek(uint16_t handle, int32_t offset, uint8_t origin) {
    OpenFile* file = Find(handle);
    if (file == nullptr) return {0, kDosInvalidHandle};
    if (origin > kSeekFromEnd) return {0, kDosInvalidFunction};
    if (file->kind != HandleKind::File) return {0, 0};
    const long long current = files_.Seek(file->descriptor, 0, kSeekFromCurrent);
    if (current < 0) return {0, PointerError(current)};
    long long base = 0;
    if (origin == kSeekFromCurrent) base = current;
    if (origin == kSeekFromEnd) {
        base = files_.Seek(file->descriptor, 0, kSeekFromEnd);
        if (base < 0) return {0, PointerError(base)};
    }
    const long long target = base + offset;
    if (target < 0 || target > kLargestDosPosition) {
        // A pointer before the start (or past what 32 bits hold) is refused
        // and the pointer stays where it was.
        files_.Seek(file->descriptor, current, kSeekFromStart);
        return {0, kDosInvalidFunction};
    }
    const long long moved = files_.Seek(file->descriptor, target, kSeekFromStart);
    if (moved < 0) return {0, PointerError(moved)};
    return {static_cast<uint32_t>(moved), 0};
}

DosResult<uint16_t> DosFileTable::Close(uint16_t handle) {
    OpenFile* file = Find(handle);
    if (file == nullptr) return {0, kDosInvalidHandle};
    if (file->kind != HandleKind::File) {
        file->kind = HandleKind::Free;
        return {0, 0};
    }
    // The data must be on the disk before a rename relies on it.
    const int flushed = file->written ? files_.Flush(file->descriptor) : 0;
    const int closed = files_.Close(file->descriptor);
    *file = OpenFile{};
    if (FlushFailed(flushed) || closed < 0) return {0, kDosGeneralFailure};
    return {0, 0};
}

DosResult<uint16_t> DosFileTable::Delete(const DosPath& path, CriticalCondition& condition) {
    ResolvedPath resolved;
    if (const uint16_t error = resolver_.Resolve(path, Intent::Write, resolved, condition); error != 0) {
        return {0, error};
    }
    if (path.trailingSeparator) return {0, kDosPathNotFound};
    if (resolved.isRoot) return {0, kDosAccessDenied};
    if (!resolved.exists) return {0, kDosFileNotFound};
    // DOS deletes files only, and not read-only ones.
    if (!resolved.status.isRegular || resolved.status.readOnly) return {0, kDosAccessDenied};
    if (const uint16_t error = RefusedByTab(path.drive, kCriticalAreaDirectory, condition); error != 0) {
        return {0, error};
    }
    // Nor, here, a name that is not the file's alone (a host link: what it
    // leads to would lose a name or stay behind) or a file in use.
    const int removed = files_.RemoveUnused(resolved.hostPath);
    if (removed == -ELOOP || removed == -EMLINK) return {0, kDosAccessDenied};
    if (removed == -EWOULDBLOCK) return {0, kDosSharingViolation};
    if (removed < 0) {
        return {0, HostFileError(removed, path.drive, Intent::Write, kCriticalAreaDirectory, condition)};
    }
    return {0, 0};
}

DosResult<uint8_t> DosFileTable::GetAttributes(const DosPath& path, CriticalCondition& condition) {
    ResolvedPath resolved;
    if (const uint16_t error = resolver_.Resolve(path, Intent::Read, resolved, condition); error != 0) {
        return {0, error};
    }
    if (resolved.isRoot) return {kAttributeDirectory, 0};
    if (!resolved.exists) return {0, kDosFileNotFound};
    if (path.trailingSeparator && !resolved.status.isDirectory) return {0, kDosPathNotFound};
    uint8_t attributes = resolved.status.isDirectory ? kAttributeDirectory : kAttributeArchive;
    if (!resolved.status.isDirectory && resolved.status.readOnly) attributes |= kAttributeReadOnly;
    if (!resolved.hostName.empty() && resolved.hostName.front() == kHiddenPrefix) attributes |= kAttributeHidden;
    return {attributes, 0};
}

DosResult<uint16_t> DosFileTable::Rename(const DosPath& from, const DosPath& to, CriticalCondition& condition) {
    if (from.drive != to.drive) return {0, kDosNotSameDevice};
    ResolvedPath source;
    if (const uint16_t error = resolver_.Resolve(from, Intent::Write, source, condition); error != 0) {
        return {0, error};
    }
    if (from.trailingSeparator) return {0, kDosPathNotFound};
    if (source.isRoot) return {0, kDosAccessDenied};
    if (!source.exists) return {0, kDosFileNotFound};
    if (!source.status.isRegular && !source.status.isDirectory) return {0, kDosAccessDenied};
    ResolvedPath target;
    if (const uint16_t error = resolver_.Resolve(to, Intent::Write, target, condition); error != 0) {
        return {0, error};
    }
    if (target.isRoot) return {0, kDosAccessDenied};
    if (to.trailingSeparator) return {0, kDosPathNotFound};
    // A host link moved into another directory would lead elsewhere from
    // there, or nowhere: the one file DOS sees under the name would be lost.
    std::string sourceFinal;
    if (source.directory != target.directory && files_.FinalPath(source.hostPath, sourceFinal) == 0 &&
        sourceFinal != source.hostPath) {
        return {0, kDosAccessDenied};
    }

    std::string targetPath = target.hostPath;
    if (target.exists && target.hostPath == source.hostPath) {
        targetPath = JoinHostPath(target.directory, HostTextOf(to.FinalComponent()));  // a change of case only
    } else if (target.exists) {
        // The existing target, under whatever case, is replaced in one step;
        // only a plain file (a directory, a pipe or a device, or a link to
        // one, never), and not a read-only file DOS would keep.
        if (!target.status.isRegular || source.status.isDirectory || target.status.readOnly) {
            return {0, kDosAccessDenied};
        }
    } else if (!IsAcceptableNewName(to.FinalComponent())) {
        return {0, kDosPathNotFound};
    }
    if (targetPath == source.hostPath) return {0, 0};
    if (const uint16_t error = RefusedByTab(from.drive, kCriticalAreaDirectory, condition); error != 0) {
        return {0, error};
    }
    // A file takes the place of the target for good (through a link, with
    // the old file's permissions, the directory synced); a directory is
    // only renamed.
    const int renamed = source.status.isDirectory ? files_.Rename(source.hostPath, targetPath)
                                                  : ReplaceFile(files_, source.hostPath, targetPath);
    if (renamed < 0) {
        return {0, HostFileError(renamed, from.drive, Intent::Write, kCriticalAreaDirectory, condition)};
    }
    return {0, 0};
}

void DosFileTable::CloseAll() {
    for (uint16_t handle = 0; handle < kHandleLimit; ++handle) {
        // At the end of a process nobody is left to hear of a failed close.
        if (handles_[handle].kind == HandleKind::File) (void)Close(handle);
    }
}

}  // namespace pc
