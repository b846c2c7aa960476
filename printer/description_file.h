// The description on disk: a .MVP file is the 1024-byte image of the
// record.
#pragma once

#include <cstddef>

#include "printer/description.h"

namespace mv {

// Writes the record to `path` as a new file renamed over the old one; true
// when the whole record reached the disk under that name.
[[nodiscard]] bool WriteDescriptionFile(const char* path);
// Loads the file at `path` as the current description: the bytes of a file
// shorter than a record are read and the rest are 0. False when it cannot
// be opened or read (or gives fewer bytes than it holds); the current
// description is then left as it was.
[[nodiscard]] bool ReadDescriptionFile(const char* path);
inline constexpr std::size_t StoredLabelBytes = 128;
// The label stored in the file at `path`, for display; `buffer` always ends
// up NUL-ended within its 128 bytes. A file too short to hold a label has
// an empty one; false (and an empty label) when the file cannot be read.
[[nodiscard]] bool ReadStoredLabel(const char* path, char buffer[StoredLabelBytes]);

}  // namespace mv
