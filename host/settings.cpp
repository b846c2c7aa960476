/*
 * Turns the process's environment, directories and terminal facts into the settings of the machine
 * and of the terminal. ProcessSettingsSource gathers the raw facts into a SettingsSource, and
 * ReadSettings interprets them. A Reader checks a variable against a table of names and collects a
 * message for a value it cannot use, so that a bad value leaves a default in force instead of
 * failing. The adapter is read before the rows and the drives before the paths, because the later
 * steps depend on the earlier ones.
 */
#include "host/settings.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "host/deep_paths.h"
#include "pc/dos/code_page.h"

extern char** environ;

namespace host {
namespace {

constexpr std::string_view kPrefix = "MVINST_";
constexpr char kDefaultDrive = 'C';
constexpr uint16_t kRows25 = 25;
constexpr uint16_t kRows43 = 43;
constexpr uint16_t kRows50 = 50;

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for a negative char, which a byte above 7Fh can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> Variable(const std::vector<std::string>& environment, std::string_view name) {
    for (const std::string& entry : environment) {
        // The test for '=' right after the name keeps a longer name that starts the same way from
        // matching. The first matching entry wins, and "NAME=" yields an empty string, which is
        // not the same as an unset variable.
        if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=') {
            return entry.substr(name.size() + 1);
        }
    }
    return std::nullopt;
}

// An absolute path without ".", "..", doubled or trailing slashes.
std::string Normal(const std::string& path) {
    // Works on the text alone, so symbolic links stay as written and the path need not exist.
    // "/a/./b//c/.." becomes "/a/b/" here, and the loop below takes off the last slash.
    std::string s = std::filesystem::path(path).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s.empty() ? "/" : s;
}

// The part of `path` below `directory`, "" for the directory itself, or
// nothing when the path is not inside it.
std::optional<std::string> Below(const std::string& path, const std::string& directory) {
    // The root already ends in the slash that the test below looks for after the directory, so it
    // needs its own case: "/home/u" gives "home/u".
    if (directory == "/") return path == "/" ? std::string() : path.substr(1);
    if (path == directory) return std::string();
    // The slash is required so that "/home/user2" does not count as lying inside "/home/user".
    if (path.size() > directory.size() && path.compare(0, directory.size(), directory) == 0 &&
        path[directory.size()] == '/') {
        return path.substr(directory.size() + 1);
    }
    return std::nullopt;
}

struct Choice {
    std::string_view name;
    int value;
};

// Only the wanted text is lowered, so the names in the tables must be written in lower case to be
// found. Blanks are not trimmed: "VGA" matches, "vga " does not.
template <std::size_t N>
std::optional<int> Choose(const std::array<Choice, N>& choices, const std::string& text) {
    const std::string wanted = Lower(text);
    for (const Choice& c : choices) {
        if (wanted == c.name) return c.value;
    }
    return std::nullopt;
}

template <std::size_t N>
std::string Names(const std::array<Choice, N>& choices) {
    std::string names;
    for (const Choice& c : choices) {
        if (!names.empty()) names += ", ";
        names += c.name;
    }
    return names;
}

constexpr auto kAdapters = std::to_array<Choice>({
    {"vga", static_cast<int>(pc::AdapterKind::Vga)},
    {"ega", static_cast<int>(pc::AdapterKind::Ega)},
    {"cga", static_cast<int>(pc::AdapterKind::Cga)},
    {"mcga", static_cast<int>(pc::AdapterKind::Mcga)},
    {"mono", static_cast<int>(pc::AdapterKind::Monochrome)},
});
constexpr auto kKeyboards = std::to_array<Choice>({
    {"enhanced", static_cast<int>(pc::KeyboardBiosKind::Enhanced)},
    {"standard", static_cast<int>(pc::KeyboardBiosKind::Standard)},
});
constexpr auto kSwitches = std::to_array<Choice>({{"on", 1}, {"off", 0}});
constexpr auto kRowChoices = std::to_array<Choice>({{"25", kRows25}, {"43", kRows43}, {"50", kRows50}});
constexpr auto kCharsets = std::to_array<Choice>({
    {"utf-8", static_cast<int>(CharsetChoice::Utf8)},
    {"utf8", static_cast<int>(CharsetChoice::Utf8)},
    {"latin-1", static_cast<int>(CharsetChoice::Latin1)},
    {"latin1", static_cast<int>(CharsetChoice::Latin1)},
    {"iso-8859-1", static_cast<int>(CharsetChoice::Latin1)},
    {"ascii", static_cast<int>(CharsetChoice::Ascii)},
    {"locale", static_cast<int>(CharsetChoice::Locale)},
});
constexpr auto kPlaces = std::to_array<Choice>({{"centre", 1}, {"top-left", 0}});

// Rows an adapter can show at start: 43 needs an EGA or VGA (8x8 font on
// 350 lines), 50 a VGA (8x8 font on 400 lines).
bool AdapterShows(pc::AdapterKind adapter, uint16_t rows) {
    if (rows == kRows50) return adapter == pc::AdapterKind::Vga;
    if (rows == kRows43) return adapter == pc::AdapterKind::Vga || adapter == pc::AdapterKind::Ega;
    return rows == kRows25;
}

// Holds the source by reference, so the source must outlive it. The messages pile up in problems
// until ReadSettings moves them out.
class Reader {
public:
    explicit Reader(const SettingsSource& source) : source_(source) {}

