// Reading and writing the permanent-choices block as the file MV.SYS.
//
// The file is the block's byte image, nothing more. Reading takes whatever
// is there over the start of the block (a short file leaves the rest at its
// defaults, a long one is read no further). Writing is whole
// (text_and_files/whole_file_write.h), so a full disk or a write that is cut short
// never leaves a truncated MV.SYS behind for the word processor.
#include "frame/permanent_choices.h"

#include <cstring>

#include "frame/frame_variables.h"
#include "pc/dos/services.h"
#include "screen/screen_variables.h"
#include "text_and_files/whole_file_write.h"

namespace mv {

namespace {

constexpr std::size_t SoundEffectsOffset = offsetof(PermanentChoicesBlock, SoundEffects);

uint8_t* BlockBytes() { return reinterpret_cast<uint8_t*>(&PermanentChoices); }

// An MV.SYS that was there but could not be read (refused, or a read that
// failed) holds choices this run never saw: writing the block over it would
// replace the word processor's colours and settings with the defaults.
bool ChoicesOnDiskUnread = false;

}  // namespace

void ReadPermanentChoices(const char* path) {
    const pc::DosResult<uint16_t> opened = pc::DosOpen(path, pc::kAccessRead);
    if (!opened.ok()) {
        // The defaults stay. A file gone since it was found was never
        // anyone's choices.
        ChoicesOnDiskUnread = opened.error != pc::kDosFileNotFound && opened.error != pc::kDosPathNotFound;
        return;
    }
    // A failed read leaves what it did not read untouched; a file only read
    // loses nothing when its close fails.
    const pc::DosResult<uint16_t> read =
        pc::DosRead(opened.value, BlockBytes(), static_cast<uint16_t>(PermanentChoicesBytes));
    ChoicesOnDiskUnread = !read.ok();
    (void)pc::DosClose(opened.value);
}

bool WritePermanentChoices(const char* path) {
    if (ChoicesOnDiskUnread) return false;
    // The image as the file receives it: the block, with the sound choice
    // that was read rather than the silence in force during the run.
    uint8_t image[PermanentChoicesBytes];
    std::memcpy(image, BlockBytes(), PermanentChoicesBytes);
    image[SoundEffectsOffset] = static_cast<uint8_t>(KeptSoundEffects & 0xFF);
    image[SoundEffectsOffset + 1] = static_cast<uint8_t>(KeptSoundEffects >> 8);
    return WriteWholeFile(path, image, static_cast<uint16_t>(PermanentChoicesBytes));
}

}  // namespace mv
