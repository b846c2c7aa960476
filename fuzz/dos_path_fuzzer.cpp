// DOS paths and names of any bytes, through the DOS kernel's services, on a
// temporary tree with host links in it: drives C: and D: are directories of
// it, A: a drive whose directory is missing, and beside them directories no
// drive reaches but through a link.
//
// The tree's links, made by the set-up and planted by the input: symbolic
// links inward (to a file and to a directory of the drives), outward (to a
// file and to a directory outside every drive), dangling (to a name that is
// not there, inside and outside), looping (to itself, two to each other);
// hard links (a file of D: that is also a file outside, a file of D: that is
// also one of C:).
//
// Input: operations, each a byte choosing the service (low three bits) and
// its details (the rest: a create may be the program's own save instead),
// then one or two NUL-ended paths; a planted link
// takes one byte more, before its name: what it leads to, in which
// directory, with a relative or an absolute target. In a path, bytes 01h
// to 1Eh stand for the names the set-up made (in the drives as DOS names
// them, outside bare), and the directories links are planted in.
//
// What the links may lead to. Every entry outside the drives' roots (its
// name, kind, link target, permission bits and content) is taken before and
// after each input, and between them:
// - no name outside the drives appears or goes, and none changes its kind,
//   its link target or its permissions: no file is ever created outside (at
//   the target of a dangling link least of all) and none is removed;
// - the content of a file outside changes only when a link from inside the
//   drives leads to it: a chain of symbolic links from a drive that ends at
//   it, or a hard link (a name of the same file in a drive), at some moment
//   of the input (DOS may move links about by renaming them);
// - a directory a link from a drive leads to is a directory of that drive
//   to DOS: what lies below it may change as anything in a drive may (the
//   directory itself stays).
// And as each host call is made: a call that changes something (create,
// open for writing, rename, remove, access) names a place in a drive (or in
// a linked directory), a file a link leads to or a name beside it (where a
// replacement through the link is written first); a call that only looks
// may also look at every place a chain of links passes, dangling ends
// included, and at their directories.
//
// Invariants besides: a search finds only valid 8.3 names in upper case,
// each of which an open in the directory searched then finds; a file just
// created, or saved as the program saves, opens and reads back what was
// written; a rename that succeeds leaves the new name there; the host files
// whose names DOS cannot hold (not UTF-8, or with a character code page 437
// lacks) are never listed, opened, renamed, removed or written.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/check.h"
#include "fuzz/fuzz_machine.h"
#include "fuzz/host_tree.h"
#include "fuzz/link_reach.h"
#include "host/forwarding_file_system.h"
#include "pc/dos/code_page.h"
#include "pc/dos/names.h"
#include "pc/dos/paths.h"
#include "pc/dos/services.h"
#include "text_and_files/whole_file_write.h"

