// Reading and writing the permanent-choices block as the file MV.SYS.
//
// The file is the block's byte image, nothing more. Reading takes whatever
// is there over the start of the block (a short file leaves the rest at its
// defaults, a long one is read no further). Writing goes to a new file
// beside MV.SYS that is then renamed over it, so a full disk or a write
// that is cut short never leaves a truncated MV.SYS behind for the word
// processor.
#include "frame/permanent_choices.h"

#include <cstring>

#include "frame/start_up.h"
#include "pc/dos/services.h"

namespace mv {

namespace {

constexpr std::size_t SoundEffectsOffset = offsetof(PermanentChoicesBlock, SoundEffects);
// The name the new block is written under before it replaces the old file.
constexpr char TemporaryName[] = "MV.$$$";
constexpr std::size_t PathBytes = 128;

uint8_t* BlockBytes() { return reinterpret_cast<uint8_t*>(&PermanentChoices); }

// `path` with its file name replaced by TemporaryName; false if that does
// not fit.
bool TemporaryPathBeside(const char* path, char (&result)[PathBytes]) {
    const std::size_t length = std::strlen(path);
    std::size_t directoryLength = length;
    while (directoryLength > 0) {
        const char c = path[directoryLength - 1];
        if (c == '\\' || c == '/' || c == ':') {
            break;
        }
        --directoryLength;
    }
    if (directoryLength + sizeof(TemporaryName) > PathBytes) {
        return false;
    }
    std::memcpy(result, path, directoryLength);
    std::memcpy(result + directoryLength, TemporaryName, sizeof(TemporaryName));
    return true;
}

}  // namespace

void ReadPermanentChoices(const char* path) {
    const pc::DosResult<uint16_t> opened = pc::DosOpen(path, pc::kAccessRead);
    if (!opened.ok()) {
        return;  // the defaults stay
    }
    // A failed read leaves what it did not read untouched; a file only read
    // loses nothing when its close fails.
    (void)pc::DosRead(opened.value, BlockBytes(), static_cast<uint16_t>(PermanentChoicesBytes));
    (void)pc::DosClose(opened.value);
}

bool WritePermanentChoices(const char* path) {
    char temporaryPath[PathBytes] = {};
    if (!TemporaryPathBeside(path, temporaryPath)) {
        return false;
    }

    // The image as the file receives it: the block, with the sound choice
    // that was read rather than the silence in force during the run.
    uint8_t image[PermanentChoicesBytes];
    std::memcpy(image, BlockBytes(), PermanentChoicesBytes);
    image[SoundEffectsOffset] = static_cast<uint8_t>(KeptSoundEffects & 0xFF);
    image[SoundEffectsOffset + 1] = static_cast<uint8_t>(KeptSoundEffects >> 8);

    const pc::DosResult<uint16_t> created = pc::DosCreate(temporaryPath, 0);
    if (!created.ok()) {
        return false;
    }
    const pc::DosResult<uint16_t> written =
        pc::DosWrite(created.value, image, static_cast<uint16_t>(PermanentChoicesBytes));
    const pc::DosResult<uint16_t> closed = pc::DosClose(created.value);
    const bool whole = written.ok() && written.value == PermanentChoicesBytes && closed.ok();
    if (!whole || !pc::DosRename(temporaryPath, path).ok()) {
        // The old MV.SYS stays as it was; a temporary left behind harms nothing.
        (void)pc::DosDelete(temporaryPath);
        return false;
    }
    return true;
}

}  // namespace mv
