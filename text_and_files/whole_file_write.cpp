#include "text_and_files/whole_file_write.h"

#include <cstddef>
#include <cstring>

#include "pc/dos/services.h"
#include "text_and_files/text_and_paths.h"

namespace mv {

namespace {

// The save's own names: the first is the one DOS programs have always left
// for a temporary file; the rest are for saves of the same file at once.
constexpr char FirstTemporaryExtension[] = ".$$$";
constexpr char NumberedTemporaryMark = '$';
constexpr unsigned NumberedTemporaryNames = 100;  // .$00 to .$99
constexpr unsigned TemporaryNames = 1 + NumberedTemporaryNames;
constexpr std::size_t NumberedExtensionLength = 4;  // ".$nn"
static_assert(sizeof FirstTemporaryExtension - 1 == NumberedExtensionLength);
constexpr uint8_t NormalFile = 0;

// Where the last component of the DOS `path` begins (after its last
// separator, or its drive).
const char* FinalComponent(const char* path) {
    const char* start = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (IsPathSeparator(*c) || *c == ':') start = c + 1;
    }
    return start;
}

// `path` with the extension of its last component replaced by the save's
// `index`th extension (or that extension added); false when it does not
// fit.
bool TemporaryPathFor(const char* path, unsigned index, char temporary[DosPathBytes]) {
    const std::size_t length = std::strlen(path);
    const char* dot = std::strrchr(FinalComponent(path), '.');
    const std::size_t base = dot == nullptr ? length : static_cast<std::size_t>(dot - path);
    if (length == 0 || base + NumberedExtensionLength + 1 > DosPathBytes) return false;
    std::memcpy(temporary, path, base);
    if (index == 0) {
        std::memcpy(temporary + base, FirstTemporaryExtension, sizeof FirstTemporaryExtension);
        return true;
    }
    const unsigned number = index - 1;
    char* extension = temporary + base;
    extension[0] = '.';
    extension[1] = NumberedTemporaryMark;
    extension[2] = static_cast<char>('0' + number / 10);
    extension[3] = static_cast<char>('0' + number % 10);
    extension[4] = '\0';
    return true;
}

// What plainly marks a leftover of a save that was cut short, as a search
// gives the file: no longer than the content (a search answers only normal
// files, no directory, hidden or system file).
bool LeftoverSized(const pc::DiskTransferArea& found, uint16_t count) { return found.size <= count; }

// Removes the file at `temporary` when it is plainly a leftover and the
// machine agrees to delete it (a plain file of one name, no link, held by
// nobody: a save under way holds its own). True when it is gone.
bool RemovedAsLeftover(const char* temporary, uint16_t count) {
    pc::DiskTransferArea found;
    if (!pc::DosFindFirst(temporary, NormalFile, found).ok() || !LeftoverSized(found, count)) return false;
    return pc::DosDelete(temporary).ok();
}

// Whether the 8.3 name a search for "BASE.$??" gave is one of the save's
// names: .$$$, or .$00 to .$99 (the wildcards take any character, or none).
bool IsTemporaryName(const char* name) {
    const char* extension = std::strrchr(name, '.');
    if (extension == nullptr || std::strlen(extension) != NumberedExtensionLength) return false;
    if (EqualIgnoringCase(extension, FirstTemporaryExtension)) return true;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    return extension[1] == NumberedTemporaryMark && isDigit(extension[2]) && isDigit(extension[3]);
}

// Clears what saves of `path` cut short left under the save's other names
// (a save only clears the names it meets on its way to a free one): every
// one that is plainly a leftover, as RemovedAsLeftover judges.
void ClearLeftovers(const char* path, uint16_t count) {
    char pattern[DosPathBytes];
    if (!TemporaryPathFor(path, 0, pattern)) return;
    // .$$$ becomes .$?? : one search finds every name of the series.
    const std::size_t length = std::strlen(pattern);
    pattern[length - 2] = '?';
    pattern[length - 1] = '?';
    const std::size_t directoryLength = static_cast<std::size_t>(FinalComponent(pattern) - pattern);
    // The names first, then the deletions: a search is not to be changed
    // under its feet.
    char found[TemporaryNames][DosPathBytes];
    unsigned foundCount = 0;
    pc::DiskTransferArea area;
    for (pc::DosResult<uint16_t> search = pc::DosFindFirst(pattern, NormalFile, area);
         search.ok() && foundCount < TemporaryNames; search = pc::DosFindNext(area)) {
        if (!IsTemporaryName(area.name) || !LeftoverSized(area, count)) continue;
        std::memcpy(found[foundCount], pattern, directoryLength);
        found[foundCount][directoryLength] = '\0';
        AppendBounded(found[foundCount], DosPathBytes, area.name);
        ++foundCount;
    }
    // The machine deletes only a plain file of one name that nobody holds:
    // another save's file under way stays.
    for (unsigned i = 0; i < foundCount; ++i) (void)pc::DosDelete(found[i]);
}

// A new file of the save's own beside `path`, its name in `temporary`; false
// when none can be made (every name taken, or the disk refuses).
bool CreateTemporary(const char* path, uint16_t count, char temporary[DosPathBytes], uint16_t& handle) {
    for (unsigned index = 0; index < TemporaryNames; ++index) {
        if (!TemporaryPathFor(path, index, temporary)) return false;
        if (EqualIgnoringCase(temporary, path)) continue;  // the file itself ends so
        pc::DosResult<uint16_t> created = pc::DosCreateNew(temporary, NormalFile);
        if (created.error == pc::kDosFileExists && RemovedAsLeftover(temporary, count)) {
            created = pc::DosCreateNew(temporary, NormalFile);
        }
        if (created.ok()) {
            handle = created.value;
            return true;
        }
        // A name that is taken is passed over; any other failure (a disk
        // error the user has already been asked about, a missing
        // directory) ends the save.
        if (created.error != pc::kDosFileExists) return false;
    }
    return false;
}

}  // namespace

bool WriteWholeFile(const char* path, const void* bytes, uint16_t count) {
    // DOS refuses to create over a read-only file or a directory; the
    // rename below would not, so the test is made here. Only a file that
    // is not there yet goes on: any other failure (a disk error the user
    // has already been asked about, a missing directory) ends the save.
    pc::DosResult<uint8_t> attributes = pc::DosGetFileAttributes(path);
    if (attributes.ok()) {
        if ((attributes.value & (pc::kAttributeReadOnly | pc::kAttributeDirectory)) != 0) return false;
    } else if (attributes.error != pc::kDosFileNotFound) {
        return false;
    }

    char temporary[DosPathBytes];
    uint16_t handle = 0;
    if (!CreateTemporary(path, count, temporary, handle)) return false;
    // The new file stays open, and so held, until it has taken the old
    // one's place: committed first, so that its data is on the disk before
    // the rename relies on it.
    const pc::DosResult<uint16_t> written = pc::DosWrite(handle, bytes, count);
    const bool inPlace =
        written.ok() && written.value == count && pc::DosCommit(handle).ok() && pc::DosRename(temporary, path).ok();
    // Committed and renamed: whatever a close says now changes nothing on
    // the disk.
    (void)pc::DosClose(handle);
    if (!inPlace) {
        // The old file stays as it was. The new one goes; should it not go
        // (a disk error), the next save of this file takes it for the
        // leftover it is.
        (void)pc::DosDelete(temporary);
        return false;
    }
    ClearLeftovers(path, count);
    return true;
}

}  // namespace mv