namespace {

constexpr std::size_t kLargestInput = 2048;
constexpr int kMostOperations = 24;
constexpr int kMostFound = 64;
constexpr std::size_t kLongestLinkName = 16;
constexpr std::size_t kLongestPath = 200;
// In a path, bytes 01h to 1Eh stand each for one of the tree's names; 1Fh
// stays a control character, which no DOS name may hold.
constexpr uint8_t kFirstNameByte = 0x01;
constexpr uint8_t kLastNameByte = 0x1E;
constexpr char kContent[] = "fuzz";
constexpr char kHiddenContent[] = "hidden";
constexpr char kOutsideContent[] = "outside";
constexpr char kWritten[] = "written";
constexpr uint8_t kAccessModeMask = 0x07;  // of service 3Dh's access byte

enum class Operation : uint8_t {
    Open,    // and a write when it is open for writing
    Create,  // or, with kSaveBit, the program's save
    Delete,
    Attributes,
    Search,
    Rename,
    CurrentDirectory,
    PlantLink,
    Count
};
constexpr unsigned kOperationBits = 3;
constexpr uint8_t kSaveBit = 0x01;  // of a create's details
static_assert(static_cast<unsigned>(Operation::Count) == 1u << kOperationBits, "every value of the bits is one");

// The drives, under the tree.
constexpr const char* kDriveRoots[] = {"/c", "/d", "/missing"};

// ŁÓW: Ł and Ó are not in code page 437.
constexpr char kUnnamableDirectory[] = "/d/\xc5\x81\xc3\x93W";
// Host names with no DOS form, beside names DOS can reach.
constexpr const char* kHiddenFiles[] = {
    "/c/MV/BAD\xff.MVP",               // not UTF-8
    "/c/MV/\xe6\x97\xa5.MVP",          // a character code page 437 lacks
    "/c/MV/\xf0\x9f\x98\x80.MVP",      // four bytes of UTF-8, outside the code page
    "/c/home/zo\xc3\xab/R\x82SO.MVP",  // a code-page byte where UTF-8 belongs
    kUnnamableDirectory,               // a directory DOS cannot name: its file is out of reach
};
constexpr const char* kDirectories[] = {
    "/c/MV", "/c/home/zo\xc3\xab", "/d/SUB", kUnnamableDirectory, "/outside/SHARED", "/elsewhere",
};
constexpr const char* kPlainFiles[] = {
    "/c/MV/EPSON.MVP", "/c/home/zo\xc3\xab/R\xc3\xa9so.mvp", "/d/MV.SYS", "/d/SUB/a.txt", "/d/TWIN.MVP",
};
constexpr const char* kOutsideFiles[] = {
    "/outside/KEEP.MVP", "/outside/LINKED.TXT",    "/outside/ABSOLUTE.TXT",
    "/outside/HARD.TXT", "/outside/SHARED/IN.TXT", "/elsewhere/NOTE.TXT",
};

struct Link {
    const char* path;
    const char* target;  // as stored: relative to the link's directory, or absolute from the tree
    bool absolute = false;
};
constexpr Link kLinks[] = {
    {"/c/MV/LASER.MVP", "../../d/SUB/a.txt"},          // inward, to a file
    {"/d/MVDIR", "/c/MV", true},                       // inward, to a directory
    {"/d/LINKED.MVP", "../outside/LINKED.TXT"},        // outward, to a file
    {"/c/MV/ABS.MVP", "/outside/ABSOLUTE.TXT", true},  // outward, to a file, absolute
    {"/d/SHARED", "../outside/SHARED"},                // outward, to a directory
    {"/d/SUB/GONE.MVP", "GONE2.MVP"},                  // dangling, inside
    {"/d/FX80.MVP", "../elsewhere/PLANTED.TXT"},       // dangling, outside
    {"/c/MV/HP.MVP", "/elsewhere/PLANTED.TXT", true},  // dangling, outside, absolute
    {"/d/NOWHERE.MVP", "../nowhere/PLANTED.TXT"},      // dangling, in a directory that is not there
    {"/c/MV/SELF.MVP", "SELF.MVP"},                    // a loop: to itself
    {"/d/PING.MVP", "PONG.MVP"},                       // a loop: two to each other
    {"/d/PONG.MVP", "PING.MVP"},
};
struct HardLink {
    const char* path;
    const char* existing;
};
constexpr HardLink kHardLinks[] = {
    {"/d/HARD.MVP", "/outside/HARD.TXT"},  // a file of D: that is also one outside
    {"/c/MV/TWIN.MVP", "/d/TWIN.MVP"},     // a file of C: that is also one of D:
};

// What a link the input plants leads to (from the tree), and where it goes.
enum class LinkKind : uint8_t {
    InwardFile,
    InwardDirectory,
    OutwardFile,
    OutwardDirectory,
    DanglingInside,
    DanglingOutside,
    DanglingInMissingDirectory,
    Itself,
    Count
};
constexpr const char* kPlantedTargets[] = {
    "/c/MV/EPSON.MVP",
    "/c/MV",
    "/outside/LINKED.TXT",
    "/outside/SHARED",
    "/d/SUB/GONE2.MVP",
    "/elsewhere/PLANTED.TXT",
    "/nowhere/PLANTED.TXT",
    nullptr,  // the link itself
};
static_assert(std::size(kPlantedTargets) == static_cast<std::size_t>(LinkKind::Count), "one target per kind");
// Links stay at most two directories deep in the tree and climb at most two
// directories, so that whatever DOS does to them their targets stay within
// the run's directory, which the snapshot covers whole.
constexpr const char* kPlantDirectories[] = {"/c/MV", "/c/home/zo\xc3\xab", "/d", "/d/SUB"};

const std::string& Base() {
    static const std::string base = [] {
        char real[PATH_MAX];
        FUZZ_CHECK(::realpath(fuzz::RunDirectory().c_str(), real) != nullptr);
        return std::string(real);
    }();
    return base;
}

const std::string& Tree() {
    static const std::string tree = Base() + "/tree";
    return tree;
}

std::vector<std::string> DriveRoots() {
    std::vector<std::string> roots;
    for (const char* root : kDriveRoots) roots.push_back(Tree() + root);
    return roots;
}

enum class Access : uint8_t { Look, Change };

// The host files, each path checked against what the drives reach (above)
// before the call is handed on.
class GuardedFiles final : public host::ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;
    const fuzz::LinkReach* reach = nullptr;

protected:
    // Never a refusal: a path beyond the drives' reach ends the run.
    int Refusal(const host::FileCallMade& made) override {
        switch (made.call) {
            case host::FileCall::Open:
                Check(made.path, made.mode == host::OpenMode::Read ? Access::Look : Access::Change);
                break;
            case host::FileCall::Rename:
            case host::FileCall::RenameNoReplace:
                Check(made.path, Access::Change);
                Check(made.otherPath, Access::Change);
                break;
            case host::FileCall::CopyAccess:
                Check(made.path, Access::Change);
                Check(made.otherPath, Access::Look);
                break;
            case host::FileCall::Create:
            case host::FileCall::CreateNew:
            case host::FileCall::Remove:
            case host::FileCall::RemoveUnused:
                Check(made.path, Access::Change);
                break;
            case host::FileCall::Status:
            case host::FileCall::OpenDirectory:
            case host::FileCall::FinalPath:
            case host::FileCall::SyncDirectory:
                Check(made.path, Access::Look);
                break;
            case host::FileCall::Read:
            case host::FileCall::Write:
            case host::FileCall::Seek:
            case host::FileCall::Flush:
            case host::FileCall::Truncate:
            case host::FileCall::Close:
            case host::FileCall::ReadDirectory:  // its directory was checked when it was opened
                break;
        }
        return 0;
    }

private:
    void Check(std::string_view path, Access access) const {
        const std::string place = fuzz::PlaceOf(std::string(path), Tree());
        bool allowed = reach->Inside(place) || reach->NearLinkedFile(place);
        if (access == Access::Look) allowed = allowed || reach->OnLinkChain(place);
        if (!allowed) {
            std::fprintf(stderr, "host path beyond what the drives reach (%s): %s\n",
                         access == Access::Look ? "looked at" : "changed", std::string(path).c_str());
        }
        FUZZ_CHECK(allowed);
    }
};

