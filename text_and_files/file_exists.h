// Whether a file is there: a directory search for normal files, as the
// start-up does for MV.SYS and the return for the word processor's program.
#pragma once

namespace mv {

[[nodiscard]] bool FileExists(const char* path);

}  // namespace mv
