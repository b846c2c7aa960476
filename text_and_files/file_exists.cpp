#include "text_and_files/file_exists.h"

#include <cstdint>

#include "pc/dos/services.h"

namespace mv {

namespace {
constexpr uint8_t NormalFiles = 0;  // no hidden, system or directory entries
}  // namespace

bool FileExists(const char* path) {
    pc::DiskTransferArea area;
    return pc::DosFindFirst(path, NormalFiles, area).ok();
}

}  // namespace mv
