// The installation: `cmake --install` into a prefix of its own puts the
// programs, the help file, the library and the manual pages in their usual
// places, and the installed mvinst, started in a real terminal (tmux) in a
// home without MV.HLP, shows help from the installed help file and lists
// the installed library as Z:\PRINTERS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/shipped_help.h"
#include "tests/support/facility_in_tmux.h"
#include "tests/support/help_source.h"

namespace mvtest {
namespace {

class InstallSmoke : public FacilityInTmux {};

constexpr std::size_t kLabelOffset = 960;  // where a description's label begins

TEST_F(InstallSmoke, TheInstalledProgramFindsItsInstalledHelpAndLibrary) {
    // The build's own prefix must not serve instead of the new one.
    // An installation in the configured prefix (the package installed on
    // this machine) would serve the help and library this test looks for in
    // the new prefix: it could not tell them apart.
    if (host::IsRegularFile(host::InstalledDataDirectory() + "/MV.HLP"))
        GTEST_SKIP() << "mvinst is installed in " << host::InstalledDataDirectory()
                     << ", which would hide what this test looks for";
    TempDirectory prefix("mvinstall");
    const std::string command = std::string("'") + MVINST_CMAKE_COMMAND + "' --install '" + MVINST_BUILD_DIRECTORY +
                                "' --prefix '" + prefix.Path() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    for (const char* installed :
         {"bin/mvinst", "bin/mvhelp", "bin/mvp", "share/mvinst/MV.HLP", "share/mvinst/printers/EPSON9.MVP",
          "share/mvinst/printers/EPSON24.MVP", "share/mvinst/printers/PROPRINT.MVP",
          "share/mvinst/printers/LASERJET.MVP", "share/mvinst/printers/PLAIN.MVP", "share/man/man1/mvinst.1",
          "share/man/man1/mvp.1", "share/man/man1/mvhelp.1"}) {
        EXPECT_TRUE(prefix.Exists(installed)) << installed;
    }
    const std::vector<char> built = BuiltHelpFile();
    ASSERT_FALSE(built.empty());
    const std::vector<uint8_t> installedHelp = prefix.Read("share/mvinst/MV.HLP");
    EXPECT_TRUE(std::equal(built.begin(), built.end(), installedHelp.begin(), installedHelp.end(),
                           [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }))
        << "the installed MV.HLP is the one built";
    EXPECT_FALSE(prefix.Exists("bin/MV.HLP")) << "help must come from share/, not from beside the program";

    binary_ = prefix.File("bin/mvinst");
    ASSERT_TRUE(StartAtMainMenu());
    tmux_.SendKey("C-h");
    ASSERT_TRUE(tmux_.WaitForText(" Miravo Help ")) << tmux_.Capture();
    ASSERT_TRUE(tmux_.WaitForText(FirstHelpLine(800))) << "the menu's own help:\n" << tmux_.Capture();
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitUntil([&] { return tmux_.Capture().find(" Miravo Help ") == std::string::npos; }))
        << tmux_.Capture();

    // The installed library, on the drive of the installed help, as the
    // user types it: each file with its label.
    tmux_.SendKey("2");
    ASSERT_TRUE(tmux_.WaitForText("Where are the printer descriptions?")) << tmux_.Capture();
    tmux_.SendText("Z:\\PRINTERS");
    tmux_.SendKey("Enter");
    ASSERT_TRUE(tmux_.WaitForText(" Printers in Z:\\PRINTERS\\*.MVP ")) << tmux_.Capture();
    const std::vector<std::string> library = prefix.Names("share/mvinst/printers");
    ASSERT_FALSE(library.empty());
    EXPECT_TRUE(tmux_.WaitForText(std::to_string(library.size()) + " Printer Descriptions Found")) << tmux_.Capture();
    const std::string list = tmux_.Capture();
    for (const std::string& name : library) {
        const std::vector<uint8_t> record = prefix.Read("share/mvinst/printers/" + name);
        ASSERT_GT(record.size(), kLabelOffset) << name;
        const auto label = record.begin() + kLabelOffset;
        const std::string shown(label, std::find(label, record.end(), uint8_t{0}));
        EXPECT_NE(list.find(name + std::string(17 - name.size(), ' ') + shown.substr(0, 40)), std::string::npos)
            << name << ": " << shown << "\n"
            << list;
    }
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitForText(" Choose ")) << tmux_.Capture();
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
    EXPECT_EQ(tmux_.Finish(), std::optional<int>(0));
}

}  // namespace
}  // namespace mvtest
