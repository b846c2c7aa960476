/*
 * Brings DOS paths to one joined form and keeps the table of drives they are resolved against. The
 * drive table is filled once from the settings, together with one current directory, which goes
 * through the same component walk as a program's path. Parsing picks the drive, starts from its
 * root or its current directory, then adds the components one at a time, working out "." and ".."
 * on the way. Both separators are accepted on input but only the backslash is stored, which the
 * code that cuts a path apart relies on.
 */
#include "pc/dos/paths.h"

#include <cstring>

#include "pc/dos/names.h"
#include "pc/dos/services.h"

namespace pc {
namespace {

constexpr char kColon = ':';
constexpr char kDot = '.';
constexpr char kHostSeparator = '/';
constexpr char kFirstPrintable = 0x20;
constexpr std::string_view kThisDirectory = ".";
constexpr std::string_view kParentDirectory = "..";

bool IsSeparator(char character) { return character == kDosSeparator || character == kHostSeparator; }

bool IsDriveLetter(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}

// The letter must have passed IsDriveLetter; anything else gives an index outside the drive
// arrays.
std::size_t DriveIndex(char letter) { return static_cast<std::size_t>(DosUpperCase(letter) - 'A'); }

// Characters no component may hold; wildcards only where a search allows.
bool IsRefusedInComponent(char character, bool wildcardsAllowed) {
    // Bytes from 80h are negative where char is signed; the >= 0 test lets them through as code
    // page characters.
    if (character >= 0 && character < kFirstPrintable) return true;
    if (character == '*' || character == '?') return !wildcardsAllowed;
    return character == kColon || character == '"' || character == '<' || character == '>' || character == '|';
}

// "FOO." is "FOO" to DOS: a name with an empty extension.
std::string_view WithoutEmptyExtension(std::string_view piece) {
    // The dot must be both the first and the last one: "A.B." keeps its final dot, and the size
    // test keeps "." whole.
    if (piece.size() > 1 && piece.back() == kDot && piece.find(kDot) == piece.size() - 1) {
        piece.remove_suffix(1);
    }
    return piece;
}

// "\A\B" is cut back to "\A\" and then to "\A"; "\A" becomes the empty root, and the root stays
// empty.
void DropLastComponent(DosPath& path) {
    while (path.length > 0 && path.text[path.length - 1] != kDosSeparator) --path.length;
    if (path.length > 0) --path.length;  // its separator
    path.text[path.length] = '\0';
}

bool AppendComponent(DosPath& path, std::string_view piece) {
    // The two added ones are the separator and the closing NUL. The test comes before any write,
    // so a component that does not fit leaves the path as it was.
    if (path.length + 1 + piece.size() + 1 > kDosPathCapacity) return false;
    path.text[path.length++] = kDosSeparator;
    std::memcpy(path.text + path.length, piece.data(), piece.size());
    path.length = static_cast<uint16_t>(path.length + piece.size());
    path.text[path.length] = '\0';
    return true;
}

// Adds the components of `rest` (no leading separator) to `path`.
uint16_t AppendComponents(std::string_view rest, PathUse use, DosPath& path) {
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = start;
        while (end < rest.size() && !IsSeparator(rest[end])) ++end;
        const std::string_view piece = rest.substr(start, end - start);
        if (piece.empty()) return kDosPathNotFound;  // "A\\B"
        // A piece followed by a trailing separator does not count as last, so a search for "*.*\"
        // is refused.
        const bool lastPiece = end >= rest.size();
        const bool wildcardsAllowed = use == PathUse::Search && lastPiece;
        if (piece == kThisDirectory) {
            // nothing to add
        } else if (piece == kParentDirectory) {
            DropLastComponent(path);  // at the root it stays at the root
        } else {
            for (char character : piece) {
                if (IsRefusedInComponent(character, wildcardsAllowed)) return kDosPathNotFound;
            }
            if (!AppendComponent(path, WithoutEmptyExtension(piece))) return kDosPathNotFound;
        }
        // Steps over the separator. After a trailing one, start equals the size and the loop ends
        // without seeing an empty piece.
        start = end + 1;
    }
    // Set on every success, which also replaces the value copied in from a current directory.
    path.trailingSeparator = !rest.empty() && IsSeparator(rest.back());
    return 0;
}

uint16_t CheckDirectoryLength(const DosPath& path) {
    // With a trailing separator the whole text is a directory: "\A\B" counts 4 characters when
    // given as "\A\B\", but 2 when B is the final component.
    const std::size_t directory = path.trailingSeparator ? path.length : path.DirectoryPart().size();
    return directory > kDosDirectoryLimit ? kDosPathNotFound : 0;
}

}  // namespace

// The view points into this object's text, so it must not outlive the path or a change to it.
std::string_view DosPath::FinalComponent() const {
    const std::string_view whole(text, length);
    const std::size_t separator = whole.rfind(kDosSeparator);
    return separator == std::string_view::npos ? whole : whole.substr(separator + 1);
}

