/*
 * Turns a parsed DOS path into a host path by walking its components from the drive's host root,
 * asking the host file system about each one. Resolve and ResolveDirectory first check the drive,
 * then share the same walk, and each step of it goes through LookUp, which tries cheap guesses
 * before it reads a directory. The resolver's own state is a ring of names that NoteShown fills
 * and LookUp consults, clearing an entry once its host name no longer answers. Failures come back
 * as DOS error codes, with a critical condition raised beside them when the drive is not ready.
 */
#include "pc/dos/resolver.h"

#include <cerrno>
#include <memory>

#include "pc/dos/code_page.h"
#include "pc/dos/host_faults.h"
#include "pc/dos/names.h"
#include "pc/dos/services.h"

namespace pc {
namespace {

// Brings an error of either sign to the negative form, so that one comparison with -ENOENT is
// enough: 2 and -2 both give -2, and 0 stays 0.
int Negative(int error) { return error > 0 ? -error : error; }

}  // namespace

uint8_t DirectoryAreaFlags(Intent intent) {
    return static_cast<uint8_t>(kCriticalAreaDirectory | (intent == Intent::Write ? kCriticalWriteOperation : 0));
}

DosPathResolver::DosPathResolver(const DosDrives& drives, host::FileSystem& files) : drives_(drives), files_(files) {}

bool DosPathResolver::DriveReady(char drive, Intent intent, CriticalCondition& condition) {
    // An unmapped drive passes here with no condition raised; only a mapped drive can be not
    // ready.
    if (!drives_.IsMapped(drive)) return true;
    host::FileStatus status;
    // Any failure of the status call counts as not ready, whatever its errno, and so does a root
    // that is not a directory.
    if (files_.Status(drives_.HostRoot(drive), status) == 0 && status.isDirectory) return true;
    condition.Raise(kCriticalErrorDriveNotReady, drive, DirectoryAreaFlags(intent));
    return false;
}

void DosPathResolver::NoteShown(const std::string& directory, const char* shortName, const std::string& hostName) {
    std::string lower(shortName);
    for (char& c : lower) c = DosLowerCase(c);
    // LookUp tries these two spellings before it consults the ring, so storing them would only
    // push out names that need a slot. EPSON.MVP and epson.mvp are skipped; Epson.Mvp is kept.
    if (hostName == HostTextOf(shortName) || hostName == HostTextOf(lower)) return;  // reached directly
    ShownName& noted = shown_[nextShown_];
    nextShown_ = (nextShown_ + 1) % kShownNamesRemembered;
    noted.directory = directory;
    noted.dosName = shortName;
    noted.hostName = hostName;
}

DosPathResolver::ShownName* DosPathResolver::Shown(const std::string& directory, const std::string& dosName) {
    for (std::size_t back = 1; back <= kShownNamesRemembered; ++back) {
        // Walks back from the newest entry to the oldest. With nextShown_ at 0, back = 1 gives (0
        // + 256 - 1) % 256 = 255, the slot written last; adding the size first keeps the unsigned
        // subtraction from passing below zero. A name noted twice holds two slots, and the newer
        // one wins.
        ShownName& noted = shown_[(nextShown_ + kShownNamesRemembered - back) % kShownNamesRemembered];
        if (noted.dosName == dosName && noted.directory == directory) return &noted;
    }
    return nullptr;
}

int DosPathResolver::LookUp(const std::string& directory, std::string_view dosName, std::string& hostName,
                            host::FileStatus& status) {
    const std::string asGiven = HostTextOf(dosName);
    const int exact = files_.Status(JoinHostPath(directory, asGiven), status);
    if (exact == 0) {
        hostName = asGiven;
        return 0;
    }
    // Only a missing name justifies trying other spellings. Any other error ends the search here,
    // since the guesses below ignore why they fail and would hide it.
    if (Negative(exact) != -ENOENT) return Negative(exact);

    // The usual forms of a name on the host, each tried directly.
    std::string upper(dosName);
    std::string lower(dosName);
    for (char& c : upper) c = DosUpperCase(c);
    for (char& c : lower) c = DosLowerCase(c);
    for (const std::string* form : {&upper, &lower}) {
        const std::string hostForm = HostTextOf(*form);
        // Skips a spelling already tried: README.TXT as given leaves only the lower-case form, and
        // a name without letters, such as 123, leaves none.
        if (hostForm == asGiven || (form == &lower && lower == upper)) continue;
        if (files_.Status(JoinHostPath(directory, hostForm), status) == 0) {
            hostName = hostForm;
            return 0;
        }
    }

    // A name a search has just shown, by the host name it was shown for,
    // while that is there.
    if (ShownName* shown = Shown(directory, upper)) {
        if (files_.Status(JoinHostPath(directory, shown->hostName), status) == 0) {
            hostName = shown->hostName;
            return 0;
        }
        *shown = ShownName{};  // gone, or renamed: the directory says where
    }

    // Any case: the first name in the host's order whose upper-case DOS
    // form is the one looked for.
    std::unique_ptr<host::DirectoryStream> stream;
    if (const int opened = files_.OpenDirectory(directory, stream); opened != 0) return Negative(opened);
    std::string name;
    std::string dosForm;
    for (;;) {
        const int read = stream->Next(name);
        // Next already reports -errno, so the value needs no change of sign.
        if (read < 0) return read;
        if (read == 0) return -ENOENT;
        // Each DOS character is one byte or more of UTF-8: a shorter host
        // name cannot be it.
        if (name.size() < upper.size()) continue;
        // A host name without a DOS form is not there for DOS.
        if (!DosTextOf(name, dosForm) || dosForm.size() != upper.size()) continue;
        for (char& c : dosForm) c = DosUpperCase(c);
        if (dosForm != upper) continue;
        hostName = name;
        // The entry may vanish between the reading and this call; the caller then gets that error,
        // although hostName is already set.
        return Negative(files_.Status(JoinHostPath(directory, hostName), status));
    }
}

uint16_t DosPathResolver::WalkDirectories(const DosPath& path, Intent intent, std::string& directory,
                                          CriticalCondition& condition) {
    directory = drives_.HostRoot(path.drive);
    std::string_view rest = path.DirectoryPart();
    std::string hostName;
    while (!rest.empty()) {
        // Each round starts with rest empty or at a separator. From \PRN\FONTS the first round
        // takes PRN and leaves \FONTS; the second takes FONTS and leaves nothing, which ends the
        // loop.
        rest.remove_prefix(1);  // the separator
        const std::size_t next = rest.find(kDosSeparator);
        const std::string_view component = rest.substr(0, next);
        rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next);
        host::FileStatus status;
        const int found = LookUp(directory, component, hostName, status);
        if (found != 0) return PathLookupError(found, path.drive, intent, condition);
        if (!status.isDirectory) return kDosPathNotFound;
        // Extends the path with the host's own spelling, not the DOS one. Shown compares
        // directories as exact strings, so the spelling built here decides whether a remembered
        // name is found.
        directory = JoinHostPath(directory, hostName);
    }
    return 0;
}

