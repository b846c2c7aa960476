// The description on disk: a .MVP file is the 1024-byte image of the
// record. Saving writes a new file beside the old one and renames it into
// place, so that a failed or interrupted save leaves the old file whole.
#include <cstring>

#include "pc/dos/services.h"
#include "printer/description.h"

namespace mv {

namespace {

// The longest DOS path the file services take, with its NUL.
constexpr std::size_t DosPathBytes = 128;
constexpr char TemporaryExtension[] = ".$$$";
constexpr char SpareTemporaryExtension[] = ".$$@";  // when the target itself ends in .$$$
constexpr uint8_t NormalFile = 0;
constexpr int32_t StoredLabelOffset = static_cast<int32_t>(offsetof(PrinterDescription, label));

bool EqualIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        char x = (*a >= 'a' && *a <= 'z') ? static_cast<char>(*a - 'a' + 'A') : *a;
        char y = (*b >= 'a' && *b <= 'z') ? static_cast<char>(*b - 'a' + 'A') : *b;
        if (x != y) return false;
    }
    return *a == *b;
}

// `path` with the extension of its last component replaced by the
// temporary one (or the temporary one added); false when it does not fit.
bool TemporaryPathFor(const char* path, char temporary[DosPathBytes]) {
    std::size_t length = std::strlen(path);
    std::size_t base = length;
    for (std::size_t i = length; i > 0; --i) {
        char c = path[i - 1];
        if (c == '\\' || c == '/' || c == ':') break;
        if (c == '.') {
            base = i - 1;
            break;
        }
    }
    const char* extension =
        EqualIgnoringCase(path + base, TemporaryExtension) ? SpareTemporaryExtension : TemporaryExtension;
    std::size_t extensionLength = std::strlen(extension);
    if (length == 0 || base + extensionLength + 1 > DosPathBytes) return false;
    std::memcpy(temporary, path, base);
    std::memcpy(temporary + base, extension, extensionLength + 1);
    return true;
}

}  // namespace

bool WriteDescriptionFile(const char* path) {
    char temporary[DosPathBytes];
    if (!TemporaryPathFor(path, temporary)) return false;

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

    pc::DosResult<uint16_t> created = pc::DosCreate(temporary, NormalFile);
    if (!created.ok()) return false;
    pc::DosResult<uint16_t> written = pc::DosWrite(created.value, &CurrentDescription, DescriptionBytes);
    pc::DosResult<uint16_t> closed = pc::DosClose(created.value);
    // On a failure the old file stays as it was; a temporary that cannot be
    // deleted harms nothing.
    if (!written.ok() || written.value != DescriptionBytes || !closed.ok()) {
        (void)pc::DosDelete(temporary);
        return false;
    }
    if (!pc::DosRename(temporary, path).ok()) {
        (void)pc::DosDelete(temporary);
        return false;
    }
    return true;
}

void ReadDescriptionFile(const char* path) {
    std::memset(&CurrentDescription, 0, DescriptionBytes);
    pc::DosResult<uint16_t> opened = pc::DosOpen(path, pc::kAccessRead);
    if (!opened.ok()) return;
    // What is not read stays zero, as the record was cleared above; a file
    // only read loses nothing when its close fails.
    (void)pc::DosRead(opened.value, &CurrentDescription, DescriptionBytes);
    (void)pc::DosClose(opened.value);
}

void ReadStoredLabel(const char* path, char buffer[StoredLabelBytes]) {
    std::memset(buffer, 0, StoredLabelBytes);
    pc::DosResult<uint16_t> opened = pc::DosOpen(path, pc::kAccessRead);
    if (!opened.ok()) return;
    pc::DosResult<uint16_t> read{};
    if (pc::DosSeek(opened.value, StoredLabelOffset, pc::kSeekFromStart).ok()) {
        read = pc::DosRead(opened.value, buffer, LabelBytes);
    }
    (void)pc::DosClose(opened.value);  // only read: nothing to lose
    std::size_t taken = read.ok() ? read.value : 0;
    if (taken > LabelLength) taken = LabelLength;
    // The label ends at its first NUL or after 60 characters, whatever the file holds.
    std::size_t length = 0;
    while (length < taken && buffer[length] != '\0') ++length;
    std::memset(buffer + length, 0, StoredLabelBytes - length);
}

}  // namespace mv
