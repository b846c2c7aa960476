#include "host/deep_paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "pc/dos/code_page.h"
#include "pc/dos/paths.h"

namespace host {
namespace {

// A: to C: are not given out, even when no drive has them.
constexpr char kFirstOwnDrive = 'D';
constexpr char kLastDrive = 'Z';
constexpr std::string_view kWordProcessorVariable = "MVPRINT";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string UpperDosForm(std::string_view dosText) {
    std::string upper(dosText);
    for (char& c : upper) c = pc::DosUpperCase(c);
    return upper;
}

// The components of a path from its drive's root, "." and ".." worked out
// (".." at the root stays there).
void AddComponents(std::string_view text, std::vector<std::string>& components) {
    // Appends to what `components` already holds, so ".." can climb out of a current directory
    // added before. "\A\..\B" yields an empty piece, A, ".." and B, and leaves only B.
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        const std::string_view component = text.substr(start, end - start);
        if (component == "..") {
            if (!components.empty()) components.pop_back();
        } else if (!component.empty() && component != ".") {
            components.emplace_back(component);
        }
        start = end + 1;
    }
}

// The host entry of `directory` that is the directory `name` (a host text,
// as the caller wrote it): that very name first, else, for a name with a
// DOS form, the first entry whose DOS form is equal but for case, as DOS
// would find it. Empty when there is none.
std::string HostDirectoryNamed(const std::filesystem::path& directory, const std::string& name) {
    std::error_code error;
    const std::filesystem::path exact = directory / name;
    if (std::filesystem::is_directory(exact, error)) return exact.string();
    std::string dosName;
    if (!pc::DosTextOf(name, dosName)) return {};
    const std::string wanted = UpperDosForm(dosName);
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        std::string dosForm;
        if (!pc::DosTextOf(entry.path().filename().string(), dosForm)) continue;
        if (UpperDosForm(dosForm) == wanted && entry.is_directory(error)) return entry.path().string();
    }
    return {};
}

// Whether DOS can hold the directory of these components (all but the
// last) as they stand: each has a DOS form, and together, a separator
// before each, they are within DOS's 64 characters, counted in code page
// 437 as DOS counts them.
bool DosHoldsDirectory(const std::vector<std::string>& components) {
    std::size_t directoryLength = 0;
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        std::string dosName;
        if (!pc::DosTextOf(components[i], dosName)) return false;
        directoryLength += 1 + dosName.size();
    }
    return directoryLength <= pc::kDosDirectoryLimit;
}

// The pointer leads into `drives` and is not to be used after a drive is added or the list is
// sorted. Letters are compared exactly, so `letter` must have the case the list uses.
const pc::DriveMapping* DriveOf(char letter, const std::vector<pc::DriveMapping>& drives) {
    const auto found =
        std::find_if(drives.begin(), drives.end(), [letter](const pc::DriveMapping& d) { return d.letter == letter; });
    return found == drives.end() ? nullptr : &*found;
}

}  // namespace

std::optional<char> FreeDriveLetter(const std::vector<pc::DriveMapping>& drives) {
    for (char letter = kFirstOwnDrive; letter <= kLastDrive; ++letter) {
        if (DriveOf(letter, drives) == nullptr) return letter;
    }
    return std::nullopt;
}

std::optional<char> DriveRootedAt(const std::string& hostDirectory, std::vector<pc::DriveMapping>& drives) {
    // The host paths are compared as text, so one directory spelled in two ways would get two
    // drives.
    for (const pc::DriveMapping& drive : drives) {
        if (drive.hostDirectory == hostDirectory) return drive.letter;
    }
    const std::optional<char> letter = FreeDriveLetter(drives);
    if (!letter) return std::nullopt;
    drives.push_back({*letter, hostDirectory});
    // Keeps the list in letter order: with C and E present, D is added at the end and moves
    // between them.
    std::sort(drives.begin(), drives.end(),
              [](const pc::DriveMapping& a, const pc::DriveMapping& b) { return a.letter < b.letter; });
    return letter;
}

std::string ReachablePath(const std::string& path, pc::MachineSettings& machine) {
    std::string_view rest = path;
    char letter = machine.currentDrive;
    if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) != 0 && rest[1] == ':') {
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
        rest.remove_prefix(2);
    }
    const pc::DriveMapping* drive = DriveOf(letter, machine.drives);
    if (drive == nullptr) return path;

    // The components in the host's form, as the path came.
    std::vector<std::string> components;
    if (rest.empty() || !IsSeparator(rest.front())) {
        // From the current directory, which DOS keeps on the current drive
        // (in code page 437).
        if (letter == machine.currentDrive) AddComponents(pc::HostTextOf(machine.currentDirectory), components);
    }
    AddComponents(rest, components);
    if (components.empty() || DosHoldsDirectory(components)) return path;
    // No drive gives DOS a name for a program whose own name has no DOS form.
    std::string dosName;
    if (!pc::DosTextOf(components.back(), dosName)) return path;

    std::string directory = drive->hostDirectory;
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        directory = HostDirectoryNamed(directory, components[i]);
        if (directory.empty()) return path;  // not there (yet): DOS will say so
    }
    const std::optional<char> own = DriveRootedAt(directory, machine.drives);
    if (!own) return path;
    return std::string(1, *own) + ":\\" + components.back();
}

void MakeCallerReachable(std::vector<std::string>& arguments, pc::MachineSettings& machine) {
    // The name must be followed directly by "=": "MVPRINT=" counts even with no value,
    // "MVPRINTER=1" does not. The size test comes first so that the character after the name
    // exists.
    const bool byWordProcessor =
        std::any_of(machine.environment.begin(), machine.environment.end(), [](const std::string& entry) {
            return entry.size() > kWordProcessorVariable.size() &&
                   entry.compare(0, kWordProcessorVariable.size(), kWordProcessorVariable) == 0 &&
                   entry[kWordProcessorVariable.size()] == '=';
        });
    if (!byWordProcessor || arguments.empty()) return;
    arguments[0] = ReachablePath(arguments[0], machine);
}

}  // namespace host
