#include "pc/dos/resolver.h"

#include <cerrno>

#include "pc/dos/host_faults.h"
#include "pc/dos/names.h"
#include "pc/dos/services.h"

namespace pc {
namespace {

int Negative(int error) { return error > 0 ? -error : error; }

}  // namespace

uint8_t DirectoryAreaFlags(Intent intent) {
    return static_cast<uint8_t>(kCriticalAreaDirectory | (intent == Intent::Write ? kCriticalWriteOperation : 0));
}

DosPathResolver::DosPathResolver(const DosDrives& drives, host::FileSystem& files) : drives_(drives), files_(files) {}

bool DosPathResolver::DriveReady(char drive, Intent intent, CriticalCondition& condition) {
    if (!drives_.IsMapped(drive)) return true;
    host::FileStatus status;
    if (files_.Status(drives_.HostRoot(drive), status) == 0 && status.isDirectory) return true;
    condition.Raise(kCriticalErrorDriveNotReady, drive, DirectoryAreaFlags(intent));
    return false;
}

int DosPathResolver::LookUp(const std::string& directory, std::string_view dosName, std::string& hostName,
                            host::FileStatus& status) {
    const std::string asGiven = HostTextOf(dosName);
    const int exact = files_.Status(JoinHostPath(directory, asGiven), status);
    if (exact == 0) {
        hostName = asGiven;
        return 0;
    }
    if (Negative(exact) != -ENOENT) return Negative(exact);
    names_.clear();
    const int listed = files_.ListNames(directory, names_);
    if (listed != 0) return Negative(listed);
    std::string dosForm;
    for (const std::string& name : names_) {
        // A host name without a DOS form is not there for DOS.
        if (DosTextOf(name, dosForm) && EqualIgnoringCase(dosForm, dosName)) {
            hostName = name;
            return Negative(files_.Status(JoinHostPath(directory, name), status));
        }
    }
    return -ENOENT;
}

uint16_t DosPathResolver::WalkDirectories(const DosPath& path, Intent intent, std::string& directory,
                                          CriticalCondition& condition) {
    directory = drives_.HostRoot(path.drive);
    std::string_view rest = path.DirectoryPart();
    std::string hostName;
    while (!rest.empty()) {
        rest.remove_prefix(1);  // the separator
        const std::size_t next = rest.find(kDosSeparator);
        const std::string_view component = rest.substr(0, next);
        rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next);
        host::FileStatus status;
        const int found = LookUp(directory, component, hostName, status);
        if (found != 0) return PathLookupError(found, path.drive, intent, condition);
        if (!status.isDirectory) return kDosPathNotFound;
        directory = JoinHostPath(directory, hostName);
    }
    return 0;
}

uint16_t DosPathResolver::ResolveDirectory(const DosPath& path, Intent intent, std::string& directory,
                                           CriticalCondition& condition) {
    if (!DriveReady(path.drive, intent, condition)) return kDosDriveNotReady;
    return WalkDirectories(path, intent, directory, condition);
}

uint16_t DosPathResolver::Resolve(const DosPath& path, Intent intent, ResolvedPath& resolved,
                                  CriticalCondition& condition) {
    resolved = ResolvedPath{};
    resolved.drive = path.drive;
    if (!DriveReady(path.drive, intent, condition)) return kDosDriveNotReady;
    if (path.IsRoot()) {
        resolved.isRoot = true;
        resolved.exists = true;
        resolved.directory = drives_.HostRoot(path.drive);
        resolved.hostPath = resolved.directory;
        resolved.status.isDirectory = true;
        return 0;
    }
    if (const uint16_t error = WalkDirectories(path, intent, resolved.directory, condition); error != 0) {
        return error;
    }
    const std::string_view name = path.FinalComponent();
    const int found = LookUp(resolved.directory, name, resolved.hostName, resolved.status);
    if (found == 0) {
        resolved.exists = true;
    } else if (found == -ENOENT) {
        resolved.hostName = HostTextOf(name);
        resolved.status = host::FileStatus{};
    } else {
        return PathLookupError(found, path.drive, intent, condition);
    }
    resolved.hostPath = JoinHostPath(resolved.directory, resolved.hostName);
    return 0;
}

}  // namespace pc
