// DOS paths and names of any bytes, through the DOS kernel's services, on a
// temporary tree: drives C: and D: are directories of it, A: a drive whose
// directory is missing, and beside them a directory no drive reaches.
//
// Input: operations, each a byte choosing the service and one or two
// NUL-ended paths.
//
// Invariants: every host path the kernel hands the host lies within the
// root of a drive (no "." or ".." left, no empty component), so nothing
// outside the drives is ever touched, and the directory beside them stays as
// it was; a search finds only valid 8.3 names in upper case, each of which
// an open then finds; a file just created opens and reads back what was
// written; a rename that succeeds leaves the new name there; the host files
// whose names DOS cannot hold (not UTF-8, or with a character code page 437
// lacks) are never listed, opened, renamed, removed or written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/check.h"
#include "fuzz/fuzz_machine.h"
#include "pc/dos/names.h"
#include "pc/dos/paths.h"
#include "pc/dos/services.h"

namespace {

constexpr std::size_t kLargestInput = 2048;
constexpr int kMostOperations = 24;
constexpr int kMostFound = 64;
constexpr char kContent[] = "fuzz";
constexpr char kHiddenContent[] = "hidden";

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

// True when `path` is `root` or a clean path below it.
bool Within(const std::string& path, const std::string& root) {
    if (path == root) return true;
    if (path.compare(0, root.size(), root) != 0 || path.size() <= root.size() + 1 || path[root.size()] != '/') {
        return false;
    }
    std::size_t start = root.size() + 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// The host files, where every path must lie within a drive's root.
class GuardedFiles final : public host::FileSystem {
public:
    std::vector<std::string> roots;

    int Open(const std::string& path, host::OpenMode mode) override { return files_.Open(Checked(path), mode); }
    int Create(const std::string& path) override { return files_.Create(Checked(path)); }
    int CreateNew(const std::string& path) override { return files_.CreateNew(Checked(path)); }
    long Read(int fd, void* buffer, std::size_t count) override { return files_.Read(fd, buffer, count); }
    long Write(int fd, const void* buffer, std::size_t count) override { return files_.Write(fd, buffer, count); }
    long long Seek(int fd, long long offset, int whence) override { return files_.Seek(fd, offset, whence); }
    int Flush(int fd) override { return files_.Flush(fd); }
    int Truncate(int fd, unsigned long long length) override { return files_.Truncate(fd, length); }
    int Close(int fd) override { return files_.Close(fd); }
    int Status(const std::string& path, host::FileStatus& status) override {
        return files_.Status(Checked(path), status);
    }
    int List(const std::string& directory, std::vector<host::DirectoryEntry>& entries) override {
        return files_.List(Checked(directory), entries);
    }
    int ListNames(const std::string& directory, std::vector<std::string>& names) override {
        return files_.ListNames(Checked(directory), names);
    }
    int Rename(const std::string& from, const std::string& to) override {
        return files_.Rename(Checked(from), Checked(to));
    }
    int Remove(const std::string& path) override { return files_.Remove(Checked(path)); }
    int RemoveUnused(const std::string& path) override { return files_.RemoveUnused(Checked(path)); }
    int RenameNoReplace(const std::string& from, const std::string& to) override {
        return files_.RenameNoReplace(Checked(from), Checked(to));
    }
    int FinalPath(const std::string& path, std::string& final) override {
        return files_.FinalPath(Checked(path), final);
    }
    int CopyAccess(const std::string& model, const std::string& path) override {
        return files_.CopyAccess(Checked(model), Checked(path));
    }
    int SyncDirectory(const std::string& directory) override { return files_.SyncDirectory(Checked(directory)); }

private:
    const std::string& Checked(const std::string& path) const {
        const bool inside =
            std::any_of(roots.begin(), roots.end(), [&](const std::string& root) { return Within(path, root); });
        if (!inside) std::fprintf(stderr, "host path outside every drive: %s\n", path.c_str());
        FUZZ_CHECK(inside);
        return path;
    }
    host::PosixFileSystem files_;
};

// The next NUL-ended path of the input (at most what DOS takes, and cut at
// the input's end).
std::string NextPath(const uint8_t*& data, const uint8_t* end) {
    std::string path;
    while (data < end && *data != 0 && path.size() < 200) path += static_cast<char>(*data++);
    if (data < end) ++data;
    return path;
}

void MakeTree(const std::string& root) {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    for (const char* directory : {"/c/MV", "/c/home/zo\xc3\xab", "/d/SUB", "/outside", kUnnamableDirectory}) {
        std::filesystem::create_directories(root + directory);
    }
    for (const char* file : kHiddenFiles) {
        const std::string path = root + file;
        const bool directory = std::filesystem::is_directory(path);
        fuzz::WriteHostFile(directory ? path + "/IN.MVP" : path, reinterpret_cast<const uint8_t*>(kHiddenContent),
                            sizeof kHiddenContent - 1);
    }
    for (const char* file :
         {"/c/MV/EPSON.MVP", "/c/home/zo\xc3\xab/R\xc3\xa9so.mvp", "/d/MV.SYS", "/d/SUB/a.txt", "/outside/KEEP.MVP"}) {
        fuzz::WriteHostFile(root + file, reinterpret_cast<const uint8_t*>(kContent), sizeof kContent - 1);
    }
}

// The names of the files of kHiddenFiles (for a directory, its file).
std::vector<std::string> HiddenNames(const std::string& root) {
    static std::vector<std::string> names;
    if (names.empty()) {
        for (const char* file : kHiddenFiles) {
            const std::filesystem::path path = root + file;
            names.push_back(std::filesystem::is_directory(path) ? "IN.MVP" : path.filename().string());
        }
        std::sort(names.begin(), names.end());
    }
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

void CheckCreatedFileReadsBack(const std::string& path) {
    const pc::DosResult<uint16_t> created = pc::DosCreate(path.c_str(), 0);
    if (!created.ok()) return;
    const pc::DosResult<uint16_t> written = pc::DosWrite(created.value, kContent, sizeof kContent - 1);
    FUZZ_CHECK(written.ok() && written.value == sizeof kContent - 1);
    FUZZ_CHECK(pc::DosClose(created.value).ok());
    const pc::DosResult<uint16_t> opened = pc::DosOpen(path.c_str(), pc::kAccessRead);
    FUZZ_CHECK(opened.ok());
    char back[sizeof kContent] = {};
    const pc::DosResult<uint16_t> read = pc::DosRead(opened.value, back, sizeof back);
    FUZZ_CHECK(read.ok() && read.value == sizeof kContent - 1 && std::memcmp(back, kContent, read.value) == 0);
    FUZZ_CHECK(pc::DosClose(opened.value).ok());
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > kLargestInput) return -1;
    const std::string root = fuzz::RunDirectory() + "/tree";
    MakeTree(root);
    const std::vector<std::string> outsideBefore = Listing(root + "/outside");

    GuardedFiles files;
    files.roots = {root + "/c", root + "/d", root + "/missing"};
    fuzz::QuietHost host(files);
    pc::MachineSettings settings;
    settings.drives = {{'A', root + "/missing"}, {'C', root + "/c"}, {'D', root + "/d"}};
    settings.currentDrive = 'C';
    settings.currentDirectory = "\\HOME\\ZO\x89";
    pc::Machine machine(host, settings);
    const pc::DosDrives drives(settings);  // the same drives, to read a pattern as the kernel does

    const uint8_t* end = data + size;
    for (int operation = 0; operation < kMostOperations && data < end; ++operation) {
        const uint8_t service = *data++;
        const std::string path = NextPath(data, end);
        switch (service % 7) {
            case 0: {
                const pc::DosResult<uint16_t> opened = pc::DosOpen(path.c_str(), service >> 3);
                if (opened.ok()) FUZZ_CHECK(pc::DosClose(opened.value).ok());
                break;
            }
            case 1:
                CheckCreatedFileReadsBack(path);
                break;
            case 2:
                (void)pc::DosDelete(path.c_str());
                break;
            case 3:
                (void)pc::DosGetFileAttributes(path.c_str());
                break;
            case 4:
                CheckSearch(path, service >> 3, drives);
                break;
            case 5: {
                const std::string to = NextPath(data, end);
                if (pc::DosRename(path.c_str(), to.c_str()).ok()) {
                    FUZZ_CHECK(pc::DosGetFileAttributes(to.c_str()).ok());
                }
                break;
            }
            case 6: {
                char directory[64];
                (void)pc::DosGetCurrentDirectory(static_cast<uint8_t>(service >> 3), directory);
                FUZZ_CHECK(strnlen(directory, sizeof directory) < sizeof directory);
                break;
            }
        }
    }
    FUZZ_CHECK(Listing(root + "/outside") == outsideBefore);
    FUZZ_CHECK(fuzz::ReadHostFile(root + "/outside/KEEP.MVP") == kContent);
    // DOS may rename a directory it can name, taking such files with it;
    // each must still be somewhere, once, under its own name and whole.
    std::vector<std::string> hiddenFound;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && fuzz::ReadHostFile(entry.path().string()) == kHiddenContent) {
            hiddenFound.push_back(entry.path().filename().string());
        }
    }
    std::sort(hiddenFound.begin(), hiddenFound.end());
    FUZZ_CHECK(hiddenFound == HiddenNames(root));
    FUZZ_CHECK(Listing(root + kUnnamableDirectory) == std::vector<std::string>{"IN.MVP"});
    return 0;
}
