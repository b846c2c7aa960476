/*
 * Chooses one help file on the host and makes it reachable from DOS. FindShippedHelp tries the
 * places in turn through the isFile function it is given, and returns a host path or an empty
 * string. ShareShippedHelp takes that path, does nothing when it is empty, and otherwise adds a
 * drive for the file's directory and records the file's DOS path in the settings. It picks a
 * letter from the drives already listed there, so the user's own drives must be in the settings
 * first.
 */
#include "host/shipped_help.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "pc/dos/names.h"

#ifndef MVINST_INSTALLED_DATA_DIRECTORY
#define MVINST_INSTALLED_DATA_DIRECTORY "/usr/local/share/mvinst"
#endif
// The data directory seen from the installed executable's directory: an
// installation moved elsewhere, or made with `cmake --install --prefix`,
// still finds its help file.
#ifndef MVINST_DATA_DIRECTORY_FROM_PROGRAM
#define MVINST_DATA_DIRECTORY_FROM_PROGRAM "../share/mvinst"
#endif

namespace host {

namespace {

// The "=" belongs to the prefix, so a variable with a longer name, such as MVINST_HELPER=x, does
// not match.
constexpr const char* kHelpSetting = "MVINST_HELP=";
constexpr const char* kHelpFileName = "MV.HLP";
constexpr const char* kProblemPrefix = "mvinst: ";

// "/a/MV.HLP" gives "/a" and "MV.HLP" gives ".". "/MV.HLP" needs its own case, as cutting at the
// slash would leave an empty string instead of "/".
std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The root yields "/MV.HLP" and not "//MV.HLP"; an empty directory leaves the name relative.
std::string Join(const std::string& directory, const std::string& name) {
    return directory.empty() || directory.back() == '/' ? directory + name : directory + "/" + name;
}

}  // namespace

bool IsRegularFile(const std::string& hostPath) {
    struct stat status {};
    return ::stat(hostPath.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string InstalledDataDirectory() { return MVINST_INSTALLED_DATA_DIRECTORY; }

std::string FindShippedHelp(const std::vector<std::string>& environment, const std::string& executablePath,
                            const std::string& installedDirectory, bool (*isFile)(const std::string&),
                            std::vector<std::string>& problems) {
    const std::string setting(kHelpSetting);
    for (const std::string& entry : environment) {
        // The first matching entry decides: every path below returns, so neither a later duplicate
        // nor the places after the loop are looked at.
        if (entry.compare(0, setting.size(), setting) == 0) {
            const std::string named = entry.substr(setting.size());
            if (named.empty()) return std::string();
            if (!isFile(named)) {
                // Not passed over for the other places, but said: the help
                // key would otherwise only ask for MV.HLP, with no word of why.
                problems.push_back(std::string(kProblemPrefix) + entry +
                                   " is not a file; no shipped help file is used");
                return std::string();
            }
            std::error_code error;
            // A relative name is taken from the process's working directory.
            const std::filesystem::path absolute = std::filesystem::absolute(named, error);
            return error ? std::string() : absolute.lexically_normal().string();
        }
    }
    if (!executablePath.empty()) {
        const std::string programDirectory = DirectoryOf(executablePath);
        const std::string beside = Join(programDirectory, kHelpFileName);
        if (isFile(beside)) return beside;
        // Normalised to drop the "..": a program in /opt/bin with the default gives
        // /opt/share/mvinst/MV.HLP.
        const std::string installedBeside =
            (std::filesystem::path(Join(programDirectory, MVINST_DATA_DIRECTORY_FROM_PROGRAM)) / kHelpFileName)
                .lexically_normal()
                .string();
        if (isFile(installedBeside)) return installedBeside;
    }
    const std::string installed = Join(installedDirectory, kHelpFileName);
    return isFile(installed) ? installed : std::string();
}

void ShareShippedHelp(const std::string& hostPath, pc::MachineSettings& settings, std::vector<std::string>& problems) {
    if (hostPath.empty()) return;
    const std::size_t slash = hostPath.rfind('/');
    const std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
    char shortName[pc::kShortNameBytes] = {};
    // Tested before any drive is added, so a refused name leaves the settings as they were.
    if (!pc::MakeShortName(name, shortName)) {
        problems.push_back(std::string(kProblemPrefix) + "MVINST_HELP: \"" + name +
                           "\" is not a DOS name (8.3); no shipped help file");
        return;
    }
    // The last letter that no drive takes: out of the way of the user's own.
    for (char letter = 'Z'; letter >= 'A'; --letter) {
        const bool taken = std::any_of(settings.drives.begin(), settings.drives.end(),
                                       [letter](const pc::DriveMapping& drive) { return drive.letter == letter; });
        if (taken) continue;
        pc::DriveMapping shipped{letter, DirectoryOf(hostPath)};
        shipped.writeProtected = true;  // the library is the user's to start from, never to change
        settings.drives.push_back(std::move(shipped));
        // The new drive was appended at the end, though its letter may belong earlier; sorting
        // keeps the list in letter order.
        std::sort(settings.drives.begin(), settings.drives.end(),
                  [](const pc::DriveMapping& a, const pc::DriveMapping& b) { return a.letter < b.letter; });
        // With Z free, /opt/share/mvinst/MV.HLP becomes Z:\MV.HLP. Built from the letter, as the
        // mapping has been moved from.
        settings.shippedHelpFile = std::string(1, letter) + ":\\" + shortName;
        return;
    }
    // Reached only when all 26 letters are in use; no drive has been added.
    problems.push_back(std::string(kProblemPrefix) + "MVINST_HELP: every drive letter is taken; no shipped help file");
}

}  // namespace host
