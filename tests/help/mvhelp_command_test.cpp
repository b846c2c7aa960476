// mvhelp as the build and a script call it: exit codes, the messages that
// name file and line, and a failed build that leaves the old file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/scenario.h"

namespace {

using mvtest::TempDirectory;

struct MvhelpRun {
    // Stays -1 if the command could not be started or did not exit normally. That equals none of
    // the three codes below, so a check of the exit code fails then.
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// Runs mvhelp with `arguments` (each a plain word or a temporary path, so
// single quotes suffice).
MvhelpRun Mvhelp(const std::vector<std::string>& arguments) {
    std::string command = std::string("'") + MVINST_BUILD_DIRECTORY + "/mvhelp'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    // popen hands over standard output only; without this the error messages would miss `output`.
    command += " 2>&1";
    MvhelpRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, got);
    // Only after reading to the end: closing earlier could break the pipe under a program that is
    // still writing. pclose waits for the command and returns its wait status, which has to be
    // taken apart to get the exit code.
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The cases below draw the line between the last two: 801 is a proper number that the file lacks,
// so the run failed, while 8x and 40000 are no help numbers at all, so the command line was wrong
// and the usage follows.
constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

TEST(MvhelpCommand, BuildListAndDump) {
    TempDirectory sources;
    TempDirectory out;
    sources.WriteText("800.txt", "THE MAIN MENU\n↑ and ↓ move\n");
    // The leading zero is no part of the number: the list shows 191, and shows it before 800.
    sources.WriteText("0191.txt", "No number\n");
    const MvhelpRun build = Mvhelp({"build", sources.Path(), "-o", out.File("MV.HLP")});
    ASSERT_EQ(build.exitCode, ExitOk) << build.output;
    // A build that succeeds prints nothing, on either stream.
    EXPECT_EQ(build.output, "");
    // The directory holds the result alone, so no working file was left there.
    EXPECT_EQ(out.Names(), std::vector<std::string>{"MV.HLP"});

    // The second text starts at 14 + 11 = 25. Its 28 bytes are 13 + 1 for the title, 12 + 1 for
    // the line with the arrows, one byte each, and 1 for the FFh.
    const MvhelpRun list = Mvhelp({"list", out.File("MV.HLP")});
    EXPECT_EQ(list.exitCode, ExitOk) << list.output;
    // Two entries: the index is 2 + 2 x 6 = 14 bytes; "No number" + CR + FFh.
    EXPECT_EQ(list.output,
              "number  offset  bytes  lines\n"
              "   191      14     11      1\n"
              "   800      25     28      2\n");

    const MvhelpRun dump = Mvhelp({"dump", out.File("MV.HLP"), "800"});
    EXPECT_EQ(dump.exitCode, ExitOk);
    EXPECT_EQ(dump.output, "THE MAIN MENU\n↑ and ↓ move\n");

    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    // Besides the exit code, each case looks for a part of the output. Where that part runs over a
    // newline into "Usage:", it also fixes the order: first what was wrong, then how to call it.
    const std::vector<Case> cases = {
        {{"dump", out.File("MV.HLP"), "801"}, ExitFailed, "MV.HLP: no text for 801\n"},
        {{"dump", out.File("MV.HLP"), "8x"}, ExitUsage, "mvhelp: 8x: not a help number\nUsage: mvhelp"},
        {{"dump", out.File("MV.HLP"), "40000"}, ExitUsage, "mvhelp: 40000: not a help number"},
        {{"dump", out.File("NONE.HLP"), "800"}, ExitFailed, "cannot be read"},
        {{"list", out.File("NONE.HLP")}, ExitFailed, "cannot be read"},
        {{"build", sources.Path()}, ExitUsage, "Usage: mvhelp build DIRECTORY -o FILE"},
        {{}, ExitUsage, "mvhelp: a command is needed\nUsage:"},
        {{"show", out.File("MV.HLP")}, ExitUsage, "mvhelp: unknown command \"show\"\nUsage:"},
    };
    for (const Case& c : cases) {
        // One case has no arguments, and neither [0] nor back() may be used on an empty vector.
        SCOPED_TRACE(c.arguments.empty() ? std::string("no arguments") : c.arguments[0] + " " + c.arguments.back());
        const MvhelpRun run = Mvhelp(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST(MvhelpCommand, AFailedBuildSaysWhereAndLeavesTheOldFile) {
    TempDirectory sources;
    TempDirectory out;
    // Too short for a file with even one entry, whose index alone takes 8 bytes, so a build that
    // wrote anything over it could not go unnoticed.
    const std::vector<uint8_t> old = {4, 0, 0xFF};
    out.Write("MV.HLP", old);
    // Two sources with one fault each: the build has to go on to 801.txt after finding the long
    // line in 800.txt.
    sources.WriteText("800.txt", "fine\n" + std::string(40, 'x') + "\n");
    sources.WriteText("801.txt", "the euro €\n");
    const MvhelpRun build = Mvhelp({"build", sources.Path(), "-o", out.File("MV.HLP")});
    EXPECT_EQ(build.exitCode, ExitFailed);
    EXPECT_NE(build.output.find("800.txt:2:40: 40 characters"), std::string::npos) << build.output;
    EXPECT_NE(build.output.find("801.txt:1:10: U+20AC"), std::string::npos) << "every problem, not the first";
    // Compared byte for byte, as a file cut short or half written would still exist under its
    // name.
    EXPECT_EQ(out.Read("MV.HLP"), old);
    EXPECT_EQ(out.Names(), std::vector<std::string>{"MV.HLP"}) << "nothing left beside it";

    // A directory without sources is an error too, not a help file with an empty index, and the
    // old file has to outlast this second failure as well.
    TempDirectory empty;
    const MvhelpRun none = Mvhelp({"build", empty.Path(), "-o", out.File("MV.HLP")});
    EXPECT_EQ(none.exitCode, ExitFailed);
    EXPECT_NE(none.output.find("no help texts"), std::string::npos) << none.output;
    EXPECT_EQ(out.Read("MV.HLP"), old);
}

TEST(MvhelpCommand, FilesThatAreNotTextsAreRefusedWithWhy) {
    TempDirectory sources;
    TempDirectory out;
    // A good source among the bad ones; it must not be enough for a help file to be made.
    sources.WriteText("800.txt", "fine\n");
    // The names are right for help texts in all three cases, so the refusal has to come from what
    // stands behind the name.
    sources.MakeDirectory("801.txt");
    ASSERT_EQ(::mkfifo(sources.File("802.txt").c_str(), 0644), 0);  // read, it would be waited on for ever
    // The link's target does not exist, so the name appears in the directory but opening it fails.
    ASSERT_EQ(::symlink("nowhere.txt", sources.File("803.txt").c_str()), 0);
    const MvhelpRun build = Mvhelp({"build", sources.Path(), "-o", out.File("MV.HLP")});
    EXPECT_EQ(build.exitCode, ExitFailed);
    for (const std::string message :
         {"801.txt: cannot be read: Is a directory", "802.txt: cannot be read: not a regular file",
          "803.txt: cannot be read: No such file or directory"}) {
        EXPECT_NE(build.output.find(message), std::string::npos) << build.output;
    }
    EXPECT_EQ(out.Names(), std::vector<std::string>{});

    // A directory where a help file is read or written: said, and nothing left beside it.
    out.MakeDirectory("DIR.HLP");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // None of these is a wrong command line, so all must end in ExitFailed. In the last one the
    // directory "none" is missing, and mvhelp must report that, not create it.
    const std::vector<Case> cases = {
        {{"list", out.File("DIR.HLP")}, "DIR.HLP: cannot be read: Is a directory"},
        {{"dump", out.File("DIR.HLP"), "800"}, "DIR.HLP: cannot be read: Is a directory"},
        {{"build", sources.Path(), "-o", out.File("DIR.HLP")}, "DIR.HLP: cannot be written: Is a directory"},
        {{"build", sources.Path(), "-o", out.File("none/MV.HLP")}, "cannot be written: No such file or directory"},
    };
    ::unlink(sources.File("802.txt").c_str());
    ::unlink(sources.File("803.txt").c_str());
    ::rmdir(sources.File("801.txt").c_str());
    // The three bad sources have been removed by now, which leaves 800.txt alone. The build cases
    // therefore get past reading, and what they report is the output path.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
        const MvhelpRun run = Mvhelp(c.arguments);
        EXPECT_EQ(run.exitCode, ExitFailed) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    EXPECT_EQ(out.Names(), std::vector<std::string>{"DIR.HLP"});
    // Nothing may have been put inside the directory either, where a working file could end up if
    // it were taken for the place to write to.
    EXPECT_EQ(out.Names("DIR.HLP"), std::vector<std::string>{});
}

TEST(MvhelpCommand, HelpAndVersion) {
    const MvhelpRun help = Mvhelp({"--help"});
    EXPECT_EQ(help.exitCode, ExitOk);
    // rfind from position 0 can match only at the very start, so the usage must come first, with
    // nothing before it.
    EXPECT_EQ(help.output.rfind("Usage: mvhelp build DIRECTORY -o FILE", 0), 0u) << help.output;
    const MvhelpRun version = Mvhelp({"--version"});
    EXPECT_EQ(version.exitCode, ExitOk);
    // Only the name and the blank after it are fixed; the version itself may change without
    // breaking the test.
    EXPECT_EQ(version.output.rfind("mvhelp ", 0), 0u) << version.output;
}

TEST(MvhelpCommand, ListFailsOnATextWithoutItsEnd) {
    TempDirectory out;
    // One entry, 800 at offset 8: "a" CR "b" and no FFh.
    out.Write("MV.HLP", {8, 0, 0x20, 0x03, 8, 0, 0, 0, 'a', '\r', 'b'});
    // The damaged text is still listed, with the 3 bytes that are there and its one ended line;
    // the error message and the exit code come on top of that, so a script can notice it without
    // reading the table.
    const MvhelpRun list = Mvhelp({"list", out.File("MV.HLP")});
    EXPECT_EQ(list.exitCode, ExitFailed);
    EXPECT_NE(list.output.find("   800       8      3      1  (no FFh within 4800 bytes)"), std::string::npos)
        << list.output;
    // The message carries the path as it was given, and the number of the text at fault.
    EXPECT_NE(list.output.find("mvhelp: " + out.File("MV.HLP") + ": the text of 800 has no FFh"), std::string::npos)
        << list.output;
}

}  // namespace
