// Reading and writing the permanent-choices block as the file MV.SYS.
#pragma once

#include "screen/permanent_choices_block.h"

namespace mv {

// Reads up to 2135 bytes of `path` over the block.
void ReadPermanentChoices(const char* path);
// Writes the block to `path` (with the kept SoundEffects value); true when
// the whole block was written. False, and nothing written, when an MV.SYS
// was there at start-up but could not be read.
[[nodiscard]] bool WritePermanentChoices(const char* path);

}  // namespace mv