// The DOS path of a host path of the tree ("/c/MV/EPSON.MVP" is
// C:\MV\EPSON.MVP), or nothing when DOS cannot name it.
std::string DosPathOf(const std::string& treePath) {
    std::string rest;
    if (treePath.size() < 2 || !pc::DosTextOf(treePath.substr(2), rest)) return {};
    for (char& c : rest) {
        if (c == '/') c = pc::kDosSeparator;
    }
    return std::string{static_cast<char>(std::toupper(static_cast<unsigned char>(treePath[1]))), ':'} + rest;
}

// The names the set-up made in the drives, as DOS paths, the directories
// links are planted in, and the names outside: a path of the input may take
// them whole, so that it reaches the links as often as anything else.
const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        const auto add = [&](const std::string& treePath, const char* after) {
            const bool inDrive = treePath.size() >= 2 && treePath[0] == '/' &&
                                 (treePath[1] == 'c' || treePath[1] == 'd') &&
                                 (treePath.size() == 2 || treePath[2] == '/');
            if (!inDrive) return;
            const std::string path = DosPathOf(treePath);
            if (path.empty() || std::find(all.begin(), all.end(), path + after) != all.end()) return;
            all.push_back(path + after);
        };
        for (const char* file : kPlainFiles) add(file, "");
        for (const Link& link : kLinks) add(link.path, "");
        for (const HardLink& link : kHardLinks) add(link.path, "");
        for (const char* directory : kDirectories) add(directory, "\\");
        for (const char* directory : kPlantDirectories) add(directory, "\\");
        // The names outside, bare: a file made in a drive may share one.
        for (const char* file : kOutsideFiles) all.push_back(std::filesystem::path(file).filename().string());
        all.push_back(
            std::filesystem::path(kPlantedTargets[static_cast<int>(LinkKind::DanglingOutside)]).filename().string());
        return all;
    }();
    return names;
}

