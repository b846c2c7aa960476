// Names from the command line quoted in mvp's and mvhelp's messages: a file
// whose name holds an OSC (ESC ] 0 ; title BEL, which would set the window's
// title), an SGR (ESC [ 31 m, red from there on) and a CSI as the byte 9Bh
// and as UTF-8 (C2 9B) is named with each of them spelt as \xNN, on standard
// output and standard error alike, whatever the command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/temp_directory.h"
#include "tests/common/terminal_safe_text.h"
#include "tests/tools/tool_run.h"

namespace {

using mvtest::TempDirectory;

const std::string kHostile = "\x1b]0;title\x07\x1b[31m\x9b\xc2\x9b";
const std::string kSpelt = "\\x1B]0;title\\x07\\x1B[31m\\x9B\\xC2\\x9B";

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

TEST(QuotedNames, TheCheckOfTheseTestsCatchesEveryPieceOfTheNameRaw) {
    for (const std::string raw : {"\x1b", "\x07", "\x9b", "\xc2\x9b", "\x7f", "\xe0\x82\x9b"}) {
        EXPECT_EQ(mvtest::FirstUnsafeByte("name" + raw + "\n", "\n"), 4u) << kSpelt;
    }
    // What mvhelp dump writes: code page 437's glyphs, whose UTF-8 holds
    // bytes 80h-9Fh after a lead byte (U+2302 is E2 8C 82).
    EXPECT_EQ(mvtest::FirstUnsafeByte("\xe2\x8c\x82 \xe2\x82\xa7 \xc3\xa9 \xe2\x95\x94\n", "\n"), std::string::npos);
}

TEST(QuotedNames, EveryMessageOfMvpAndMvhelpSpellsTheNameOut) {
    TempDirectory dir;
    const std::string description = "desc" + kHostile + ".MVP";
    const std::string text = "text" + kHostile + ".txt";
    const std::string sources = "help" + kHostile;
    const std::string empty = "empty" + kHostile;
    const std::string missing = "missing" + kHostile;
    std::vector<uint8_t> record(1024, 0xFF);
    std::fill(record.begin() + 960, record.end(), 0);
    for (std::size_t label = 0; label < 7; ++label) record[label * 16] = 0;
    dir.Write(description, record);
    dir.WriteText(text, "bold\n");
    dir.WriteText(sources + "/800.txt", std::string(40, 'x') + "\n");
    dir.MakeDirectory(empty);
    dir.WriteText("good/800.txt", "fine\n");
    dir.MakeDirectory("out");
    const std::string helpFile = std::string(MVINST_BUILD_DIRECTORY) + "/MV.HLP";
    const std::string at = dir.Path() + "/";

    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;  // as it must be shown
    };
    const std::string mvp = tooltest::MvpProgram();
    const std::string mvhelp = tooltest::MvhelpProgram();
    const std::vector<Case> cases = {
        {mvp, {"check", dir.File(description)}, kOk, at + "desc" + kSpelt + ".MVP: ok\n"},
        {mvp,
         {"check", dir.File(missing)},
         kFailed,
         "mvp: " + at + "missing" + kSpelt + ": cannot be read: No such file"},
        {mvp,
         {"show", dir.File(missing)},
         kFailed,
         "mvp: " + at + "missing" + kSpelt + ": cannot be read: No such file"},
        {mvp,
         {"build", dir.File(missing), "-o", dir.File("out/X.MVP")},
         kFailed,
         "mvp: " + at + "missing" + kSpelt + ": cannot be read: No such file"},
        {mvp,
         {"build", dir.File(text), "-o", dir.File("out/X.MVP")},
         kFailed,
         "mvp: " + at + "text" + kSpelt + ".txt:1:1: unknown key"},
        {mvp,
         {"show", dir.File(description), "-o", dir.File(missing + "/X.txt")},
         kFailed,
         "mvp: " + at + "missing" + kSpelt + "/X.txt: cannot be written: No such file"},
        {mvp, {kHostile}, kUsage, "mvp: unknown command \"" + kSpelt + "\""},
        {mvhelp,
         {"build", dir.File(sources), "-o", dir.File("out/MV.HLP")},
         kFailed,
         "mvhelp: " + at + "help" + kSpelt + "/800.txt:1:40: 40 characters"},
        {mvhelp,
         {"build", dir.File(empty), "-o", dir.File("out/MV.HLP")},
         kFailed,
         "mvhelp: " + at + "empty" + kSpelt + ": no help texts"},
        {mvhelp,
         {"build", dir.File("good"), "-o", dir.File(missing + "/MV.HLP")},
         kFailed,
         "mvhelp: " + at + "missing" + kSpelt + "/MV.HLP: cannot be written: No such file"},
        {mvhelp,
         {"list", dir.File(missing)},
         kFailed,
         "mvhelp: " + at + "missing" + kSpelt + ": cannot be read: No such file"},
        {mvhelp,
         {"dump", dir.File(missing), "800"},
         kFailed,
         "mvhelp: " + at + "missing" + kSpelt + ": cannot be read: No such file"},
        {mvhelp, {"dump", helpFile, "8" + kHostile}, kUsage, "mvhelp: 8" + kSpelt + ": not a help number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.arguments[0]);
        const tooltest::ToolRun run = tooltest::RunProgram(c.program, c.arguments);
        EXPECT_FALSE(run.hung);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_EQ(mvtest::FirstUnsafeByte(run.output, "\n"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    EXPECT_EQ(dir.Names("out"), std::vector<std::string>{});
}

}  // namespace
