// Writing a file whole, so that it holds exactly its old bytes or exactly
// the new ones whenever the machine stops: both saves (a description, the
// permanent choices) go through here.
#pragma once

#include <cstdint>

namespace mv {

// Writes `count` bytes as the whole new content of the file at the DOS
// `path`: to a new file beside it (the name with the extension .$$$), made
// durable as it is closed, then renamed over the old file in one step (the
// machine's rename keeps the old file's permissions, saves through a
// symbolic link and makes the new name durable). A temporary file left by
// an interrupted save is replaced; a failed save leaves none. A read-only
// file or a directory of that name is not written over. True when the whole
// content is in place.
[[nodiscard]] bool WriteWholeFile(const char* path, const void* bytes, uint16_t count);

}  // namespace mv