// The next NUL-ended path of the input (at most what DOS takes, and cut at
// the input's end); bytes kFirstNameByte to kLastNameByte stand for
// Names().
std::string NextPath(const uint8_t*& data, const uint8_t* end) {
    std::string path;
    while (data < end && *data != 0 && path.size() < kLongestPath) {
        const uint8_t byte = *data++;
        if (byte >= kFirstNameByte && byte <= kLastNameByte) {
            path += Names()[(byte - kFirstNameByte) % Names().size()];
        } else {
            path += static_cast<char>(byte);
        }
    }
    if (data < end) ++data;
    return path;
}

void WriteFile(const std::string& path, const char* content) {
    fuzz::WriteHostFile(path, reinterpret_cast<const uint8_t*>(content), std::strlen(content));
}

void MakeLink(const std::string& path, const std::string& target) {
    std::error_code error;
    std::filesystem::create_symlink(target, path, error);
    FUZZ_CHECK(!error);
}

void MakeTree() {
    std::error_code ignored;
    for (const auto& item : std::filesystem::directory_iterator(Base())) std::filesystem::remove_all(item, ignored);
    const std::string& tree = Tree();
    for (const char* directory : kDirectories) std::filesystem::create_directories(tree + directory);
    for (const char* root : {"/c", "/d"}) std::filesystem::create_directories(tree + root);
    for (const char* file : kHiddenFiles) {
        const std::string path = tree + file;
        WriteFile(std::filesystem::is_directory(path) ? path + "/IN.MVP" : path, kHiddenContent);
    }
    for (const char* file : kPlainFiles) WriteFile(tree + file, kContent);
    for (const char* file : kOutsideFiles) WriteFile(tree + file, kOutsideContent);
    for (const Link& link : kLinks) MakeLink(tree + link.path, link.absolute ? tree + link.target : link.target);
    for (const HardLink& link : kHardLinks) {
        std::error_code error;
        std::filesystem::create_hard_link(tree + link.existing, tree + link.path, error);
        FUZZ_CHECK(!error);
    }
}

// A link the input plants under a name of its own: `how` says what it leads
// to, in which directory, and whether its target is relative.
void PlantLink(uint8_t how, const std::string& name) {
    constexpr unsigned kKinds = static_cast<unsigned>(LinkKind::Count);
    constexpr unsigned kPlaces = std::size(kPlantDirectories);
    const auto kind = static_cast<LinkKind>(how % kKinds);
    const std::string directory = Tree() + kPlantDirectories[(how / kKinds) % kPlaces];
    const bool absolute = (how / (kKinds * kPlaces)) % 2 != 0;
    if (name.empty() || name.size() > kLongestLinkName || name == "." || name == ".." ||
        name.find('/') != std::string::npos) {
        return;
    }
    const std::string path = directory + "/" + name;
    std::string target = kind == LinkKind::Itself ? path : Tree() + kPlantedTargets[static_cast<unsigned>(kind)];
    if (!absolute) target = std::filesystem::path(target).lexically_relative(directory).string();
    std::error_code taken;  // a name already there (or a directory DOS renamed away) keeps what it has
    std::filesystem::create_symlink(target, path, taken);
}

