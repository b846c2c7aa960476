// mvinst(1) stands alone: it is installed where the README is not, so every
// setting of the table of host settings (docs/settings.md) (and MV, MVPRINT) has its
// entry under ENVIRONMENT, no reader is sent to the README, and the page
// renders without a warning. The page read is the one the build made from
// data/man/mvinst.1 and installs: it names the data directory mvinst was
// built with, as `mvinst --help` does.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "host/shipped_help.h"

namespace hosttest {
namespace {

const std::string kSource = MVINST_SOURCE_DIRECTORY;
// The page as installed, made by the build from data/man/mvinst.1.
const std::string kPage = std::string(MVINST_BUILD_DIRECTORY) + "/man/mvinst.1";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadSource(const std::string& relative) { return ReadFile(kSource + "/" + relative); }

// The variables of the settings table (docs/settings.md): each row begins "| `NAME`".
std::vector<std::string> DocumentedSettings() {
    std::vector<std::string> names;
    std::istringstream readme(ReadSource("docs/settings.md"));
    const std::string rowStart = "| `MVINST_";
    for (std::string line; std::getline(readme, line);) {
        if (line.compare(0, rowStart.size(), rowStart) != 0) continue;
        const std::size_t end = line.find('`', 3);
        if (end != std::string::npos) names.push_back(line.substr(3, end - 3));
    }
    return names;
}

// The part of the page from the section `name` to the next section.
std::string Section(const std::string& page, const std::string& name) {
    const std::size_t start = page.find("\n.SH " + name + "\n");
    if (start == std::string::npos) return std::string();
    const std::size_t end = page.find("\n.SH ", start + 1);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(ManualPage, EverySettingHasItsEntryAndNoReaderIsSentElsewhere) {
    const std::string page = ReadFile(kPage);
    ASSERT_FALSE(page.empty()) << kPage;
    std::vector<std::string> settings = DocumentedSettings();
    ASSERT_GE(settings.size(), 9u) << "the settings table was not found";
    settings.insert(settings.end(), {"MV", "MVPRINT"});
    const std::string environment = Section(page, "ENVIRONMENT");
    for (const std::string& name : settings) {
        EXPECT_NE(environment.find(".TP\n.B " + name + "\n"), std::string::npos) << name;
    }
    for (const char* section :
         {"NAME", "SYNOPSIS", "DESCRIPTION", "KEYS", "FILES", "ENVIRONMENT", "EXAMPLES", "EXIT STATUS", "SEE ALSO"}) {
        EXPECT_FALSE(Section(page, section).empty()) << section;
    }
    EXPECT_EQ(page.find("README"), std::string::npos);
    // The library as the user types it.
    EXPECT_NE(page.find("Z:\\ePRINTERS"), std::string::npos);
}

TEST(ManualPage, NamesTheDataDirectoryTheProgramWasBuiltWith) {
    const std::string page = ReadFile(kPage);
    ASSERT_FALSE(page.empty()) << kPage;
    EXPECT_NE(Section(page, "FILES").find("\n.I " + host::InstalledDataDirectory() + "/MV.HLP\n"), std::string::npos)
        << host::InstalledDataDirectory();
    EXPECT_EQ(page.find("@MVINST_"), std::string::npos) << "a placeholder of data/man/mvinst.1 left unfilled";
}

TEST(ManualPage, RendersWithoutWarnings) {
    if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "no groff";
    const std::string command = "groff -man -Tutf8 -ww -z '" + kPage + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
    EXPECT_EQ(::pclose(pipe), 0) << said;
    EXPECT_EQ(said, "");
}

}  // namespace
}  // namespace hosttest
