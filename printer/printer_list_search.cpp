// The search behind the list of printers: the names of the .MVP files of a
// directory in PrinterListBuffer, 13 bytes each, sorted by their bytes.
#include "printer/printer_list_search.h"

#include <cstddef>
#include <cstring>

#include "pc/dos/services.h"
#include "screen/screen_variables.h"
#include "screen/work_buffers.h"
#include "text_and_files/text_and_paths.h"

namespace mv {

namespace {

constexpr uint8_t NormalFilesOnly = 0;

static_assert(PrinterListLimit * PrinterListEntryBytes <= PrinterListBufferBytes,
              "the names found fit in the list buffer");

char* Entry(uint16_t index) { return reinterpret_cast<char*>(PrinterListBuffer + index * PrinterListEntryBytes); }

// Sorts the first `count` entries into ascending byte order, in place and
// without a work area: insertion sort, ample for 255 short names.
void SortEntries(uint16_t count) {
    char held[PrinterListEntryBytes];
    for (uint16_t i = 1; i < count; ++i) {
        std::memcpy(held, Entry(i), PrinterListEntryBytes);
        uint16_t j = i;
        while (j > 0 && std::strncmp(Entry(j - 1), held, PrinterListEntryBytes) > 0) {
            std::memcpy(Entry(j), Entry(j - 1), PrinterListEntryBytes);
            --j;
        }
        std::memcpy(Entry(j), held, PrinterListEntryBytes);
    }
}

void StoreName(uint16_t index, const char* name) {
    char* entry = Entry(index);
    std::memset(entry, 0, PrinterListEntryBytes);
    CopyBounded(entry, PrinterListEntryBytes, name);
}

}  // namespace

DescriptionsFound FindDescriptionFiles(const char* pattern) {
    pc::DiskTransferArea area;
    uint16_t count = 0;
    pc::DosResult<uint16_t> found = pc::DosFindFirst(pattern, NormalFilesOnly, area);
    if (found.error == pc::kDosAccessDenied) return DescriptionsFound{0, true};
    while (found.ok() && count < PrinterListLimit) {
        StoreName(count, area.name);
        ++count;
        if (count == PrinterListLimit) break;
        found = pc::DosFindNext(area);
    }
    if (count > 1) SortEntries(count);
    return DescriptionsFound{count, false};
}

}  // namespace mv
