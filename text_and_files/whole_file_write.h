// Writing a file whole, so that it holds exactly its old bytes or exactly
// the new ones whenever the machine stops, and so that two programs saving
// the same file at once each put one whole file in place: both saves (a
// description, the permanent choices) go through here.
#pragma once

#include <cstdint>

namespace mv {

// Writes `count` bytes as the whole new content of the file at the DOS
// `path`: to a new file of the save's own beside it, made only where no
// file of that name is (the name with the extension .$$$, else .$00 to
// .$99: another save of the same file may be using one), made durable,
// then renamed over the old file in one step (the machine's rename keeps
// the old file's permissions, saves through a symbolic link that leads to
// a file, refuses one that leads nowhere, and makes the new name durable).
// The new file is held until the save ends, so that no other save takes it
// for a leftover; a leftover of a save that was cut short is removed when
// its name comes up again, and only when it is plainly one: a plain file of
// its own, no link, no longer than the content, held by nobody. A failed
// save leaves no file of its own behind. A read-only file or a directory of
// that name is not written over. True when the whole content is in place.
[[nodiscard]] bool WriteWholeFile(const char* path, const void* bytes, uint16_t count);

}  // namespace mv