std::string_view DosPath::DirectoryPart() const {
    const std::string_view whole(text, length);
    const std::size_t separator = whole.rfind(kDosSeparator);
    return separator == std::string_view::npos ? std::string_view{} : whole.substr(0, separator);
}

// When two mappings name the same letter, the later one replaces the root and the write protection
// of the earlier. Entries without a valid letter or a host directory are skipped.
DosDrives::DosDrives(const MachineSettings& settings) {
    for (const DriveMapping& mapping : settings.drives) {
        if (!IsDriveLetter(mapping.letter) || mapping.hostDirectory.empty()) continue;
        std::string root = mapping.hostDirectory;
        while (root.size() > 1 && root.back() == kHostSeparator) root.pop_back();
        const std::size_t index = DriveIndex(mapping.letter);
        roots_[index] = root;
        exists_[index] = true;
        mapped_[index] = true;
        writeProtected_[index] = mapping.writeProtected;
    }
    // The fallback C: exists but is not marked as mapped, and it is not write-protected.
    const std::size_t c = DriveIndex('C');
    if (!exists_[c]) {
        roots_[c] = std::string(1, kHostSeparator);
        exists_[c] = true;
    }

    currentDrive_ = IsDriveLetter(settings.currentDrive) ? DosUpperCase(settings.currentDrive) : 'C';
    currentDirectory_.drive = currentDrive_;
    std::string_view directory = settings.currentDirectory;
    if (!directory.empty() && IsSeparator(directory.front())) directory.remove_prefix(1);
    // The length is tested first, then the components are added, and only then is the joined
    // result measured. If a step fails, relative paths on the current drive are refused, while
    // paths from the root still work.
    currentDirectoryValid_ = directory.size() <= kDosPathInputLimit &&
                             AppendComponents(directory, PathUse::File, currentDirectory_) == 0 &&
                             currentDirectory_.length <= kDosDirectoryLimit;
    currentDirectory_.trailingSeparator = false;
}

// The letter test must come first, because it guards the array index.
bool DosDrives::Exists(char letter) const { return IsDriveLetter(letter) && exists_[DriveIndex(letter)]; }

bool DosDrives::IsMapped(char letter) const { return Exists(letter) && mapped_[DriveIndex(letter)]; }

// Indexes without a check, so the caller must know that the drive exists.
const std::string& DosDrives::HostRoot(char letter) const { return roots_[DriveIndex(letter)]; }

bool DosDrives::IsWriteProtected(char letter) const { return Exists(letter) && writeProtected_[DriveIndex(letter)]; }

const DosPath* DosDrives::CurrentDirectory(char letter) const {
    // All other drives share one root object, whose own drive field stays at its default.
    if (DosUpperCase(letter) != currentDrive_) return &rootDirectory_;
    return currentDirectoryValid_ ? &currentDirectory_ : nullptr;
}

uint16_t ParseDosPath(const char* input, const DosDrives& drives, PathUse use, DosPath& path) {
    path = DosPath{};
    if (input == nullptr) return kDosPathNotFound;
    // The scan reads at most 128 bytes, so input without a NUL is not followed further; 127
    // characters and a NUL still pass.
    std::size_t length = 0;
    while (length <= kDosPathInputLimit && input[length] != '\0') ++length;
    if (length == 0 || length > kDosPathInputLimit) return kDosPathNotFound;

    std::string_view rest(input, length);
    char drive = drives.CurrentDrive();
    if (rest.size() >= 2 && rest[1] == kColon) {
        if (!IsDriveLetter(rest[0])) return kDosPathNotFound;
        drive = DosUpperCase(rest[0]);
        rest.remove_prefix(2);
    }
    if (!drives.Exists(drive)) return kDosPathNotFound;

    // "D:FOO" and a bare "D:" take the other branch and start from the current directory of D:.
    if (!rest.empty() && IsSeparator(rest.front())) {
        rest.remove_prefix(1);
    } else {
        const DosPath* current = drives.CurrentDirectory(drive);
        if (current == nullptr) return kDosPathNotFound;
        path = *current;
    }
    // Set after the copy above, since the shared root object does not carry the letter asked for.
    path.drive = drive;
    // With \GAMES current, "..\MV\SAVE.DAT" drops GAMES and gives "\MV\SAVE.DAT". On an error the
    // path may hold only some of its components.
    if (const uint16_t error = AppendComponents(rest, use, path); error != 0) return error;
    return CheckDirectoryLength(path);
}

std::string JoinHostPath(const std::string& directory, std::string_view name) {
    std::string joined;
    joined.reserve(directory.size() + 1 + name.size());
    joined = directory;
    // The host root already ends in "/", so "/" and "a" give "/a"; an empty directory gives the
    // name alone.
    if (!joined.empty() && joined.back() != kHostSeparator) joined += kHostSeparator;
    joined.append(name);
    return joined;
}

}  // namespace pc
