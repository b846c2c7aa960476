// From a DOS path in the joined form to the host: each component is looked
// up in its host directory by an exact match first, then in upper and in
// lower case, and only then by any case (the first such name in the host's
// order), so that a name in a directory of thousands costs a few statuses.
// The last listing is kept while the host vouches that its directory has
// not changed (a waiting program testing for a missing file reads the
// directory once, not at every test). A mapped drive whose host directory
// is missing is a drive that is not ready; an I/O error of the host is a
// disk that fails to read. Both reach the caller as a critical condition.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/file_system.h"
#include "pc/dos/critical_error.h"
#include "pc/dos/names.h"
#include "pc/dos/paths.h"

namespace pc {

// Whether a request writes: the critical-error call says so (AH bit 0).
enum class Intent : uint8_t { Read, Write };

struct ResolvedPath {
    char drive = 'C';
    bool isRoot = false;  // the path names the drive's root directory
    bool exists = false;  // the last component is on the host
    // The host directory that holds the last component (for the root: the
    // root itself).
    std::string directory;
    // The last component's host path: under its host name when it exists,
    // under the host form of the name as given when it does not.
    std::string hostPath;
    std::string hostName;  // the last component's host name (or as given)
    host::FileStatus status{};
};

class DosPathResolver {
public:
    DosPathResolver(const DosDrives& drives, host::FileSystem& files);

    // Looks `path` up. Every component before the last must be a directory
    // on the host (else kDosPathNotFound); the last one may be missing.
    // Returns 0 or a DOS error; a critical condition is raised into
    // `condition` (and the answer is then to be ignored).
    [[nodiscard]] uint16_t Resolve(const DosPath& path, Intent intent, ResolvedPath& resolved,
                                   CriticalCondition& condition);

    // Only the directory that holds the last component (for a search).
    [[nodiscard]] uint16_t ResolveDirectory(const DosPath& path, Intent intent, std::string& directory,
                                            CriticalCondition& condition);

    // Makes sure the drive is ready; false when a condition was raised.
    [[nodiscard]] bool DriveReady(char drive, Intent intent, CriticalCondition& condition);

    host::FileSystem& Files() { return files_; }
    // The host names in `directory`, in the host's order: the kept listing
    // while its stamp holds, else a fresh one. 0 or -errno; `names` stays
    // valid until the next call.
    int ListedNames(const std::string& directory, const std::vector<std::string>*& names);
    // The 8.3 names of that listing's entries that have one, in its order,
    // worked out once per listing.
    struct ShortForm {
        uint32_t index = 0;  // in the listing
        char name[kShortNameBytes] = {};
        FcbName fcb{};
    };
    const std::vector<ShortForm>& ListedShortForms();
    // The positions in ListedShortForms() of the forms that match
    // `searchTemplate`, in the listing's order. A template without
    // wildcards is looked up, not matched against every name.
    const std::vector<uint32_t>& ListedFormsMatching(const FcbName& searchTemplate);
    const DosDrives& Drives() const { return drives_; }

private:
    // The host name of `dosName` in `directory`: 0, -ENOENT, or -errno.
    [[nodiscard]] int LookUp(const std::string& directory, std::string_view dosName, std::string& hostName,
                             host::FileStatus& status);
    // The components before the last one.
    [[nodiscard]] uint16_t WalkDirectories(const DosPath& path, Intent intent, std::string& directory,
                                           CriticalCondition& condition);

    const DosDrives& drives_;
    host::FileSystem& files_;
    struct Listing {
        bool kept = false;
        std::string directory;
        host::DirectoryStamp stamp{};
        std::vector<std::string> names;
        // Worked out from the names when first asked for.
        bool formsReady = false;
        std::vector<std::string> upperDosForms;  // per name; empty: no DOS form
        std::vector<ShortForm> shortForms;
        // An upper-case DOS form: the first name that has it.
        std::unordered_map<std::string, uint32_t> firstByUpperForm;
        // An 8.3 name's FCB text: its positions in shortForms.
        std::unordered_multimap<std::string, uint32_t> shortFormsByFcb;
    };
    std::vector<uint32_t> matchingForms_;
    void WorkOutForms();
    Listing listing_{};
};

// The disk-area-and-write bits of a critical condition for a directory
// operation.
uint8_t DirectoryAreaFlags(Intent intent);

}  // namespace pc