    // Returns nothing both for an unset variable and for a value not in the table; only the second
    // adds a message. The defaultName serves the message alone, so the caller must itself apply
    // the default it names here. A variable set to nothing counts as a wrong value.
    template <std::size_t N>
    std::optional<int> Read(std::string_view suffix, const std::array<Choice, N>& choices,
                            std::string_view defaultName) {
        const std::string name = std::string(kPrefix) + std::string(suffix);
        const auto value = Variable(source_.environment, name);
        if (!value) return std::nullopt;
        if (const auto chosen = Choose(choices, *value)) return chosen;
        Problem(name + "=" + *value + " is not one of " + Names(choices) + "; using " + std::string(defaultName));
        return std::nullopt;
    }

    void Problem(const std::string& text) { problems.push_back("mvinst: " + text); }

    const SettingsSource& source_;
    std::vector<std::string> problems;
};

void ReadDrives(Reader& reader, std::vector<pc::DriveMapping>& drives) {
    const std::string name = std::string(kPrefix) + "DRIVES";
    const auto value = Variable(reader.source_.environment, name);
    if (value) {
        std::size_t start = 0;
        // An end at the end of the text sets start to size + 1, which stops the loop. "D=/a,,E=/b"
        // gives "D=/a", an empty entry that is skipped without a message, and "E=/b". A comma
        // always separates, so a host path that contains one cannot be given.
        while (start <= value->size()) {
            std::size_t end = value->find(',', start);
            if (end == std::string::npos) end = value->size();
            const std::string entry = value->substr(start, end - start);
            start = end + 1;
            if (entry.empty()) continue;
            // The length is tested first, which keeps the reads of the second and third characters
            // in range.
            const bool wellFormed = entry.size() >= 3 && std::isalpha(static_cast<unsigned char>(entry[0])) &&
                                    entry[1] == '=' && entry[2] == '/';
            if (!wellFormed) {
                reader.Problem(name + ": \"" + entry + "\" is not LETTER=/absolute/path; ignored");
                continue;
            }
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(entry[0])));
            const auto same = std::find_if(drives.begin(), drives.end(),
                                           [&](const pc::DriveMapping& d) { return d.letter == letter; });
            // Each letter stands at most once in the list, and d and D are the same drive since
            // the letter is raised above. The earlier entry is removed before the new one goes in.
            if (same != drives.end()) {
                reader.Problem(name + ": drive " + std::string(1, letter) + ": is given twice; the last is used");
                drives.erase(same);
            }
            drives.push_back({letter, Normal(entry.substr(2))});
        }
    }
    // C: always exists after this, as the host's root unless the variable placed it elsewhere.
    // PlaceWorkingDirectory relies on it when it falls back to C:\.
    const bool haveC =
        std::any_of(drives.begin(), drives.end(), [](const pc::DriveMapping& d) { return d.letter == kDefaultDrive; });
    if (!haveC) drives.push_back({kDefaultDrive, "/"});
    std::sort(drives.begin(), drives.end(),
              [](const pc::DriveMapping& a, const pc::DriveMapping& b) { return a.letter < b.letter; });
}

