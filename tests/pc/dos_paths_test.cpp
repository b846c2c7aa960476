// DOS paths brought to their joined form: drives, current directories,
// "/" as "\", "." and "..", and the limits DOS sets.
#include <gtest/gtest.h>

#include <string>

#include "pc/dos/paths.h"
#include "pc/dos/services.h"

namespace {

// Checks how ParseDosPath turns a program's path into a drive and a joined path, and how DosDrives
// supplies the drives, host directories and current directories it needs. A test builds DosDrives
// from settings, passes it to ParseDosPath with the intended use, and reads the DosPath only when
// the result is 0, since other results are DOS errors. The host paths are compared as text and no
// file is opened. The settings here mix a trailing slash on C's host path with a lower-case d, so
// that both have to be normalised.
pc::MachineSettings TwoDrives() {
    pc::MachineSettings settings;
    settings.drives = {{'C', "/host/c/"}, {'d', "/host/d"}};
    settings.currentDrive = 'C';
    settings.currentDirectory = "\\WORK\\PRN";
    return settings;
}

struct PathCase {
    const char* input;
    pc::PathUse use;
    char drive;
    // The path without its drive. The root is the empty string, not a single backslash.
    const char* joined;
    // True only when a separator follows a component: "C:\MV\" sets it, while the root "D:\" does
    // not.
    bool trailingSeparator;
};

TEST(DosPaths, PathsTakeTheirJoinedForm) {
    const pc::DosDrives drives(TwoDrives());
    const PathCase cases[] = {
        {"C:\\MV\\EPSON.MVP", pc::PathUse::File, 'C', "\\MV\\EPSON.MVP", false},
        {"c:/mv/epson.mvp", pc::PathUse::File, 'C', "\\mv\\epson.mvp", false},   // "/" as "\", case kept
        {"EPSON.MVP", pc::PathUse::File, 'C', "\\WORK\\PRN\\EPSON.MVP", false},  // the current directory
        {".\\EPSON.MVP", pc::PathUse::File, 'C', "\\WORK\\PRN\\EPSON.MVP", false},
        {"..\\X", pc::PathUse::File, 'C', "\\WORK\\X", false},
        {"..\\..\\..\\..\\X", pc::PathUse::File, 'C', "\\X", false},  // ".." at the root stays there
        {"C:\\..\\..", pc::PathUse::File, 'C', "", false},
        {"D:FILE", pc::PathUse::File, 'D', "\\FILE", false},  // another drive's current directory is its root
        {"d:..\\FILE", pc::PathUse::File, 'D', "\\FILE", false},
        {"C:", pc::PathUse::File, 'C', "\\WORK\\PRN", false},
        {".", pc::PathUse::File, 'C', "\\WORK\\PRN", false},
        {"\\", pc::PathUse::File, 'C', "", false},
        {"D:\\", pc::PathUse::File, 'D', "", false},
        {"C:\\MV\\", pc::PathUse::File, 'C', "\\MV", true},
        {"C:\\MV\\.\\SUB", pc::PathUse::File, 'C', "\\MV\\SUB", false},
        {"FOO.", pc::PathUse::File, 'C', "\\WORK\\PRN\\FOO", false},  // an empty extension is no extension
        {"C:\\MV\\*.MVP", pc::PathUse::Search, 'C', "\\MV\\*.MVP", false},
        {"d:\\??.*", pc::PathUse::Search, 'D', "\\??.*", false},
    };
    for (const PathCase& c : cases) {
        pc::DosPath path;
        // For example, "..\X" starts from \WORK\PRN, loses PRN to the ".." and gains X, which
        // gives \WORK\X.
        ASSERT_EQ(pc::ParseDosPath(c.input, drives, c.use, path), 0) << c.input;
        EXPECT_EQ(path.drive, c.drive) << c.input;
        EXPECT_EQ(std::string(path.text, path.length), c.joined) << c.input;
        // The text must be right both by its length and by its terminating NUL, since callers may
        // use either.
        EXPECT_STREQ(path.text, c.joined) << c.input;
        EXPECT_EQ(path.trailingSeparator, c.trailingSeparator) << c.input;
    }
}

TEST(DosPaths, PathsDosCannotTakeAreRefusedWithError3) {
    const pc::DosDrives drives(TwoDrives());
    // The limit is inclusive: this length is accepted at the end of the test and one character
    // more is refused. It is a single name, so parsing does not enforce the 8.3 form.
    const std::string longest(pc::kDosPathInputLimit, 'A');
    const std::string tooLong(pc::kDosPathInputLimit + 1, 'A');
    const struct {
        const char* input;
        pc::PathUse use;
    } cases[] = {
        {"", pc::PathUse::File},
        {"Q:\\X", pc::PathUse::File},  // no such drive
        {"1:\\X", pc::PathUse::File},
        {"C:\\A\\\\B", pc::PathUse::File},  // an empty component
        {"\\\\SERVER\\X", pc::PathUse::File},
        {"C:\\*.MVP", pc::PathUse::File},       // wildcards only in a search...
        {"C:\\*\\X.MVP", pc::PathUse::Search},  // ...and only in its last component
        {"C:\\MV\\*.MVP\\", pc::PathUse::Search},
        {"C:\\A|B", pc::PathUse::File},
        {"C:\\A:B", pc::PathUse::File},
        {"C:\\A\x07", pc::PathUse::File},
        {tooLong.c_str(), pc::PathUse::File},
    };
    for (const auto& c : cases) {
        pc::DosPath path;
        // A missing drive, a bad character and an excessive length all give the same error, so a
        // caller cannot tell them apart.
        EXPECT_EQ(pc::ParseDosPath(c.input, drives, c.use, path), pc::kDosPathNotFound) << c.input;
    }
    pc::DosPath path;
    EXPECT_EQ(pc::ParseDosPath(nullptr, drives, pc::PathUse::File, path), pc::kDosPathNotFound);
    EXPECT_EQ(pc::ParseDosPath(longest.c_str(), drives, pc::PathUse::File, path), 0);
}

// The limit applies to the directory that remains after "..", not to the steps on the way. In the
// last case the directory reaches 69 characters before two ".." remove both components and leave
// \FILE, which is accepted.
TEST(DosPaths, TheDirectoryOfAPathHoldsSixtyFourCharactersAtMost) {
    const pc::DosDrives drives(TwoDrives());
    // "\" and 63 characters: the longest directory DOS keeps.
    const std::string fits = "C:\\" + std::string(30, 'A') + "\\" + std::string(32, 'B');
    pc::DosPath path;
    EXPECT_EQ(pc::ParseDosPath((fits + "\\FILE.TXT").c_str(), drives, pc::PathUse::File, path), 0);
    // The drive is not counted, nor the final name and the separator before it: 1 + 30 + 1 + 32 =
    // 64.
    EXPECT_EQ(path.DirectoryPart().size(), 64u);
    EXPECT_EQ(path.FinalComponent(), "FILE.TXT");
    EXPECT_EQ(pc::ParseDosPath((fits + "B\\FILE.TXT").c_str(), drives, pc::PathUse::File, path), pc::kDosPathNotFound);
    // A path given as a directory counts whole.
    EXPECT_EQ(pc::ParseDosPath((fits + "\\").c_str(), drives, pc::PathUse::File, path), 0);
    // With a trailing separator there is no final name to leave out, so all 65 characters count as
    // the directory.
    EXPECT_EQ(pc::ParseDosPath((fits + "B\\").c_str(), drives, pc::PathUse::File, path), pc::kDosPathNotFound);
    // What ".." takes away no longer counts.
    EXPECT_EQ(pc::ParseDosPath((fits + "BBBBB\\..\\..\\FILE").c_str(), drives, pc::PathUse::File, path), 0);
}

TEST(DosPaths, DrivesAndTheirHostDirectories) {
    const pc::DosDrives drives(TwoDrives());
    EXPECT_TRUE(drives.Exists('C'));
    EXPECT_TRUE(drives.Exists('d'));
    EXPECT_FALSE(drives.Exists('A'));
    EXPECT_FALSE(drives.Exists('1'));
    EXPECT_EQ(drives.HostRoot('C'), "/host/c");  // without its trailing "/"
    EXPECT_EQ(drives.HostRoot('D'), "/host/d");
    EXPECT_TRUE(drives.IsMapped('D'));

    pc::MachineSettings unmapped;
    const pc::DosDrives plain(unmapped);
    EXPECT_TRUE(plain.Exists('C'));  // the host root, unless mapped
    EXPECT_EQ(plain.HostRoot('C'), "/");
    // C exists here by default only, and IsMapped tells that apart from a C given in the settings.
    EXPECT_FALSE(plain.IsMapped('C'));
    // The root already ends in the separator, so joining must not add a second one as it does for
    // /host/c.
    EXPECT_EQ(pc::JoinHostPath("/", "MV"), "/MV");
    EXPECT_EQ(pc::JoinHostPath("/host/c", "MV"), "/host/c/MV");
}

TEST(DosPaths, ACurrentDirectoryDosCannotHoldRefusesRelativePathsOnly) {
    pc::MachineSettings settings = TwoDrives();
    // 71 characters with the backslash, over the limit of 64. Building DosDrives still works, and
    // the problem shows only as a null current directory.
    settings.currentDirectory = "\\" + std::string(70, 'X');
    const pc::DosDrives drives(settings);
    EXPECT_EQ(drives.CurrentDirectory('C'), nullptr);
    pc::DosPath path;
    EXPECT_EQ(pc::ParseDosPath("MV.SYS", drives, pc::PathUse::File, path), pc::kDosPathNotFound);
    // A path from the root never needs the current directory, so it still parses. The D: path
    // below does too, because D's current directory is its root.
    EXPECT_EQ(pc::ParseDosPath("C:\\MV.SYS", drives, pc::PathUse::File, path), 0);
    EXPECT_EQ(pc::ParseDosPath("D:MV.SYS", drives, pc::PathUse::File, path), 0);

    settings.currentDirectory = "/home/ana/";  // host-like slashes are taken too
    const pc::DosDrives slashes(settings);
    ASSERT_NE(slashes.CurrentDirectory('C'), nullptr);
    // The slashes are turned and the last one dropped, but the case is kept. Upper case comes
    // later, when GetCurrentDirectory reports the directory.
    EXPECT_STREQ(slashes.CurrentDirectory('C')->text, "\\home\\ana");
}

}  // namespace
