// The directory prompt that the save dialog and the list of printers share,
// and the test that a typed path names something that exists.
#pragma once

#include <cstddef>

namespace mv {

// The line editor's limit for a directory.
inline constexpr std::size_t DirectoryLength = 60;
// A directory, a backslash, an 8.3 file name and the NUL fit with room to
// spare; the start-up's home directory (up to 80 characters) fits before the
// prompt cuts it to 60.
inline constexpr std::size_t DescriptionPathBytes = 96;

// True when `path` names an existing file or directory. A trailing
// backslash after a directory is allowed, as the user may type one; a path
// with wildcards, two separators at its end, or a directory deeper than
// DOS holds names nothing.
[[nodiscard]] bool PathExists(const char* path);

// Edits `path` at row 13 of the open window until it names something that
// exists (a bare drive such as A: becomes A:\); a path that does not is
// answered with the message box and the prompt again. False when the user
// gave up with Esc (EditCancelled stays set).
[[nodiscard]] bool AskForDirectory(char path[DescriptionPathBytes]);

}  // namespace mv
