// The return to the calling program: the word processor started again with
// the arguments handed back, the Can't Find notice while its file is
// missing, and the end stand-alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenarios/menu_screen_checks.h"
#include "tests/support/scenario.h"

namespace {

using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using namespace menucheck;

const std::string Program = "D:\\MV\\MV.EXE";

// Drive D: holds MV\MV.EXE; started by the word processor with `arguments`.
struct WordProcessorSetUp {
    mvtest::TempDirectory c;
    mvtest::TempDirectory d;

    explicit WordProcessorSetUp(bool programThere) {
        if (programThere) WriteProgram();
    }
    void WriteProgram() const {
        std::filesystem::create_directories(d.Path() + "/MV");
        d.Write("MV/MV.EXE", {'M', 'Z'});
    }
    Scenario Started(const std::vector<std::string>& arguments) const {
        Scenario scenario;
        scenario.Drive('C', c.Path()).Drive('D', d.Path()).Environment("MVPRINT=1").Arguments(arguments);
        return scenario;
    }
};

// 日, which code page 437 lacks, and bytes that are not UTF-8.
const std::string NoDosForm = std::string("\xe6\x97\xa5") + "BAD\xff\xfe";

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

// The program, its switch, X and Y, and a thousand arguments more.
std::vector<std::string> LongList() {
    std::vector<std::string> arguments = {Program, "/S", "X", "Y"};
    for (int i = 0; i < 1000; ++i) arguments.push_back("A" + std::to_string(i));
    return arguments;
}

std::vector<std::string> HandedBack(const Outcome& outcome) {
    if (outcome.exec.arguments.empty()) return {};
    return std::vector<std::string>(outcome.exec.arguments.begin() + 1, outcome.exec.arguments.end());
}

TEST(ReturnToCaller, HandsBackTheArguments) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> handedBack;
    };
    const Case cases[] = {
        {"the two further arguments, not the switch", {Program, "/BW", "X", "Y"}, {"X", "Y"}},
        {"the switch when no further argument came", {Program, "/BW"}, {"/BW"}},
        {"no second argument: nothing", {Program}, {}},
        {"the first further argument alone", {Program, "/BW", "X"}, {"X"}},
        {"the second further argument alone", {Program, "/BW", "", "Y"}, {"Y"}},
        {"an empty switch: nothing", {Program, "", "", ""}, {}},
        // Beyond ASCII: in UTF-8 (zoë), with a character code page 437
        // lacks (日), not UTF-8 at all; each goes back as it came.
        {"beyond ASCII, as they came", {Program, "/S", "zo\xc3\xab", NoDosForm}, {"zo\xc3\xab", NoDosForm}},
        {"a switch beyond ASCII", {Program, "/\xc3\xa9"}, {"/\xc3\xa9"}},
        // The start-up keeps 80 characters of each: characters as DOS
        // counts them where the argument has a DOS form, bytes where not.
        {"100,000 characters: the first 80",
         {Program, "/S", std::string(100000, 'x'), "Y"},
         {std::string(80, 'x'), "Y"}},
        {"100 of \xc3\xab: the first 80 characters",
         {Program, "/S", Repeated("\xc3\xab", 100)},
         {Repeated("\xc3\xab", 80)}},
        {"300 bytes not UTF-8: the first 80 bytes",
         {Program, "/S", Repeated("\xff\xe6\x97", 100)},
         {Repeated("\xff\xe6\x97", 100).substr(0, 80)}},
        {"a long list: the two further arguments", LongList(), {"X", "Y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WordProcessorSetUp setUp(true);
        const Outcome outcome = setUp.Started(c.arguments).Keys("n").Run();
        ASSERT_EQ(outcome.end, Outcome::End::Exec) << outcome.last.Dump();
        EXPECT_EQ(outcome.exec.hostPath, setUp.d.Path() + "/MV/MV.EXE");
        EXPECT_EQ(HandedBack(outcome), c.handedBack);
        ASSERT_FALSE(outcome.exec.arguments.empty());
        EXPECT_EQ(outcome.exec.arguments[0], Program) << "argument 0 is the program itself";
        // The environment goes over unchanged, MVPRINT with it.
        const auto& environment = outcome.exec.environment;
        EXPECT_NE(std::find(environment.begin(), environment.end(), "MVPRINT=1"), environment.end());
        EXPECT_TRUE(BlankRows(outcome.last, 1, 25, Black)) << "the screen is cleared to black";
    }
}

// The word processor under a name beyond ASCII: zoë on drive D:, ë in
// UTF-8 on the host and 89h in code page 437, a small letter without a
// capital there. C: is the host's root, so that the program's host path
// names it too; the home is D:.
const std::string Zoe = "zo\xc3\xab";
const std::vector<std::string> FurtherArguments = {"zo\xc3\xab", "BAD\xff\xfe"};

struct ZoeSetUp {
    mvtest::TempDirectory d;

    explicit ZoeSetUp(bool programThere) {
        if (programThere) WriteProgram();
    }
    void WriteProgram() const { d.Write(Zoe + "/MV.EXE", {'M', 'Z'}); }
    std::string HostPath() const { return d.Path() + "/" + Zoe + "/MV.EXE"; }
    Scenario Started(const std::string& program) const {
        std::vector<std::string> arguments = {program, "/S"};
        arguments.insert(arguments.end(), FurtherArguments.begin(), FurtherArguments.end());
        Scenario scenario;
        scenario.Drive('C', "/").Drive('D', d.Path()).Environment("MVPRINT=1").Environment("MV=D:\\");
        scenario.Arguments(arguments);
        return scenario;
    }
};

TEST(ReturnToCaller, AProgramUnderANameBeyondAsciiIsFoundAndStartedWithTheArgumentsAsTheyCame) {
    const ZoeSetUp setUp(true);
    // Its host path; DOS's upper case (ë stays, having no capital); lower case.
    const std::vector<std::string> programs = {setUp.HostPath(), "D:\\ZO\xc3\xab\\MV.EXE", "d:\\zo\xc3\xab\\mv.exe"};
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        const Outcome outcome = setUp.Started(program).Keys("n").Run();
        ASSERT_EQ(outcome.end, Outcome::End::Exec) << outcome.last.Dump();
        EXPECT_EQ(outcome.exec.hostPath, setUp.HostPath());
        ASSERT_FALSE(outcome.exec.arguments.empty());
        EXPECT_EQ(outcome.exec.arguments[0], program) << "argument 0 is the program as it was named";
        EXPECT_EQ(HandedBack(outcome), FurtherArguments);
    }
}

