/*
 * Turns a parsed DOS path into a host path by walking its directories one component at a time,
 * each found host directory being the place to look up the next. Both entry points check the drive
 * before they walk; a full resolve then looks up the last component as well. Lookups and searches
 * share one listing, and the tables derived from it hold indexes into its names, so they count
 * only for that listing. A search must therefore ask for the listing before its short forms, and a
 * lookup in between can replace both.
 */
#include "pc/dos/resolver.h"

#include <algorithm>
#include <cerrno>

#include "pc/dos/code_page.h"
#include "pc/dos/host_faults.h"
#include "pc/dos/names.h"
#include "pc/dos/services.h"

namespace pc {
namespace {

// Brings an error to one sign, so that the comparisons with -ENOENT hold whether the host gave
// ENOENT or -ENOENT; 0 stays 0.
int Negative(int error) { return error > 0 ? -error : error; }

}  // namespace

uint8_t DirectoryAreaFlags(Intent intent) {
    return static_cast<uint8_t>(kCriticalAreaDirectory | (intent == Intent::Write ? kCriticalWriteOperation : 0));
}

DosPathResolver::DosPathResolver(const DosDrives& drives, host::FileSystem& files) : drives_(drives), files_(files) {}

// The host is asked anew on every call, so a drive becomes ready again as soon as its directory is
// back. Any failed status, or a host root that is not a directory, counts as not ready.
bool DosPathResolver::DriveReady(char drive, Intent intent, CriticalCondition& condition) {
    if (!drives_.IsMapped(drive)) return true;
    host::FileStatus status;
    if (files_.Status(drives_.HostRoot(drive), status) == 0 && status.isDirectory) return true;
    condition.Raise(kCriticalErrorDriveNotReady, drive, DirectoryAreaFlags(intent));
    return false;
}

int DosPathResolver::ListedNames(const std::string& directory, const std::vector<std::string>*& names) {
    host::DirectoryStamp stamp;
    // Without a vouched stamp the directory is still read, but the listing is not kept and the
    // next call reads it again.
    const bool stamped = files_.StampDirectory(directory, stamp) == 0 && stamp.vouches;
    if (stamped && listing_.kept && listing_.directory == directory && listing_.stamp == stamp) {
        names = &listing_.names;
        return 0;
    }
    // Marked unusable before the host is asked: if the listing fails, no later call can take
    // half-filled names or old tables for good ones.
    listing_.kept = false;
    listing_.formsReady = false;
    listing_.names.clear();
    const int listed = files_.ListNames(directory, listing_.names);
    if (listed != 0) return Negative(listed);
    // Stamped before the listing: a change made meanwhile moves the stamp on.
    listing_.kept = stamped;
    listing_.directory = directory;
    listing_.stamp = stamp;
    names = &listing_.names;
    return 0;
}

// Runs once per listing; ListedNames clears the flag whenever it refills the names.
void DosPathResolver::WorkOutForms() {
    if (listing_.formsReady) return;
    listing_.upperDosForms.assign(listing_.names.size(), std::string{});
    listing_.shortForms.clear();
    listing_.firstByUpperForm.clear();
    listing_.shortFormsByFcb.clear();
    for (std::size_t index = 0; index < listing_.names.size(); ++index) {
        std::string& upper = listing_.upperDosForms[index];
        // A host name without a DOS form is not there for DOS.
        if (!DosTextOf(listing_.names[index], upper)) continue;
        // LookUp folds its key with the same function, so both sides compare equal. With "Readme"
        // at 0 and "README" at 1, both become "README" and the table keeps 0.
        for (char& c : upper) c = DosUpperCase(c);
        listing_.firstByUpperForm.emplace(upper, static_cast<uint32_t>(index));  // the first one stays
        ShortForm form;
        // A name without an 8.3 form is already in the table above, so a path can still reach it,
        // though a search by short form cannot.
        if (!MakeShortName(listing_.names[index], form.name)) continue;
        form.index = static_cast<uint32_t>(index);
        form.fcb = ShortNameToFcb(form.name);
        // The size before the push is the position the form is about to take, so this must come
        // first. If name 1 of three has no short form, name 2 gets position 1 but keeps index 2.
        listing_.shortFormsByFcb.emplace(std::string(form.fcb.text, kFcbLength),
                                         static_cast<uint32_t>(listing_.shortForms.size()));
        listing_.shortForms.push_back(form);
    }
    listing_.formsReady = true;
}

const std::vector<DosPathResolver::ShortForm>& DosPathResolver::ListedShortForms() {
    WorkOutForms();
    return listing_.shortForms;
}

// The result lives in a member that the next call overwrites.
const std::vector<uint32_t>& DosPathResolver::ListedFormsMatching(const FcbName& searchTemplate) {
    WorkOutForms();
    matchingForms_.clear();
    if (IsSingleName(searchTemplate)) {
        const auto [first, last] = listing_.shortFormsByFcb.equal_range(std::string(searchTemplate.text, kFcbLength));
        for (auto it = first; it != last; ++it) matchingForms_.push_back(it->second);
        // Equal keys come out of the hash table in no set order; ascending positions restore the
        // listing's order.
        std::sort(matchingForms_.begin(), matchingForms_.end());
        return matchingForms_;
    }
    for (std::size_t position = 0; position < listing_.shortForms.size(); ++position) {
        if (MatchesTemplate(searchTemplate, listing_.shortForms[position].fcb)) {
            matchingForms_.push_back(static_cast<uint32_t>(position));
        }
    }
    return matchingForms_;
}

int DosPathResolver::LookUp(const std::string& directory, std::string_view dosName, std::string& hostName,
                            host::FileStatus& status) {
    const std::string asGiven = HostTextOf(dosName);
    const int exact = files_.Status(JoinHostPath(directory, asGiven), status);
    if (exact == 0) {
        hostName = asGiven;
        return 0;
    }
    // Only a missing name goes on to the other forms; any other error must not pass for a file
    // that is not there.
    if (Negative(exact) != -ENOENT) return Negative(exact);

    // The usual forms of a name on the host, each tried directly.
    std::string upper(dosName);
    std::string lower(dosName);
    for (char& c : upper) c = DosUpperCase(c);
    for (char& c : lower) c = DosLowerCase(c);
    for (const std::string* form : {&upper, &lower}) {
        const std::string hostForm = HostTextOf(*form);
        // Skips a form already tried: "Mv" tries "Mv", "MV" and "mv", while "123" is tried once.
        if (hostForm == asGiven || (form == &lower && lower == upper)) continue;
        if (files_.Status(JoinHostPath(directory, hostForm), status) == 0) {
            hostName = hostForm;
            return 0;
        }
    }

    const std::vector<std::string>* names = nullptr;
    if (const int listed = ListedNames(directory, names); listed != 0) return listed;
    WorkOutForms();
    const auto found = listing_.firstByUpperForm.find(upper);
    if (found == listing_.firstByUpperForm.end()) return -ENOENT;
    hostName = (*names)[found->second];
    // The listing gives no status, so it is fetched here; a name deleted since the listing gives
    // -ENOENT.
    return Negative(files_.Status(JoinHostPath(directory, hostName), status));
}

uint16_t DosPathResolver::WalkDirectories(const DosPath& path, Intent intent, std::string& directory,
                                          CriticalCondition& condition) {
    directory = drives_.HostRoot(path.drive);
    std::string_view rest = path.DirectoryPart();
    std::string hostName;
    // For "\DATA\MV\A.TXT" the rest is "\DATA\MV": the first pass takes "DATA" and leaves "\MV",
    // the second takes "MV" and leaves nothing.
    while (!rest.empty()) {
        rest.remove_prefix(1);  // the separator
        const std::size_t next = rest.find(kDosSeparator);
        const std::string_view component = rest.substr(0, next);
        // The rest keeps its leading separator for the next pass to drop; substr at npos would
        // throw.
        rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next);
        host::FileStatus status;
        const int found = LookUp(directory, component, hostName, status);
        if (found != 0) return PathLookupError(found, path.drive, intent, condition);
        if (!status.isDirectory) return kDosPathNotFound;
        // Joins the name as the host spells it, not as the program gave it, so the next lookup
        // starts from a real directory.
        directory = JoinHostPath(directory, hostName);
    }
    return 0;
}

// The last component is not looked up, since in a search it may hold wildcards.
uint16_t DosPathResolver::ResolveDirectory(const DosPath& path, Intent intent, std::string& directory,
                                           CriticalCondition& condition) {
    if (!DriveReady(path.drive, intent, condition)) return kDosDriveNotReady;
    return WalkDirectories(path, intent, directory, condition);
}

uint16_t DosPathResolver::Resolve(const DosPath& path, Intent intent, ResolvedPath& resolved,
                                  CriticalCondition& condition) {
    // Clears what an earlier use of the same object left behind.
    resolved = ResolvedPath{};
    resolved.drive = path.drive;
    if (!DriveReady(path.drive, intent, condition)) return kDosDriveNotReady;
    // The root has no last component to look up, so its answer is filled in directly; only the
    // directory flag of its status is set.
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
        // A missing last component is still a success, with `exists` left false, so the caller
        // gets the host path a new file would have. The status is reset because failed tries may
        // have written to it.
        resolved.hostName = HostTextOf(name);
        resolved.status = host::FileStatus{};
    } else {
        return PathLookupError(found, path.drive, intent, condition);
    }
    resolved.hostPath = JoinHostPath(resolved.directory, resolved.hostName);
    return 0;
}

}  // namespace pc
