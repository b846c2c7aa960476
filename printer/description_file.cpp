// The description on disk: a .MVP file is the 1024-byte image of the
// record. Saving writes it whole (text_and_files/whole_file_write.h), so that a failed
// or interrupted save leaves the old file as it was.
#include "printer/description_file.h"

#include <cstring>

#include "pc/dos/services.h"
#include "printer/description.h"
#include "printer/printer_variables.h"
#include "text_and_files/whole_file_write.h"

namespace mv {

namespace {

constexpr int32_t StoredLabelOffset = static_cast<int32_t>(offsetof(PrinterDescription, label));

}  // namespace

bool WriteDescriptionFile(const char* path) {
    return WriteWholeFile(path, &CurrentDescription, static_cast<uint16_t>(DescriptionBytes));
}

bool ReadDescriptionFile(const char* path) {
    // Read aside first: a file that cannot be read leaves the current
    // description as it was.
    static PrinterDescription read;
    std::memset(&read, 0, DescriptionBytes);
    pc::DosResult<uint16_t> opened = pc::DosOpen(path, pc::kAccessRead);
    if (!opened.ok()) return false;
    pc::DosResult<uint16_t> got = pc::DosRead(opened.value, &read, DescriptionBytes);
    // Fewer bytes than a record is a short file only where the file ends
    // there; anything else is a read that failed half-way.
    bool whole = got.ok();
    if (whole && got.value < DescriptionBytes) {
        pc::DosResult<uint32_t> end = pc::DosSeek(opened.value, 0, pc::kSeekFromEnd);
        whole = end.ok() && end.value == got.value;
    }
    (void)pc::DosClose(opened.value);  // only read: nothing to lose
    if (!whole) return false;
    std::memcpy(&CurrentDescription, &read, DescriptionBytes);
    return true;
}

bool ReadStoredLabel(const char* path, char buffer[StoredLabelBytes]) {
    std::memset(buffer, 0, StoredLabelBytes);
    pc::DosResult<uint16_t> opened = pc::DosOpen(path, pc::kAccessRead);
    if (!opened.ok()) return false;
    pc::DosResult<uint16_t> read{};
    const bool positioned = pc::DosSeek(opened.value, StoredLabelOffset, pc::kSeekFromStart).ok();
    if (positioned) read = pc::DosRead(opened.value, buffer, LabelBytes);
    (void)pc::DosClose(opened.value);  // only read: nothing to lose
    if (!positioned || !read.ok()) {
        std::memset(buffer, 0, StoredLabelBytes);
        return false;
    }
    std::size_t taken = read.value;
    if (taken > LabelLength) taken = LabelLength;
    // The label ends at its first NUL or after 60 characters, whatever the file holds.
    std::size_t length = 0;
    while (length < taken && buffer[length] != '\0') ++length;
    std::memset(buffer + length, 0, StoredLabelBytes - length);
    return true;
}

}  // namespace mv
