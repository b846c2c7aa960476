// A durable replacement of one host file by another, written once over the
// host file system's steps (pc/host_file_system.h), so that every file system
// (the real one, the scripted host's faults) sees the same steps in the
// same order. DOS's rename (service 56h) uses it.
#pragma once

#include <string>

#include "pc/host_file_system.h"

namespace pc {

// Puts the file at `from` in the place of the file at `to` for good, so that
// `to` holds exactly its old content or exactly the new one, whenever the
// machine stops: `from` (already written and flushed) takes the old file's
// permissions, owner and group, is renamed over it, and the directory is
// synced. A `to` that is a symbolic link to a file is replaced through the
// link, as the host itself walks it: the new file goes beside the link's
// final target (under its own name marked "~replacing", which no DOS
// program can give: one left there by a replacement cut short is cleared,
// anything else there is passed over), and the link stays.
// A link whose target is missing is refused (-ENOENT): nothing is made
// where it points. A missing `to` is simply created by the rename; anything
// but a plain file there (a directory, a pipe, a device) is refused. 0 or
// -errno; on failure `from` is left where it was or removed, never anywhere
// else.
int ReplaceFile(host::FileSystem& files, const std::string& from, const std::string& to);

}  // namespace pc
