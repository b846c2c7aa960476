// The starter library as the user meets it: Z:\PRINTERS, on the drive the
// shipped help is given, lists the descriptions built beside the program;
// one chosen there and saved back meets the write-protected disk, whatever
// the host's permissions, and goes into a directory of the user's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/tree_state.h"
#include "tests/scenarios/workflow_fixture.h"
#include "tests/support/screen_facts.h"

namespace {

using namespace workflow;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;

const std::string kBuildTree = MVINST_BUILD_DIRECTORY;
constexpr std::size_t kLabelOffset = 960;

// The library the build made: each file's name and label, in the byte
// order of the names (the list's).
std::vector<std::pair<std::string, std::string>> BuiltLibrary() {
    std::vector<std::pair<std::string, std::string>> library;
    for (const auto& entry : std::filesystem::directory_iterator(kBuildTree + "/printers")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.size(), facts::DescriptionFileBytes) << entry.path();
        if (bytes.size() != facts::DescriptionFileBytes) continue;
        const auto label = bytes.begin() + kLabelOffset;
        library.emplace_back(entry.path().filename().string(), std::string(label, std::find(label, bytes.end(), '\0')));
    }
    std::sort(library.begin(), library.end());
    return library;
}

// A copy of the build tree's shipped files (MV.HLP and printers/) with a
// place for the program beside them, everything writable by everyone: the
// host refuses nothing, so only the machine can keep the library whole.
void CopyShippedFiles(const TempDirectory& tree) {
    namespace fs = std::filesystem;
    fs::copy_file(kBuildTree + "/MV.HLP", tree.File("MV.HLP"));
    fs::copy(kBuildTree + "/printers", tree.File("printers"));
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree.Path())) {
        fs::permissions(entry.path(), entry.is_directory()
                                          ? fs::perms::all
                                          : fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                                               fs::perms::others_exec));
    }
    fs::permissions(tree.Path(), fs::perms::all);
}

TEST(StarterLibrary, ZPrintersListsTheLibraryOfTheBuildTree) {
    const auto library = BuiltLibrary();
    ASSERT_FALSE(library.empty()) << "no descriptions in " << kBuildTree << "/printers";
    TempDirectory home;
    Scenario scenario = OnDriveD(home);
    scenario.ShippedFrom(kBuildTree + "/mvinst");
    scenario.Keys("y2").Keys("Z:\\PRINTERS\r").Snapshot("list").Keys("\x1b");
    const Outcome outcome = scenario.Run();

    const Screen& list = outcome.At("list");
    EXPECT_NE(list.Row(6).find(" Printers in Z:\\PRINTERS\\*.MVP "), std::string::npos) << list.Dump();
    EXPECT_NE(list.Row(7).find(std::to_string(library.size()) + " Printer Descriptions Found"), std::string::npos)
        << list.Dump();
    for (std::size_t i = 0; i < library.size() && i < 13; ++i) {
        const int row = 9 + static_cast<int>(i);
        EXPECT_EQ(FieldText(list, row, 3, 12), library[i].first) << list.Dump();
        const std::string shown = library[i].second.substr(0, 59);
        EXPECT_EQ(list.Text(row, 20, static_cast<int>(shown.size())), shown) << list.Dump();
    }
}

TEST(StarterLibrary, ASaveIntoItMeetsTheWriteProtectedDiskAndTheUsersDirectoryTakesIt) {
    TempDirectory shipped("mvshipped");
    CopyShippedFiles(shipped);
    const auto library = BuiltLibrary();
    ASSERT_FALSE(library.empty());
    const std::string& first = library.front().first;
    const mvtest::TreeState before = mvtest::StateOfTree(shipped.Path());

    TempDirectory home;
    Scenario scenario = OnDriveD(home);
    scenario.ShippedFrom(shipped.File("mvinst"));
    // Modify the first of the library, its label taken again unchanged.
    scenario.Keys("y2").Keys("Z:\\PRINTERS\r").Keys("\r").Key(host::PcKey::Down).Keys("\r\r\x1b");
    scenario.Keys("y").Snapshot("offered").Keys("\r").Snapshot("window");
    // Esc cancels: the save's own message is passed over, the prompt again.
    scenario.Keys("\x1b").Snapshot("prompt").Keys("D:\\\r").Snapshot("after");
    const Outcome outcome = scenario.Run();

    EXPECT_EQ(FieldText(outcome.At("offered"), 13, 11, 60), "Z:\\PRINTERS") << outcome.At("offered").Dump();
    const Screen& window = outcome.At("window");
    EXPECT_TRUE(ShowsCriticalError(window, "DOS Reports A Disk Error On Drive Z:", "Disk is write protected"))
        << window.Dump();
    EXPECT_TRUE(ShowsDirectoryPrompt(outcome.At("prompt"))) << outcome.At("prompt").Dump();
    EXPECT_TRUE(ShowsMenu(outcome.At("after"))) << outcome.At("after").Dump();
    EXPECT_EQ(outcome.bells, 1u);

    EXPECT_EQ(mvtest::StateOfTree(shipped.Path()), before) << "the library was changed";
    EXPECT_EQ(home.Names(), std::vector<std::string>{first});
    EXPECT_EQ(home.Read(first), shipped.Read("printers/" + first)) << "the description as it was loaded";
}

}  // namespace
