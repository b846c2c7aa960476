// The directory prompt of the save dialog and the list of printers.
#include "printer/directory_prompt.h"

#include <cstring>

#include "pc/dos/services.h"
#include "screen/line_editor.h"
#include "screen/message_box.h"
#include "screen/screen_variables.h"
#include "text_and_files/text_and_paths.h"

namespace mv {

namespace {

constexpr uint16_t PromptRow = 13;
constexpr uint16_t PromptColumn = 11;
constexpr uint16_t ClearOnFirstKey = 1;

constexpr char DriveColon = ':';

// A bare drive: a letter and a colon.
bool IsBareDrive(const char* path) { return std::strlen(path) == 2 && path[1] == DriveColon; }

// The root of a drive ("\" or "A:\", or with a slash), which keeps its
// separator.
bool IsRoot(const char* path, std::size_t length) {
    return (length == 1 && IsPathSeparator(path[0])) ||
           (length == 3 && path[1] == DriveColon && IsPathSeparator(path[2]));
}

}  // namespace

bool PathExists(const char* path) {
    const std::size_t length = std::strlen(path);
    if (length == 0 || length >= DescriptionPathBytes) return false;
    if (std::strpbrk(path, "*?") != nullptr) return false;

    // DOS asks for a directory without its trailing separator; the user may
    // well type one. One only: after two the path names nothing, and DOS
    // is asked about it as typed (and says so).
    char tested[DescriptionPathBytes];
    std::memcpy(tested, path, length + 1);
    const bool doubled = length >= 2 && IsPathSeparator(tested[length - 2]);
    if (IsPathSeparator(tested[length - 1]) && !doubled && !IsRoot(tested, length)) tested[length - 1] = '\0';
    const pc::DosResult<uint8_t> found = pc::DosGetFileAttributes(tested);
    if (!found.ok()) return false;
    if ((found.value & pc::kAttributeDirectory) == 0) return true;

    // A directory is used with a separator after it (the list's pattern,
    // the saved file's path). One deeper than DOS holds (a relative path
    // from a deep current directory) can hold no file DOS reaches, so it is
    // not there for this prompt.
    const std::size_t testedLength = std::strlen(tested);
    if (IsPathSeparator(tested[testedLength - 1])) return true;
    if (testedLength + 2 > sizeof tested) return false;
    tested[testedLength] = PathSeparator;
    tested[testedLength + 1] = '\0';
    return pc::DosGetFileAttributes(tested).ok();
}

bool AskForDirectory(char path[DescriptionPathBytes]) {
    for (;;) {
        EditLine(path, DirectoryLength, PromptRow, PromptColumn, ClearOnFirstKey);
        if (EditCancelled != 0) return false;
        if (IsBareDrive(path)) AppendBounded(path, DescriptionPathBytes, "\\");
        if (PathExists(path)) return true;
        // Shows nothing when the user has just cancelled a critical error
        // met by the test; the prompt comes back either way.
        ShowMessage(MessageDirectoryNotFound);
    }
}

}  // namespace mv
