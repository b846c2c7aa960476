// Bounded copies, upper case, comparison without case, and joined paths.
#include "text_and_files/text_and_paths.h"

#include <cstring>

namespace mv {

// Cuts what does not fit and always ends with a NUL unless size is 0: "ABCDE" into 4 bytes gives
// "ABC".
void CopyBounded(char* destination, std::size_t size, const char* source) {
    if (size == 0) return;
    std::size_t length = 0;
    while (length + 1 < size && source[length] != '\0') {
        destination[length] = source[length];
        ++length;
    }
    destination[length] = '\0';
}

void AppendBounded(char* destination, std::size_t size, const char* source) {
    const void* end = std::memchr(destination, '\0', size);
    if (end == nullptr) return;  // no NUL within the buffer: nothing can be added
    const std::size_t used = static_cast<std::size_t>(static_cast<const char*>(end) - destination);
    // The NUL lies within the buffer, so `used` is below size and at least one byte is left for
    // the new NUL.
    CopyBounded(destination + used, size - used, source);
}

// Changes a to z only; bytes from 80h up stay as they are.
char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void UpperCaseText(char* text) {
    for (; *text != '\0'; ++text) *text = UpperCase(*text);
}

bool EqualIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (UpperCase(*a) != UpperCase(*b)) return false;
    }
    // One text has ended here. They are equal only if both have: "MV" against "MV.SYS" compares
    // NUL with a dot.
    return *a == *b;
}

bool IsPathSeparator(char c) { return c == PathSeparator || c == HostPathSeparator; }

bool EndsWithSeparator(const char* directory) {
    const std::size_t length = std::strlen(directory);
    return length > 0 && IsPathSeparator(directory[length - 1]);
}

char* LastSeparator(char* path) {
    char* last = nullptr;
    for (char* p = path; *p != '\0'; ++p) {
        if (IsPathSeparator(*p)) last = p;
    }
    return last;
}

// On false the destination holds the cut path, still ended by a NUL. Both sources are read again
// after the copy, so neither may lie in the destination.
bool JoinDirectoryAndName(char* destination, std::size_t size, const char* directory, const char* name) {
    constexpr char separator[] = {PathSeparator, '\0'};
    CopyBounded(destination, size, directory);
    if (!EndsWithSeparator(directory)) AppendBounded(destination, size, separator);
    AppendBounded(destination, size, name);
    const std::size_t whole = std::strlen(directory) + (EndsWithSeparator(directory) ? 0 : 1) + std::strlen(name);
    // Strictly less, to leave room for the NUL.
    return whole < size;
}

}  // namespace mv