std::vector<std::string> HiddenNames() {
    std::vector<std::string> names;
    for (const char* file : kHiddenFiles) {
        const std::filesystem::path path = Tree() + file;
        names.push_back(std::filesystem::is_directory(path) ? "IN.MVP" : path.filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Listing(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void OpenAndWrite(const std::string& path, uint8_t access) {
    const pc::DosResult<uint16_t> opened = pc::DosOpen(path.c_str(), access);
    if (!opened.ok()) return;
    const uint8_t mode = access & kAccessModeMask;
    if (mode == pc::kAccessWrite || mode == pc::kAccessReadWrite) {
        (void)pc::DosWrite(opened.value, kWritten, sizeof kWritten - 1);
    }
    FUZZ_CHECK(pc::DosClose(opened.value).ok());
}

void CheckReadsBack(const std::string& path) {
    const pc::DosResult<uint16_t> opened = pc::DosOpen(path.c_str(), pc::kAccessRead);
    FUZZ_CHECK(opened.ok());
    char back[sizeof kContent] = {};
    const pc::DosResult<uint16_t> read = pc::DosRead(opened.value, back, sizeof back);
    FUZZ_CHECK(read.ok() && read.value == sizeof kContent - 1 && std::memcmp(back, kContent, read.value) == 0);
    FUZZ_CHECK(pc::DosClose(opened.value).ok());
}

void CheckCreatedFileReadsBack(const std::string& path) {
    const pc::DosResult<uint16_t> created = pc::DosCreate(path.c_str(), 0);
    if (!created.ok()) return;
    const pc::DosResult<uint16_t> written = pc::DosWrite(created.value, kContent, sizeof kContent - 1);
    FUZZ_CHECK(written.ok() && written.value == sizeof kContent - 1);
    FUZZ_CHECK(pc::DosClose(created.value).ok());
    CheckReadsBack(path);
}

// The program's own save (a description, MV.SYS): the new content beside
// the file, then renamed over it.
void CheckSave(const std::string& path) {
    if (mv::WriteWholeFile(path.c_str(), kContent, sizeof kContent - 1)) CheckReadsBack(path);
}

// A search looks in the directory of its pattern brought to DOS's one form:
// "." and ".." worked out, so "FILE\." searches for FILE where it is.
std::string SearchedDirectory(const std::string& pattern, const pc::DosDrives& drives) {
    pc::DosPath parsed;
    if (pc::ParseDosPath(pattern.c_str(), drives, pc::PathUse::Search, parsed) != 0) return {};
    return std::string{parsed.drive, ':'} + std::string(parsed.DirectoryPart()) + pc::kDosSeparator;
}

void CheckSearch(const std::string& pattern, uint8_t attributes, const pc::DosDrives& drives) {
    pc::DiskTransferArea area;
    int found = 0;
    for (pc::DosResult<uint16_t> result = pc::DosFindFirst(pattern.c_str(), attributes, area);
         result.ok() && found < kMostFound; result = pc::DosFindNext(area), ++found) {
        const std::size_t length = strnlen(area.name, sizeof area.name);
        FUZZ_CHECK(length > 0 && length < sizeof area.name);
        char again[pc::kShortNameBytes];
        // A name as a search shows it is its own 8.3 form in upper case.
        FUZZ_CHECK(pc::MakeShortName(pc::HostTextOf(area.name), again));
        FUZZ_CHECK(std::strcmp(again, area.name) == 0);
        if ((area.attribute & pc::kAttributeDirectory) != 0) continue;
        // Where the search looked, the name opens.
        const std::string path = SearchedDirectory(pattern, drives) + area.name;
        const pc::DosResult<uint16_t> opened = pc::DosOpen(path.c_str(), pc::kAccessRead);
        FUZZ_CHECK(opened.ok());
        FUZZ_CHECK(pc::DosClose(opened.value).ok());
    }
}

// Below a directory a link from a drive leads to (not that directory itself).
bool BelowLinkedDirectory(const std::string& path, const fuzz::LinkReach& reach) {
    for (const std::string& directory : reach.directories) {
        if (path != directory && fuzz::IsWithin(path, directory)) return true;
    }
    return false;
}

bool ReachedByLink(const std::string& path, const fuzz::TreeEntry& entry, const fuzz::LinkReach& reach) {
    return reach.files.count(path) != 0 || reach.sharedFiles.count({entry.device, entry.inode}) != 0;
}

// What is outside the drives after the input, against what was there
// before it (the rule at the top).
void CheckOutside(const fuzz::TreeSnapshot& before, const fuzz::TreeSnapshot& after, const fuzz::LinkReach& reach) {
    for (const auto& [path, was] : before) {
        if (BelowLinkedDirectory(path, reach)) continue;
        const auto now = after.find(path);
        if (now == after.end()) std::fprintf(stderr, "removed outside the drives: %s\n", path.c_str());
        FUZZ_CHECK(now != after.end());
        if (now->second.SameAs(was)) continue;
        const bool allowed = now->second.kind == was.kind && now->second.linkTarget == was.linkTarget &&
                             now->second.permissions == was.permissions && ReachedByLink(path, was, reach);
        if (!allowed) std::fprintf(stderr, "changed outside the drives, and no link leads to it: %s\n", path.c_str());
        FUZZ_CHECK(allowed);
    }
    for (const auto& [path, entry] : after) {
        if (BelowLinkedDirectory(path, reach) || before.count(path) != 0) continue;
        std::fprintf(stderr, "created outside the drives: %s\n", path.c_str());
        FUZZ_CHECK(before.count(path) != 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > kLargestInput) return -1;
    MakeTree();
    const std::vector<std::string> roots = DriveRoots();
    const fuzz::TreeSnapshot before = fuzz::SnapshotTree(Base(), roots);
    fuzz::LinkReach reach = fuzz::ReachOfDrives(roots, Tree());

    host::PosixFileSystem posixFiles;
    GuardedFiles files{posixFiles};
    files.reach = &reach;
    fuzz::QuietHost host(files);
    // The same failing test repeated is a program waiting for a disk: the
    // machine sleeps for it.
    host.AllowIdleWaits();
    pc::MachineSettings settings;
    settings.drives = {{'A', roots[2]}, {'C', roots[0]}, {'D', roots[1]}};
    settings.currentDrive = 'C';
    settings.currentDirectory = "\\HOME\\ZO\x89";
    pc::Machine machine(host, settings);
    const pc::DosDrives drives(settings);  // the same drives, to read a pattern as the kernel does

    const uint8_t* end = data + size;
    bool linksMoved = false;
    for (int operation = 0; operation < kMostOperations && data < end; ++operation) {
        const uint8_t service = *data++;
        const auto chosen = static_cast<Operation>(service % static_cast<uint8_t>(Operation::Count));
        const auto details = static_cast<uint8_t>(service >> kOperationBits);
        const uint8_t how = chosen == Operation::PlantLink && data < end ? *data++ : 0;
        const std::string path = NextPath(data, end);
        // What the operation may reach is what the links lead to as it
        // starts. Only a rename (moving a link, or a file to where one
        // leads), a create (a file where one leads) and a planted link change
        // that.
        if (linksMoved) reach.Merge(fuzz::ReachOfDrives(roots, Tree()));
        linksMoved = chosen == Operation::Rename || chosen == Operation::Create || chosen == Operation::PlantLink;
        switch (chosen) {
            case Operation::Open:
                OpenAndWrite(path, details);
                break;
            case Operation::Create:
                if ((details & kSaveBit) != 0) {
                    CheckSave(path);
                } else {
                    CheckCreatedFileReadsBack(path);
                }
                break;
            case Operation::Delete:
                (void)pc::DosDelete(path.c_str());
                break;
            case Operation::Attributes:
                (void)pc::DosGetFileAttributes(path.c_str());
                break;
            case Operation::Search:
                CheckSearch(path, details, drives);
                break;
            case Operation::Rename: {
                const std::string to = NextPath(data, end);
                if (pc::DosRename(path.c_str(), to.c_str()).ok()) {
                    FUZZ_CHECK(pc::DosGetFileAttributes(to.c_str()).ok());
                }
                break;
            }
            case Operation::CurrentDirectory: {
                char directory[64];
                (void)pc::DosGetCurrentDirectory(details, directory);
                FUZZ_CHECK(strnlen(directory, sizeof directory) < sizeof directory);
                break;
            }
            case Operation::PlantLink:
                PlantLink(how, path);
                break;
            case Operation::Count:
                break;
        }
    }
    CheckOutside(before, fuzz::SnapshotTree(Base(), roots), reach);
    // DOS may rename a directory it can name, taking such files with it;
    // each must still be somewhere, once, under its own name and whole.
    std::vector<std::string> hiddenFound;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Tree())) {
        if (entry.is_symlink() || !entry.is_regular_file()) continue;
        if (fuzz::ReadHostFile(entry.path().string()) == kHiddenContent) {
            hiddenFound.push_back(entry.path().filename().string());
        }
    }
    std::sort(hiddenFound.begin(), hiddenFound.end());
    FUZZ_CHECK(hiddenFound == HiddenNames());
    FUZZ_CHECK(Listing(Tree() + kUnnamableDirectory) == std::vector<std::string>{"IN.MVP"});
    return 0;
}