TEST(ReturnToCaller, TheNoticeShowsANameBeyondAsciiInTheCodePage) {
    const ZoeSetUp setUp(false);
    const std::string program = "D:\\ZO\xc3\xab\\MV.EXE";
    Scenario scenario = setUp.Started(program);
    scenario.Keys("n").Snapshot("notice").Keys("\r");
    scenario.Do([&setUp] { setUp.WriteProgram(); }).Ticks(5);
    const Outcome outcome = scenario.Run();
    // "D:\ZOë\MV.EXE", ë as 89h: 13 characters centred in 60 from column 11: 23 blanks before, 24 after.
    const std::string shown = "D:\\ZO\x89\\MV.EXE";
    EXPECT_TRUE(
        TextAt(outcome.At("notice"), 12, 11, std::string(23, ' ') + shown + std::string(24, ' '), WindowEmphasis))
        << outcome.At("notice").Dump();
    ASSERT_EQ(outcome.end, Outcome::End::Exec) << "found once it is there: " << outcome.last.Dump();
    EXPECT_EQ(outcome.exec.hostPath, setUp.HostPath());
    EXPECT_EQ(outcome.exec.arguments[0], program);
    EXPECT_EQ(HandedBack(outcome), FurtherArguments);
}

TEST(ReturnToCaller, AProgramUnderADirectoryWithoutADosFormIsStartedFromADriveOfItsOwn) {
    // 日 is not in code page 437; BAD\xff is not UTF-8. DOS cannot name
    // either, so the host roots a drive at the directory, the first free
    // letter (E:, beside C: and D:), and the word processor is started
    // again by that drive's name.
    for (const std::string& directory : {std::string("\xe6\x97\xa5"), std::string("BAD\xff")}) {
        mvtest::TempDirectory d;
        d.Write(directory + "/MV.EXE", {'M', 'Z'});
        const std::string hostPath = d.Path() + "/" + directory + "/MV.EXE";
        for (const std::string& program : {hostPath, "D:\\" + directory + "\\mv.exe"}) {
            SCOPED_TRACE(program);
            std::vector<std::string> arguments = {program, "/S"};
            arguments.insert(arguments.end(), FurtherArguments.begin(), FurtherArguments.end());
            Scenario scenario;
            scenario.Drive('C', "/").Drive('D', d.Path()).Environment("MVPRINT=1").Environment("MV=D:\\");
            const Outcome outcome = scenario.Arguments(arguments).CallerMadeReachable().Keys("n").Run();
            ASSERT_EQ(outcome.end, Outcome::End::Exec) << outcome.last.Dump();
            EXPECT_EQ(outcome.exec.hostPath, hostPath);
            ASSERT_FALSE(outcome.exec.arguments.empty());
            EXPECT_EQ(outcome.exec.arguments[0], program == hostPath ? "E:\\MV.EXE" : "E:\\mv.exe");
            EXPECT_EQ(HandedBack(outcome), FurtherArguments);
        }
    }
}