uint16_t DosPathResolver::ResolveDirectory(const DosPath& path, Intent intent, std::string& directory,
                                           CriticalCondition& condition) {
    // Must come before the walk: a path without directory components makes WalkDirectories return
    // 0 without asking the host anything, so a missing drive root would go unnoticed.
    if (!DriveReady(path.drive, intent, condition)) return kDosDriveNotReady;
    return WalkDirectories(path, intent, directory, condition);
}

uint16_t DosPathResolver::Resolve(const DosPath& path, Intent intent, ResolvedPath& resolved,
                                  CriticalCondition& condition) {
    // Clears whatever an earlier call left, so a caller may reuse the same object.
    resolved = ResolvedPath{};
    resolved.drive = path.drive;
    if (!DriveReady(path.drive, intent, condition)) return kDosDriveNotReady;
    if (path.IsRoot()) {
        // The root has no last component to look up, so the result is filled in by hand; hostName
        // stays empty, and size and time stay 0.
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
        // A missing last component is still a success: the call returns 0 with exists false, and
        // hostPath names the place where the file would be.
        resolved.hostName = HostTextOf(name);
        // The failed attempts in LookUp were all given this status to fill, so it is reset rather
        // than trusted to be untouched.
        resolved.status = host::FileStatus{};
    } else {
        return PathLookupError(found, path.drive, intent, condition);
    }
    resolved.hostPath = JoinHostPath(resolved.directory, resolved.hostName);
    return 0;
}

}  // namespace pc
