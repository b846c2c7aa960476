#include "dos/whole_file_write.h"

#include <cstddef>
#include <cstring>

#include "dos/text_and_paths.h"
#include "pc/dos/services.h"

namespace mv {

namespace {

constexpr char TemporaryExtension[] = ".$$$";
constexpr char SpareTemporaryExtension[] = ".$$@";  // when the target itself ends in .$$$
constexpr uint8_t NormalFile = 0;

// `path` with the extension of its last component replaced by the
// temporary one (or the temporary one added); false when it does not fit.
bool TemporaryPathFor(const char* path, char temporary[DosPathBytes]) {
    std::size_t length = std::strlen(path);
    std::size_t base = length;
    for (std::size_t i = length; i > 0; --i) {
        char c = path[i - 1];
        if (c == PathSeparator || c == '/' || c == ':') break;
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

bool WriteWholeFile(const char* path, const void* bytes, uint16_t count) {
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
    pc::DosResult<uint16_t> written = pc::DosWrite(created.value, bytes, count);
    // Closing a written file makes its data durable before the rename
    // relies on it.
    pc::DosResult<uint16_t> closed = pc::DosClose(created.value);
    if (!written.ok() || written.value != count || !closed.ok() || !pc::DosRename(temporary, path).ok()) {
        // The old file stays as it was; a temporary that cannot be deleted
        // harms nothing (the next save replaces it).
        (void)pc::DosDelete(temporary);
        return false;
    }
    return true;
}

}  // namespace mv