TEST(ReturnToCaller, FromTheMenuToo) {
    const WordProcessorSetUp setUp(true);
    const Outcome outcome = setUp.Started({Program, "/S", "A"}).Keys("y4").Run();
    ASSERT_EQ(outcome.end, Outcome::End::Exec);
    EXPECT_EQ(HandedBack(outcome), std::vector<std::string>{"A"});
}

void ExpectNotice(const Screen& screen) {
    EXPECT_TRUE(BlankRows(screen, 1, 9, Black));
    EXPECT_TRUE(TitledFrameAt(screen, 10, 10, 15, 71, WindowFrame, 31, " Can't Find Miravo ", WindowTitle));
    EXPECT_TRUE(TextAt(screen, 14, 11, std::string(60, ' '), WindowFrame));
    EXPECT_TRUE(TextAt(screen, 11, 35, "Please make", WindowText));
    // 12 characters centred in 60 from column 11: 24 blanks either side.
    EXPECT_TRUE(TextAt(screen, 12, 11, std::string(24, ' ') + Program + std::string(24, ' '), WindowEmphasis));
    EXPECT_TRUE(TextAt(screen, 13, 25, "ready! Press Enter to continue.", WindowText));
    EXPECT_TRUE(BlankRows(screen, 16, 25, Black));
}

TEST(ReturnToCaller, MissingProgramShowsTheNoticeUntilEnterAndTheFile) {
    const WordProcessorSetUp setUp(false);
    Scenario scenario = setUp.Started({Program, "/S"});
    scenario.Keys("n").Snapshot("notice");
    scenario.Keys("x\x1b ").Key(PcKey::F1).Key(PcKey::Enter, host::ModAlt).Key(PcKey::M, host::ModCtrl);
    scenario.Snapshot("refused").Keys("\r").Snapshot("after enter");
    // The next test comes four ticks after the last one: within five boundaries.
    scenario.Do([&setUp] { setUp.WriteProgram(); }).Ticks(5);
    const Outcome outcome = scenario.Run();

    ExpectNotice(outcome.At("notice"));
    EXPECT_EQ(outcome.At("refused").Cells(), outcome.At("notice").Cells());
    EXPECT_EQ(outcome.At("after enter").Cells(), outcome.At("notice").Cells()) << "the notice stays";
    ASSERT_EQ(outcome.end, Outcome::End::Exec) << "the file appeared: the word processor starts";
    EXPECT_EQ(HandedBack(outcome), std::vector<std::string>{"/S"});
    EXPECT_TRUE(BlankRows(outcome.last, 1, 25, Black));
}

