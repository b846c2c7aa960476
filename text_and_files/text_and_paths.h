// Texts and DOS paths as the facility handles them: copies that never pass
// their buffer, the letters a to z in upper case (DOS upper-cases names so,
// leaving every other byte alone), names compared without regard to case,
// the limits of a DOS path, and a directory joined with a name.
#pragma once

#include <cstddef>

namespace mv {

// The longest path the DOS file services take, with its NUL.
inline constexpr std::size_t DosPathBytes = 128;
// What DOS reports as the current directory (no drive, no leading
// backslash), with its NUL.
inline constexpr std::size_t DosDirectoryBytes = 64;

inline constexpr char PathSeparator = '\\';
inline constexpr char HostPathSeparator = '/';

// Copies `source` into `destination` of `size` bytes (size >= 1), cut to
// size - 1 characters and always NUL-ended; no more than that many bytes of
// `source` are read, so it may be a field without a NUL.
void CopyBounded(char* destination, std::size_t size, const char* source);
// Appends `source` to the NUL-ended text in `destination`, cut in the same
// way.
void AppendBounded(char* destination, std::size_t size, const char* source);

template <std::size_t Size>
void CopyBounded(char (&destination)[Size], const char* source) {
    CopyBounded(destination, Size, source);
}
template <std::size_t Size>
void AppendBounded(char (&destination)[Size], const char* source) {
    AppendBounded(destination, Size, source);
}

// a..z as A..Z; every other byte as it is.
char UpperCase(char c);
void UpperCaseText(char* text);
// True when the two texts differ at most in the case of a..z.
[[nodiscard]] bool EqualIgnoringCase(const char* a, const char* b);

// DOS takes a slash for a backslash anywhere in a path, so a directory
// typed in the host's form ("/home/ana/prn/") ends in a separator too.
bool IsPathSeparator(char c);
// True when a name written after `directory` needs no separator first.
bool EndsWithSeparator(const char* directory);
// The last separator in `path`, or nullptr.
char* LastSeparator(char* path);

// `directory`, a backslash unless it already ends in a separator, and `name`, into
// `destination` of `size` bytes, cut to fit. An empty directory is taken as
// the root ("\name"). True when the whole path fitted.
bool JoinDirectoryAndName(char* destination, std::size_t size, const char* directory, const char* name);

template <std::size_t Size>
bool JoinDirectoryAndName(char (&destination)[Size], const char* directory, const char* name) {
    return JoinDirectoryAndName(destination, Size, directory, name);
}

}  // namespace mv
