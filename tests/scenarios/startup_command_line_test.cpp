// The start-up: what it takes from the command line and the environment,
// where it finds the home directory, and which MV.SYS it reads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/frame_variables.h"
#include "frame/start_up.h"
#include "screen/screen_variables.h"
#include "tests/scenarios/menu_screen_checks.h"
#include "tests/support/scenario.h"

namespace {

using mvtest::Outcome;
using mvtest::Scenario;
using namespace menucheck;

// The start-up's reading of the command line on a machine of its own.
struct CommandLineResult {
    // A case that leaves this at 0 expects a start by the word processor; the stand-alone case
    // expects 1 and every other result empty or 0.
    uint16_t standAlone = 0;
    std::string callerPath, callerSwitch, argument1, argument2;
    // Becomes 1 only when MVPRINT is defined and the second argument is exactly "/BW"; "/bw" and
    // "/BWX" leave it 0 although callerSwitch still receives them.
    uint16_t blackAndWhite = 0;
};

// One command line and what must be left in the program's variables once it has been read.
struct ArgumentsCase {
    const char* name;
    // Whether MVPRINT is defined in the environment, which is how the program tells that the word
    // processor started it.
    bool mvprint;
    std::vector<std::string> arguments;  // after argument 0
    CommandLineResult expected;
};

// Builds an argv, lets ReadCommandLine take it and compares the variables it set. The checks stay
// inside the lambda because those variables belong to the fresh process; nothing carries over to
// the next case.
void RunCommandLine(const ArgumentsCase& c) {
    pc::MachineSettings settings;
    if (c.mvprint) settings.environment.push_back("MVPRINT=");
    mvtest::InFreshProcess(settings, [&c] {
        // Argument 0 fills the first place, so c.arguments[0] arrives as argv[1]. With no
        // arguments the count passed is 1.
        std::vector<std::string> storage = {"C:\\MVINST.EXE"};
        storage.insert(storage.end(), c.arguments.begin(), c.arguments.end());
        // The pointers are taken only after storage is complete: a later insertion could move the
        // strings and leave argv dangling.
        std::vector<char*> argv;
        for (std::string& argument : storage) argv.push_back(argument.data());
        // C ends argv with a null pointer that argc does not count, hence storage.size() below and
        // not argv.size().
        argv.push_back(nullptr);
        mv::ReadCommandLine(static_cast<int>(storage.size()), argv.data());
        EXPECT_EQ(mv::StandAlone, c.expected.standAlone);
        EXPECT_EQ(std::string(mv::CallerPath), c.expected.callerPath);
        EXPECT_EQ(std::string(mv::CallerSwitch), c.expected.callerSwitch);
        EXPECT_EQ(std::string(mv::CallerArgument1), c.expected.argument1);
        EXPECT_EQ(std::string(mv::CallerArgument2), c.expected.argument2);
        EXPECT_EQ(mv::BlackAndWhite, c.expected.blackAndWhite);
    });
}

TEST(StartUpCommandLine, TakesTheArgumentsOnlyWhenStartedByTheWordProcessor) {
    // 203 characters, of which 84 are kept: "C:\" and 81 of the 200 P's. The other three arguments
    // are cut to 80 each.
    const std::string longPath = "C:\\" + std::string(200, 'P');
    const std::string longArgument(300, 'A');
    // The braces at the end of each case follow the order of CommandLineResult: standAlone,
    // callerPath, callerSwitch, argument1, argument2, blackAndWhite.
    const ArgumentsCase cases[] = {
        {"stand-alone: /BW has no effect", false, {"C:\\MV\\MV.EXE", "/BW", "X", "Y"}, {1, "", "", "", "", 0}},
        {"all four", true, {"C:\\MV\\MV.EXE", "/BW", "X", "Y"}, {0, "C:\\MV\\MV.EXE", "/BW", "X", "Y", 1}},
        {"/bw in lower case does not count", true, {"C:\\MV\\MV.EXE", "/bw"}, {0, "C:\\MV\\MV.EXE", "/bw", "", "", 0}},
        {"/BW with more after it does not count", true, {"P", "/BWX"}, {0, "P", "/BWX", "", "", 0}},
        {"the path alone", true, {"C:\\MV\\MV.EXE"}, {0, "C:\\MV\\MV.EXE", "", "", "", 0}},
        {"no arguments at all", true, {}, {0, "", "", "", "", 0}},
        {"three", true, {"P", "S", "X"}, {0, "P", "S", "X", "", 0}},
        {"beyond the fourth ignored", true, {"P", "S", "X", "Y", "Z"}, {0, "P", "S", "X", "Y", 0}},
        {"too long: cut to the limits",
         true,
         {longPath, longArgument, longArgument, longArgument},
         {0, longPath.substr(0, 84), longArgument.substr(0, 80), longArgument.substr(0, 80), longArgument.substr(0, 80),
          0}},
    };
    for (const ArgumentsCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunCommandLine(c);
    }
}

// An environment and a current directory, with the three paths FindHomeDirectory must derive from
// them.
struct HomeCase {
    const char* name;
    std::vector<std::string> environment;
    // Written without the drive letter: "\WORK\PRN" here is expected back as "C:\WORK\PRN".
    std::string currentDirectory;  // of drive C:
    std::string descriptionDirectory, helpFile, choicesFile;
};

TEST(StartUpHomeDirectory, ComesFromMvOrTheCurrentDirectory) {
    const std::string longHome = "D:\\" + std::string(150, 'h');
    // The 153 characters of longHome cut to 79 and upper-cased: "D:\" and 76 H's. Adding "\MV.HLP"
    // makes 86, and the cut to 80 leaves only the backslash of it, so the help file and MV.SYS are
    // expected to have the same path in that case.
    const std::string longHomeUpper = "D:\\" + std::string(76, 'H');  // 79 characters
    const HomeCase cases[] = {
        {"MV upper-cased", {"MV=d:\\mv"}, "\\", "D:\\MV", "D:\\MV\\MV.HLP", "D:\\MV\\MV.SYS"},
        {"MV a root: no second backslash", {"MV=D:\\"}, "\\", "D:\\", "D:\\MV.HLP", "D:\\MV.SYS"},
        {"MV ending in a backslash", {"MV=c:\\prog\\"}, "\\", "C:\\PROG\\", "C:\\PROG\\MV.HLP", "C:\\PROG\\MV.SYS"},
        {"no MV: the current directory",
         {},
         "\\WORK\\PRN",
         "C:\\WORK\\PRN",
         "C:\\WORK\\PRN\\MV.HLP",
         "C:\\WORK\\PRN\\MV.SYS"},
        {"no MV at the root", {}, "\\", "C:\\", "C:\\MV.HLP", "C:\\MV.SYS"},
        {"MV too long: cut to 79",
         {"MV=" + longHome},
         "\\",
         longHomeUpper,
         (longHomeUpper + "\\MV.HLP").substr(0, 80),
         (longHomeUpper + "\\MV.SYS").substr(0, 80)},
    };
    for (const HomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        pc::MachineSettings settings;
        settings.environment = c.environment;
        settings.currentDirectory = c.currentDirectory;
        mvtest::InFreshProcess(settings, [&c] {
            mv::FindHomeDirectory();
            EXPECT_EQ(std::string(mv::DescriptionDirectory), c.descriptionDirectory);
            EXPECT_EQ(std::string(mv::HelpFilePath), c.helpFile);
            EXPECT_EQ(std::string(mv::PermanentChoicesPath), c.choicesFile);
        });
    }
}

// Runs the whole program and judges by the colour of the opening screen's frame. The cases can be
// told apart only while WindowFrame differs from 07h.
TEST(StartUp, BlackAndWhiteOnlyWithTheWordProcessor) {
    struct Case {
        const char* name;
        bool mvprint;
        const char* switchText;
        uint8_t frame;  // the windowFrame attribute in use
    };
    // The monochrome set's windowFrame is 07h.
    const Case cases[] = {
        {"/BW stand-alone", false, "/BW", WindowFrame},
        {"/BW from the word processor", true, "/BW", 0x07},
        {"/bw from the word processor", true, "/bw", WindowFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mvtest::TempDirectory drive;
        Scenario scenario;
        // The caller's path goes first so that the switch lands in the second place, the one
        // compared with "/BW".
        scenario.Drive('C', drive.Path()).Arguments({"C:\\MV.EXE", c.switchText});
        if (c.mvprint) scenario.Environment("MVPRINT=1");
        const Outcome outcome = scenario.Snapshot("opening").Run();
        EXPECT_TRUE(FrameAt(outcome.At("opening"), 1, 1, 4, 80, c.frame));
    }
}

// The scenario sets up C: alone, so the D:\MV in the prompt comes from the MV variable,
// upper-cased.
TEST(StartUp, DescriptionDirectoryIsTheHomeAsFound) {
    mvtest::TempDirectory drive;
    Scenario scenario;
    scenario.Drive('C', drive.Path()).Environment("MV=d:\\mv");
    // The modify workflow offers DescriptionDirectory at row 13, column 11.
    const Outcome outcome = scenario.Keys("y2").Snapshot("prompt").Run();
    // Six characters are compared for a path of five: the blank proves that nothing follows it.
    EXPECT_EQ(outcome.At("prompt").Text(13, 11, 6), "D:\\MV ") << outcome.At("prompt").Dump();
}

// Which directory's MV.SYS is read: the home's alone, as MV names it or,
// without MV, the current directory. Drive C: is the current drive, D: the
// home MV names; each MV.SYS there holds an entry mode the menu names.
TEST(StartUp, ReadsMvSysFromTheHomeDirectoryAlone) {
    // Mode 2 shows as Decimal and 3 as ASCII. Hexadecimal is what the menu names when no MV.SYS is
    // read, so it is expected where the only file lies in the directory that must be ignored.
    const struct {
        const char* name;
        const char* mv;      // nullptr: no MV
        uint16_t inCurrent;  // the entry mode of C:\MV.SYS; 0: none there
        uint16_t inHome;     // of D:\MV.SYS
        const char* mode;    // named in the menu
    } cases[] = {
        {"MV names D: and MV.SYS is there", "MV=D:\\", 0, 2, "Decimal"},
        {"MV names D: and MV.SYS is in the current directory alone", "MV=D:\\", 2, 0, "Hexadecimal"},
        {"MV names D: and both hold one", "MV=D:\\", 2, 3, "ASCII"},
        {"no MV: the current directory's", nullptr, 2, 3, "Decimal"},
        {"no MV, and none in the current directory", nullptr, 0, 3, "Hexadecimal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mvtest::TempDirectory current;
        mvtest::TempDirectory home;
        if (c.inCurrent != 0) current.Write("MV.SYS", ChoicesWithWord(CurrentEntryModeOffset, c.inCurrent));
        if (c.inHome != 0) home.Write("MV.SYS", ChoicesWithWord(CurrentEntryModeOffset, c.inHome));
        Scenario scenario;
        // Both drives are present in every case, so a file in the wrong directory is there to be
        // found and would change the mode shown.
        scenario.Drive('C', current.Path()).Drive('D', home.Path());
        if (c.mv != nullptr) scenario.Environment(c.mv);
        const Outcome outcome = scenario.Keys("y").Snapshot("menu").Run();
        EXPECT_TRUE(TextAt(outcome.At("menu"), 11, 5, MenuItem3Prefix + c.mode + " ", WindowText));
    }
}

}  // namespace
