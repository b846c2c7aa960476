// Where the shipped help file is found, and how the machine is given it.
#include "host/shipped_help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace hosttest {
namespace {

// The regular files of the host in one case: a plain function can be
// handed to FindShippedHelp, so the set is a file-scope one.
std::set<std::string> gFiles;
// Compares the text exactly, without tidying the path, so a directory such as /srv/help is no file
// even when a file below it is listed. gFiles must be set before each search.
bool IsListedFile(const std::string& path) { return gFiles.count(path) == 1; }

// Two places follow from this path: its own directory, /opt/mv/bin, and share/mvinst one level
// above that, under /opt/mv.
constexpr const char* kProgram = "/opt/mv/bin/mvinst";
constexpr const char* kInstalled = "/usr/share/mvinst";

TEST(ShippedHelp, FoundInItsOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> environment;
        std::set<std::string> files;
        std::string found;
        bool problem = false;  // said on standard error: the setting names no file
    };
    const std::string beside = "/opt/mv/bin/MV.HLP";
    const std::string fromProgram = "/opt/mv/share/mvinst/MV.HLP";
    const std::string installed = "/usr/share/mvinst/MV.HLP";
    const std::set<std::string> all = {beside, fromProgram, installed, "/srv/help/MV.HLP"};
    // The rows without a setting drop the earlier places one by one, so each remaining place gets
    // its turn to win. A set MVINST_HELP ends the search whatever it holds: empty means no help
    // file and no problem, while a path that is not a file gives none and one problem.
    const std::vector<Case> cases = {
        {"the setting wins over every other place", {"MVINST_HELP=/srv/help/MV.HLP"}, all, "/srv/help/MV.HLP"},
        {"set but empty: none at all", {"MVINST_HELP="}, all, ""},
        {"naming a missing file: none, the others not tried", {"MVINST_HELP=/srv/none/MV.HLP"}, all, "", true},
        {"naming a directory: the same", {"MVINST_HELP=/srv/help"}, all, "", true},
        {"a setting whose name only begins the same is another", {"MVINST_HELPER=/srv/help/MV.HLP"}, all, beside},
        {"beside the executable", {}, all, beside},
        {"the data directory seen from the executable", {}, {fromProgram, installed}, fromProgram},
        {"the configured data directory", {}, {installed}, installed},
        {"nowhere", {"TERM=xterm"}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gFiles = c.files;
        std::vector<std::string> problems;
        EXPECT_EQ(host::FindShippedHelp(c.environment, kProgram, kInstalled, IsListedFile, problems), c.found);
        ASSERT_EQ(problems.size(), c.problem ? 1u : 0u);
        if (c.problem) {
            // Rows that expect a problem have the setting as their first entry, and the message
            // repeats it whole, name and value.
            const std::string setting = c.environment.front();
            EXPECT_EQ(problems[0], "mvinst: " + setting + " is not a file; no shipped help file is used");
        }
    }
    std::vector<std::string> problems;
    gFiles = {installed};
    // With no executable path there is no directory to start from, and the search must still reach
    // the configured one.
    EXPECT_EQ(host::FindShippedHelp({}, "", kInstalled, IsListedFile, problems), installed) << "the executable unknown";
    // A relative setting is taken from the working directory and made
    // absolute: the machine's drive needs a whole host path.
    gFiles = {"help/./MV.HLP"};
    // The file is listed under the very text of the setting, so it is found only if that text is
    // tested before it is made absolute. The result has lost its "./".
    EXPECT_EQ(host::FindShippedHelp({"MVINST_HELP=help/./MV.HLP"}, kProgram, kInstalled, IsListedFile, problems),
              (std::filesystem::current_path() / "help" / "MV.HLP").string());
}

// Marks write-protected drives with "(ro)", so a comparison shows both that the help drive is
// protected and that the user's own drives are not.
std::string Drives(const pc::MachineSettings& m) {
    std::string s;
    for (const auto& d : m.drives) {
        s += std::string(s.empty() ? "" : " ") + d.letter + "=" + d.hostDirectory + (d.writeProtected ? " (ro)" : "");
    }
    return s;
}

TEST(ShippedHelp, GivenAsTheLastFreeDrive) {
    struct Case {
        const char* name;
        std::string hostPath;
        std::vector<pc::DriveMapping> drives;
        std::string shippedFile;
        std::string drivesAfter;
        bool problem;
    };
    // The drive is mapped to the directory that holds the file, and the letter is the last one
    // free, so Y: is put in before a Z: already in use. The name must fit DOS's eight characters
    // and three: "the-help-file" has 13, so no drive is added and one problem is given. An empty
    // host path changes nothing and is no problem.
    const std::vector<Case> cases = {
        {"Z: when it is free",
         "/usr/share/mvinst/MV.HLP",
         {{'C', "/"}},
         "Z:\\MV.HLP",
         "C=/ Z=/usr/share/mvinst (ro)",
         false},
        {"Y: when Z: is the user's",
         "/usr/share/mvinst/MV.HLP",
         {{'C', "/"}, {'Z', "/z"}},
         "Y:\\MV.HLP",
         "C=/ Y=/usr/share/mvinst (ro) Z=/z",
         false},
        {"a lower-case name in DOS form",
         "/srv/help/mv.hlp",
         {{'C', "/"}},
         "Z:\\MV.HLP",
         "C=/ Z=/srv/help (ro)",
         false},
        {"a file in the root", "/MV.HLP", {{'C', "/home"}}, "Z:\\MV.HLP", "C=/home Z=/ (ro)", false},
        {"a name DOS cannot hold", "/srv/help/the-help-file.hlp", {{'C', "/"}}, "", "C=/", true},
        {"none found: nothing given", "", {{'C', "/"}}, "", "C=/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc::MachineSettings settings;
        settings.drives = c.drives;
        std::vector<std::string> problems;
        host::ShareShippedHelp(c.hostPath, settings, problems);
        EXPECT_EQ(settings.shippedHelpFile, c.shippedFile);
        EXPECT_EQ(Drives(settings), c.drivesAfter);
        EXPECT_EQ(problems.size(), c.problem ? 1u : 0u);
    }

    pc::MachineSettings full;
    // Cleared first so that the list holds exactly the 26 letters added next; a count still at 26
    // afterwards shows that no drive was added or lost.
    full.drives.clear();
    for (char letter = 'A'; letter <= 'Z'; ++letter) full.drives.push_back({letter, "/"});
    std::vector<std::string> problems;
    host::ShareShippedHelp("/usr/share/mvinst/MV.HLP", full, problems);
    EXPECT_EQ(full.shippedHelpFile, "");
    EXPECT_EQ(full.drives.size(), 26u);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("every drive letter is taken"), std::string::npos);
}

}  // namespace
}  // namespace hosttest