// An unset TERM counts as an empty one and leaves the mouse off. This is only the default:
// MVINST_MOUSE overrides it either way.
bool MouseByDefault(const SettingsSource& source) {
    const std::string term = Variable(source.environment, "TERM").value_or("");
    return source.inputIsTerminal && !term.empty() && term != "dumb" && term != "linux";
}

// Follows symbolic links, which needs the directory to exist. A failure gives an empty string,
// which DosPathOf takes as no second spelling of the drive's directory.
std::string ResolveDirectory(const std::string& directory) {
    std::error_code error;
    const auto canonical = std::filesystem::canonical(directory, error);
    return error ? std::string() : canonical.string();
}

// The longest DOS form of the working directory, drive included, that
// serves as the program's home: DOS holds 64 characters of a directory
// after the drive, and the directory prompts of the program take 60.
constexpr std::size_t kLongestReachableDirectory = 60;
// The current drive and directory: the working directory under the drive
// that holds it. One that DOS cannot reach there (deeper than it or the
// prompts hold, under no drive, or with a name that has no DOS form)
// becomes the root of a drive of its own, the first free letter from D:,
// so that the home, MV.SYS and the descriptions are that directory and
// not the root of C:.
void PlaceWorkingDirectory(Reader& reader, const SettingsSource& source, pc::MachineSettings& m) {
    m.currentDrive = kDefaultDrive;
    m.currentDirectory = "\\";
    const std::string& working = source.workingDirectory;
    if (working.empty() || working[0] != '/') {
        // Not known: the root of C:, said, for the home and the files saved
        // there are then the host's root and not where the user stands.
        reader.Problem(
            "the working directory cannot be found (removed while in use?); C:\\ is the current "
            "directory");
        return;
    }
    const auto here = DosPathOf(working, m.drives, source.resolve);
    if (here && here->size() <= kLongestReachableDirectory) {
        // For "C:\HOME\U" the drive is 'C' and the directory "\HOME\U": the colon is dropped and
        // the leading backslash kept.
        m.currentDrive = (*here)[0];
        m.currentDirectory = here->substr(2);
        return;
    }
    const auto letter = DriveRootedAt(Normal(working), m.drives);
    if (!letter) {
        reader.Problem("the working directory " + working +
                       " is out of DOS's reach and no drive letter is free for it; C:\\ is the current directory");
        return;
    }
    // The directory stays "\" from above, since the working directory is itself the root of this
    // drive.
    m.currentDrive = *letter;
}

}  // namespace

// Picks the drive whose host directory lies deepest above the path. With C: at "/" and D: at
// "/home/u", the path "/home/u/src" has depths 1 and 8, so the result is "D:\SRC". At equal depth
// the drive earlier in the list stays. A relative or empty path, or one under no drive, gives
// nothing.
std::optional<std::string> DosPathOf(const std::string& hostPath, const std::vector<pc::DriveMapping>& drives,
                                     std::string (*resolve)(const std::string&)) {
    if (hostPath.empty() || hostPath[0] != '/') return std::nullopt;
    const std::string path = Normal(hostPath);
    const pc::DriveMapping* best = nullptr;
    std::string bestRest;
    std::size_t bestDepth = 0;
    for (const pc::DriveMapping& drive : drives) {
        // Each drive is tried as written and, if resolve is given, with its links followed. A
        // drive at "/data" that links to "/mnt/disk" then also holds "/mnt/disk/x". The path
        // itself is not resolved.
        std::string directories[2] = {Normal(drive.hostDirectory), ""};
        if (resolve != nullptr) {
            const std::string resolved = resolve(drive.hostDirectory);
            if (!resolved.empty()) directories[1] = Normal(resolved);
        }
        for (const std::string& directory : directories) {
            if (directory.empty()) continue;
            const auto rest = Below(path, directory);
            const std::size_t depth = directory == "/" ? 1 : directory.size() + 1;
            if (rest && (best == nullptr || depth > bestDepth)) {
                best = &drive;
                bestRest = *rest;
                bestDepth = depth;
            }
        }
    }
    if (best == nullptr) return std::nullopt;
    // DOS holds the path in code page 437: a directory whose name has no
    // form there cannot be DOS's current directory.
    std::string rest;
    // A failure here ends the search: a shallower drive would have the same name in its longer
    // rest.
    if (!pc::DosTextOf(bestRest, rest)) return std::nullopt;
    for (char& c : rest) c = c == '/' ? '\\' : pc::DosUpperCase(c);
    return std::string(1, best->letter) + ":\\" + rest;
}