TEST(ReturnToCaller, AfterEnterTheWaitSleepsUntilTheDirectoryChangesOrTestsFourTimesASecond) {
    // Where the host can watch the file's directory the wait sleeps until
    // it changes: ten seconds without a look at the host's files. Where it
    // cannot (a network file system), it tests again every four ticks: a
    // few look-ups for each of some 45 tests, not at every tick nor
    // thousands of times. Either way the file is found once it is there.
    constexpr uint32_t TenSecondsTicks = 182;
    constexpr uint32_t TicksBetweenTests = 4;
    constexpr uint32_t Tests = TenSecondsTicks / TicksBetweenTests;
    for (const bool watchable : {true, false}) {
        SCOPED_TRACE(watchable ? "watched" : "not watchable");
        const WordProcessorSetUp setUp(false);
        // The program's directory is there, with many files beside the
        // missing one.
        std::filesystem::create_directories(setUp.d.Path() + "/MV");
        for (int i = 0; i < 300; ++i) setUp.d.Write("MV/F" + std::to_string(i) + ".TXT", {});
        Scenario scenario = setUp.Started({Program, "/S"});
        if (!watchable) scenario.Unwatchable('D');
        scenario.Keys("n\r").Ticks(1).Snapshot("waiting").Ticks(TenSecondsTicks).Snapshot("ten seconds on");
        scenario.Do([&setUp] { setUp.WriteProgram(); }).Ticks(TicksBetweenTests + 1);
        const Outcome outcome = scenario.Run();
        ExpectNotice(outcome.At("ten seconds on"));
        const uint32_t lookups = outcome.fileLookups.at("ten seconds on") - outcome.fileLookups.at("waiting");
        if (watchable) {
            EXPECT_EQ(lookups, 0u) << "nothing changed: nothing is tested";
        } else {
            EXPECT_GE(lookups, Tests) << "a test every four ticks";
            EXPECT_LT(lookups, Tests * 8) << "a few look-ups a test, and no more tests";
        }
        EXPECT_EQ(outcome.end, Outcome::End::Exec) << "the file is found once it is there";
    }
}

TEST(ReturnToCaller, TheFileAloneDoesNotLeaveTheNotice) {
    const WordProcessorSetUp setUp(false);
    Scenario scenario = setUp.Started({Program, "/S"});
    scenario.Keys("n").Snapshot("notice").Do([&setUp] { setUp.WriteProgram(); });
    scenario.Keys("a").Snapshot("still");
    const Outcome outcome = scenario.Run();
    EXPECT_EQ(outcome.At("still").Cells(), outcome.At("notice").Cells());
    EXPECT_EQ(outcome.end, Outcome::End::ScriptEnded) << "only Enter leaves the notice";
}

TEST(ReturnToCaller, NoProgramGivenEndsWith255AfterTheNoticeInsteadOfWaitingForever) {
    // MVPRINT set and no arguments: there is no file to wait for, and the
    // wait after Enter reads no keys, so it would never end.
    const WordProcessorSetUp setUp(true);
    Scenario scenario = setUp.Started({});
    scenario.Keys("n").Snapshot("notice").Keys("\r").Ticks(20);
    const Outcome outcome = scenario.Run();
    const Screen& notice = outcome.At("notice");
    EXPECT_TRUE(TitledFrameAt(notice, 10, 10, 15, 71, WindowFrame, 31, " Can't Find Miravo ", WindowTitle));
    EXPECT_TRUE(TextAt(notice, 12, 11, std::string(60, ' '), WindowEmphasis)) << "no name to show";
    ASSERT_EQ(outcome.end, Outcome::End::Exited) << outcome.last.Dump();
    EXPECT_EQ(outcome.exitCode, 255);
    EXPECT_TRUE(outcome.exec.hostPath.empty()) << "nothing is started";
    EXPECT_TRUE(BlankRows(outcome.last, 1, 25, Black));
}

TEST(ReturnToCaller, StandAloneEndsWithExitCodeZero) {
    const WordProcessorSetUp setUp(true);
    Scenario scenario;
    scenario.Drive('C', setUp.c.Path()).Drive('D', setUp.d.Path()).Arguments({Program, "/BW", "X"});
    const Outcome outcome = scenario.Keys("y\x1b").Run();
    ASSERT_EQ(outcome.end, Outcome::End::Exited);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.exec.hostPath.empty());
    EXPECT_TRUE(BlankRows(outcome.last, 1, 25, GreyOnBlack));
    EXPECT_TRUE(outcome.last.CursorVisible());
}

TEST(ReturnToCaller, ExitCode255WhenTheProgramCannotBeStarted) {
    // The directory search finds MV.EXE for the pattern, but no program
    // can be started by that name.
    const WordProcessorSetUp setUp(true);
    const Outcome outcome = setUp.Started({"D:\\MV\\*.EXE", "/S"}).Keys("n").Run();
    ASSERT_EQ(outcome.end, Outcome::End::Exited) << outcome.last.Dump();
    EXPECT_EQ(outcome.exitCode, 255);
    EXPECT_TRUE(BlankRows(outcome.last, 1, 25, Black)) << "the screen stays cleared";
}

}  // namespace
