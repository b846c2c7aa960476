// The word processor's program path deeper than DOS reaches: its directory
// becomes a drive of its own and the path that drive's; any other path
// stays as it came.
#include "host/deep_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/temp_directory.h"

namespace hosttest {
namespace {

// Two names of 40 characters: 82 characters of directory, beyond DOS's 64.
const std::string kDeepHost = std::string(40, 'w') + "/" + std::string(40, 'p');
const std::string kDeepDos = std::string(40, 'W') + "\\" + std::string(40, 'P');

std::string Drives(const pc::MachineSettings& m) {
    std::string s;
    for (const auto& d : m.drives) s += std::string(s.empty() ? "" : " ") + d.letter + "=" + d.hostDirectory;
    return s;
}

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

class DeepPaths : public ::testing::Test {
protected:
    DeepPaths() {
        disk.WriteText(kDeepHost + "/mv.exe", "#!/bin/sh\n");
        disk.MakeDirectory("shallow");
        machine.drives = {{'C', disk.Path()}};
        machine.environment = {"MVPRINT=1"};
    }
    mvtest::TempDirectory disk;
    pc::MachineSettings machine;
};

TEST_F(DeepPaths, ADeepDirectoryBecomesADriveOfItsOwn) {
    const std::string deep = disk.Path() + "/" + kDeepHost;
    struct Case {
        std::string path;
        std::string drives;  // beyond C: and the deep one
        std::string expected;
        std::string expectedDrives;
    };
    const Case cases[] = {
        // DOS's form, its host form, no drive, from the current directory,
        // through "." and "..": all the same directory.
        {"C:\\" + kDeepDos + "\\MV.EXE", "", "D:\\MV.EXE", "C=" + disk.Path() + " D=" + deep},
        {"/" + kDeepHost + "/mv.exe", "", "D:\\mv.exe", "C=" + disk.Path() + " D=" + deep},
        {"c:/shallow/../" + kDeepHost + "/./MV.EXE", "", "D:\\MV.EXE", "C=" + disk.Path() + " D=" + deep},
        // D: taken: the next free letter; a drive already rooted there serves.
        {"C:\\" + kDeepDos + "\\MV.EXE", "D=/srv", "E:\\MV.EXE", "C=" + disk.Path() + " D=/srv E=" + deep},
        {"C:\\" + kDeepDos + "\\MV.EXE", "F=" + deep, "F:\\MV.EXE", "C=" + disk.Path() + " F=" + deep},
        // Within DOS's reach, missing, or on a drive that does not exist: as it came.
        {"C:\\SHALLOW\\MV.EXE", "", "C:\\SHALLOW\\MV.EXE", "C=" + disk.Path()},
        {"C:\\" + kDeepDos + "X\\MV.EXE", "", "C:\\" + kDeepDos + "X\\MV.EXE", "C=" + disk.Path()},
        {"Q:\\" + kDeepDos + "\\MV.EXE", "", "Q:\\" + kDeepDos + "\\MV.EXE", "C=" + disk.Path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " with " + c.drives);
        pc::MachineSettings m = machine;
        if (!c.drives.empty()) m.drives.push_back({c.drives[0], c.drives.substr(2)});
        std::vector<std::string> arguments = {c.path, "/S"};
        host::MakeCallerReachable(arguments, m);
        EXPECT_EQ(arguments, (std::vector<std::string>{c.expected, "/S"}));
        EXPECT_EQ(Drives(m), c.expectedDrives);
    }
}

// Names beyond ASCII: zoë (ë is 89h in code page 437, with no capital
// there), 日 (not in the code page), bytes that are not UTF-8.
const std::string kZoe = "zo\xc3\xab";
const std::string kNoForm = "\xe6\x97\xa5";
const std::string kNotUtf8 = "BAD\xff";

TEST_F(DeepPaths, NamesBeyondAsciiAreCountedAndFoundAsDosNamesThem) {
    // 40 + 40 characters under zoë: as deep as DOS reaches past it.
    disk.WriteText(kZoe + "/" + kDeepHost + "/mv.exe", "#!/bin/sh\n");
    // Two directories of 31 letters ë: with their separators 64 DOS
    // characters, the most DOS holds, though 126 bytes in UTF-8.
    const std::string wide = Repeated("\xc3\xab", 31);
    disk.WriteText(wide + "/" + wide + "/mv.exe", "#!/bin/sh\n");
    const std::string deep = disk.Path() + "/" + kZoe + "/" + kDeepHost;
    struct Case {
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        {"/" + kZoe + "/" + kDeepHost + "/mv.exe", "D:\\mv.exe"},
        // DOS's upper case keeps ë, which has no capital.
        {"C:\\ZO\xc3\xab\\" + kDeepDos + "\\MV.EXE", "D:\\MV.EXE"},
        {"c:\\" + kZoe + "\\" + kDeepHost + "\\m\xc3\xab.exe", "D:\\m\xc3\xab.exe"},
        {"C:\\" + wide + "\\" + wide + "\\MV.EXE", "C:\\" + wide + "\\" + wide + "\\MV.EXE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        pc::MachineSettings m = machine;
        std::vector<std::string> arguments = {c.path};
        host::MakeCallerReachable(arguments, m);
        EXPECT_EQ(arguments, std::vector<std::string>{c.expected});
        EXPECT_EQ(Drives(m), c.expected[0] == 'D' ? "C=" + disk.Path() + " D=" + deep : "C=" + disk.Path());
    }
}

TEST_F(DeepPaths, ADirectoryWithoutADosFormBecomesADriveOfItsOwn) {
    for (const std::string& directory : {kNoForm, kNotUtf8, "shallow/" + kNoForm + "/" + kNotUtf8}) {
        disk.WriteText(directory + "/MV.EXE", "#!/bin/sh\n");
    }
    disk.WriteText("shallow/" + kNoForm + ".EXE", "#!/bin/sh\n");
    struct Case {
        std::string path;
        std::string expected;
        std::string root;  // of the drive of its own; "" for none
    };
    const Case cases[] = {
        {"C:\\" + kNoForm + "\\MV.EXE", "D:\\MV.EXE", kNoForm},
        {"/" + kNotUtf8 + "/MV.EXE", "D:\\MV.EXE", kNotUtf8},
        {"c:\\SHALLOW\\" + kNoForm + "\\" + kNotUtf8 + "\\mv.exe", "D:\\mv.exe", "shallow/" + kNoForm + "/" + kNotUtf8},
        // No drive gives DOS a name for the program itself, nor for a
        // directory that is not there.
        {"C:\\SHALLOW\\" + kNoForm + ".EXE", "C:\\SHALLOW\\" + kNoForm + ".EXE", ""},
        {"C:\\" + kNoForm + "X\\MV.EXE", "C:\\" + kNoForm + "X\\MV.EXE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        pc::MachineSettings m = machine;
        std::vector<std::string> arguments = {c.path, "/S"};
        host::MakeCallerReachable(arguments, m);
        EXPECT_EQ(arguments, (std::vector<std::string>{c.expected, "/S"}));
        EXPECT_EQ(Drives(m), "C=" + disk.Path() + (c.root.empty() ? "" : " D=" + disk.Path() + "/" + c.root));
    }
}

TEST_F(DeepPaths, ARelativePathCountsFromTheCurrentDirectory) {
    pc::MachineSettings m = machine;
    m.currentDirectory = "\\" + std::string(40, 'W');
    std::vector<std::string> arguments = {std::string(40, 'P') + "\\MV.EXE"};
    host::MakeCallerReachable(arguments, m);
    EXPECT_EQ(arguments, std::vector<std::string>{"D:\\MV.EXE"});

    // The current directory is DOS's, in code page 437: \ZOë is zoë on the host.
    disk.WriteText(kZoe + "/" + kNoForm + "/MV.EXE", "#!/bin/sh\n");
    machine.currentDirectory = "\\ZO\x89";
    arguments = {kNoForm + "\\MV.EXE"};
    host::MakeCallerReachable(arguments, machine);
    EXPECT_EQ(arguments, std::vector<std::string>{"D:\\MV.EXE"});
    EXPECT_EQ(Drives(machine), "C=" + disk.Path() + " D=" + disk.Path() + "/" + kZoe + "/" + kNoForm);
}

TEST_F(DeepPaths, OnlyTheWordProcessorsArgumentIsTouched) {
    machine.environment = {"MVPRINTER=1"};
    const std::vector<std::string> given = {"C:\\" + kDeepDos + "\\MV.EXE"};
    std::vector<std::string> arguments = given;
    host::MakeCallerReachable(arguments, machine);
    EXPECT_EQ(arguments, given) << "started on its own: the arguments are not a path";
    EXPECT_EQ(machine.drives.size(), 1u);
    std::vector<std::string> none;
    machine.environment = {"MVPRINT="};
    host::MakeCallerReachable(none, machine);
    EXPECT_TRUE(none.empty());
}

TEST_F(DeepPaths, EveryLetterTakenLeavesThePath) {
    for (char letter = 'D'; letter <= 'Z'; ++letter) machine.drives.push_back({letter, "/x"});
    const std::vector<std::string> given = {"C:\\" + kDeepDos + "\\MV.EXE"};
    std::vector<std::string> arguments = given;
    host::MakeCallerReachable(arguments, machine);
    EXPECT_EQ(arguments, given);
}

}  // namespace
}  // namespace hosttest