Settings ReadSettings(const SettingsSource& source) {
    Reader reader(source);
    pc::MachineSettings m;

    if (const auto adapter = reader.Read("ADAPTER", kAdapters, "vga")) {
        m.adapter = static_cast<pc::AdapterKind>(*adapter);
    }
    if (const auto keyboard = reader.Read("KEYBOARD", kKeyboards, "enhanced")) {
        m.keyboard = static_cast<pc::KeyboardBiosKind>(*keyboard);
    }
    const bool mouseDefault = MouseByDefault(source);
    const auto mouse = reader.Read("MOUSE", kSwitches, mouseDefault ? "on" : "off");
    m.mouse = mouse ? *mouse != 0 : mouseDefault;

    uint16_t rows = kRows25;
    // The most rows the adapter and terminal both allow, with no step down to 43 on a VGA: a
    // terminal of 45 rows starts an EGA at 43 but a VGA at 25.
    if (m.adapter == pc::AdapterKind::Vga && source.terminalRows >= kRows50) {
        rows = kRows50;
    } else if (m.adapter == pc::AdapterKind::Ega && source.terminalRows >= kRows43) {
        rows = kRows43;
    }
    if (const auto forced = reader.Read("ROWS", kRowChoices, std::to_string(rows))) {
        const auto wanted = static_cast<uint16_t>(*forced);
        // Checks the adapter only, not the terminal's height: 50 rows on a VGA are accepted even
        // in a terminal of 30. A refused number keeps the rows chosen above.
        if (AdapterShows(m.adapter, wanted)) {
            rows = wanted;
        } else {
            reader.Problem(std::string(kPrefix) + "ROWS=" + std::to_string(wanted) +
                           " is more than this adapter shows; using " + std::to_string(rows));
        }
    }
    m.startRows = rows;

    ReadDrives(reader, m.drives);
    PlaceWorkingDirectory(reader, source, m);
    // Without a DOS form of the executable's path, programPath keeps its initial value and no
    // message is added.
    if (const auto program = DosPathOf(source.executablePath, m.drives, source.resolve)) {
        m.programPath = *program;
    }
    m.environment = source.environment;

    TerminalSettings t;
    if (const auto charset = reader.Read("CHARSET", kCharsets, "locale"))
        t.charset = static_cast<CharsetChoice>(*charset);
    if (const auto palette = reader.Read("PALETTE", kSwitches, "on")) t.palette = *palette != 0;
    if (const auto place = reader.Read("PLACE", kPlaces, "centre")) t.centred = *place != 0;
    if (const auto title = reader.Read("TITLE", kSwitches, "on")) t.terminalTitle = *title != 0;
    // The messages are moved out here, so any further reading must come before this line to be
    // reported.
    return Settings{std::move(m), std::move(reader.problems), t};
}

SettingsSource ProcessSettingsSource(uint16_t terminalRows) {
    SettingsSource source;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) source.environment.emplace_back(*e);
    std::error_code error;
    source.workingDirectory = std::filesystem::current_path(error).string();
    if (error) source.workingDirectory.clear();  // not known, as in a directory that was removed
    // The same error object serves again: a call that succeeds clears it, so a lost working
    // directory does not discard the executable's path too.
    source.executablePath = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error) source.executablePath.clear();
    source.inputIsTerminal = ::isatty(STDIN_FILENO) == 1;
    source.terminalRows = terminalRows;
    source.resolve = &ResolveDirectory;
    return source;
}

}  // namespace host
