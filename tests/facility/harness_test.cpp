// The harness with a real machine: small programs of the test's own run on
// the scripted host through Scenario::RunProgram, in a child process, and
// what they did comes back in the Outcome.
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>

#include "pc/bios/clock_services.h"
#include "pc/bios/keyboard_services.h"
#include "pc/cpu/interrupt_services.h"
#include "pc/cpu/memory_services.h"
#include "pc/dos/services.h"
#include "pc/machine.h"
#include "tests/common/input_events.h"
#include "tests/support/scenario.h"

namespace mvtest {
namespace {

// Runs tiny programs under the scripted host and checks what each run reports. A test builds a
// Scenario, chains its script of keys, ticks, snapshots and drive settings, and closes the chain
// with RunProgram, which hands back an Outcome with the way the run ended, the exit code and the
// screens. The programs run in a child process, so a variable they change stays unchanged in the
// test; they report through screen cells, the exit code and files in a TempDirectory mounted as
// drive D.
constexpr uint8_t Grey = 0x07;

// Writes to the top row, two bytes a cell: the character, then its attribute. Columns count from 0
// here but from 1 in Text and Attribute, so Put(0, 'S') is read back with Text(1, 1, 1).
void Put(int column, uint8_t character) {
    uint8_t* cells = pc::TextVideoMemory(pc::kColourTextSegment);
    cells[column * 2] = character;
    cells[column * 2 + 1] = Grey;
}

// Shows "S", then each key's character after it; Enter ends the program
// (by returning) with the number of keys before it.
int EchoKeys(int, char**) {
    Put(0, 'S');
    int count = 0;
    for (;;) {
        // The low byte of the keystroke word is the character; the mask drops the scan code above
        // it.
        const uint8_t character = pc::KeyboardRead(pc::kKeyboardReadEnhanced) & 0xFF;
        // Enter is neither shown nor counted: "a", "B", Enter ends with 2.
        if (character == '\r') return count;
        Put(1 + count, character);
        ++count;
    }
}

TEST(Harness, SnapshotsShowTheScreenAsKeysArriveOneAtATime) {
    const Outcome outcome =
        Scenario().Snapshot("start").Keys("a").Snapshot("after a").Keys("B").Snapshot("after B").Keys("\r").RunProgram(
            &EchoKeys);
    ASSERT_EQ(outcome.end, Outcome::End::Exited) << outcome.last.Dump();
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.At("start").Text(1, 1, 3), "S  ");
    EXPECT_EQ(outcome.At("after a").Text(1, 1, 3), "Sa ");
    EXPECT_EQ(outcome.At("after B").Text(1, 1, 3), "SaB");
    EXPECT_EQ(outcome.At("after B").Attribute(1, 3), Grey);
    EXPECT_EQ(outcome.last.Text(1, 1, 3), "SaB");
}

TEST(Harness, KeysTypedAheadArriveTogetherAndARunEndsWithTheScript) {
    // The script holds no Enter, so EchoKeys is still waiting for a fourth key when the script
    // runs out; hence ScriptEnded and not Exited.
    const Outcome outcome = Scenario()
                                .KeysAhead({input::Key(host::PcKey::X), input::Key(host::PcKey::Y),
                                            input::Key(host::PcKey::Z, host::ModShift)})
                                .Snapshot("typed")
                                .RunProgram(&EchoKeys);
    EXPECT_EQ(outcome.end, Outcome::End::ScriptEnded);
    EXPECT_EQ(outcome.At("typed").Text(1, 1, 4), "SxyZ");
    EXPECT_EQ(outcome.last.Text(1, 1, 4), "SxyZ");
}

// Ends with the number of ticks that passed while it waited for a key.
int CountTicks(int, char**) {
    // Read before the wait, so that the ticks the script delivers while the keyboard read blocks
    // fall into the difference.
    const uint32_t start = pc::ClockReadTicks().ticks;
    pc::KeyboardRead(pc::kKeyboardReadEnhanced);
    return static_cast<int>(pc::ClockReadTicks().ticks - start);
}

TEST(Harness, TicksAdvanceTheBiosCount) {
    struct Case {
        uint32_t ticks;
    };
    // The case of 0 shows that the wait for the key adds no ticks of its own.
    for (const Case c : {Case{0}, Case{1}, Case{5}, Case{91}}) {
        const Outcome outcome = Scenario().Ticks(c.ticks).Key(host::PcKey::Enter).RunProgram(&CountTicks);
        ASSERT_EQ(outcome.end, Outcome::End::Exited);
        EXPECT_EQ(outcome.exitCode, static_cast<int>(c.ticks)) << c.ticks << " ticks";
    }
}

int ExitWith42(int, char**) { pc::DosExit(42); }

int CallTheWordProcessor(int, char**) {
    const char* const arguments[] = {"D:\\MV.EXE", "/BW", nullptr};
    (void)pc::DosExecReplace("D:\\MV.EXE", arguments);
    // Reached only when the call returns, which a successful replacement does not do; 99 then
    // shows up in the message of the test's End::Exec check.
    return 99;  // the exec failed
}

TEST(Harness, ExitCodeAndExecRequestComeBack) {
    const Outcome exited = Scenario().RunProgram(&ExitWith42);
    EXPECT_EQ(exited.end, Outcome::End::Exited);
    EXPECT_EQ(exited.exitCode, 42);

    TempDirectory directory;
    directory.Write("MV.EXE", {'M', 'Z'});
    const Outcome replaced =
        Scenario().Drive('D', directory.Path()).Environment("MVPRINT=1").RunProgram(&CallTheWordProcessor);
    ASSERT_EQ(replaced.end, Outcome::End::Exec) << "exit code " << replaced.exitCode;
    EXPECT_EQ(replaced.exec.hostPath, directory.File("MV.EXE"));
    // Two entries: the program's name and "/BW". The closing nullptr is not counted, and the size
    // must hold before entry 1 is read.
    ASSERT_EQ(replaced.exec.arguments.size(), 2u);
    EXPECT_EQ(replaced.exec.arguments[1], "/BW");
    EXPECT_EQ(replaced.exec.environment, std::vector<std::string>{"MVPRINT=1"});
}

int Abort(int, char**) { std::abort(); }

TEST(Harness, ACrashingProgramIsReportedAsCrashed) {
    const Outcome outcome = Scenario().RunProgram(&Abort);
    EXPECT_EQ(outcome.end, Outcome::End::Crashed);
    EXPECT_EQ(outcome.signal, SIGABRT);
}

// After a key: exit code 1 when D:\NEW.TXT exists, else 0.
int LookForNewFile(int, char**) {
    // The wait gives the scripted action its chance: the script puts Do before the key, so the
    // file is there once this read returns.
    pc::KeyboardRead(pc::kKeyboardReadEnhanced);
    return pc::DosGetFileAttributes("D:\\NEW.TXT").ok() ? 1 : 0;
}

TEST(Harness, ActionsRunInTheChildBeforeTheNextKey) {
    TempDirectory directory;
    // The run without the action has to come first, because the file the action writes stays in
    // the shared directory.
    const Outcome without = Scenario().Drive('D', directory.Path()).Key(host::PcKey::Enter).RunProgram(&LookForNewFile);
    EXPECT_EQ(without.exitCode, 0);
    const Outcome with = Scenario()
                             .Drive('D', directory.Path())
                             .Do([&directory] { directory.Write("NEW.TXT", {1}); })
                             .Key(host::PcKey::Enter)
                             .RunProgram(&LookForNewFile);
    EXPECT_EQ(with.exitCode, 1);
}

// Shows on row 1 the first name a search of D:\*.MVP finds.
int ShowFirstDescription(int, char**) {
    pc::DiskTransferArea area;
    if (!pc::DosFindFirst("D:\\*.MVP", 0, area).ok()) return 1;
    for (int i = 0; area.name[i] != '\0'; ++i) Put(i, static_cast<uint8_t>(area.name[i]));
    return 0;
}

TEST(Harness, ReversedDirectoryOrderReachesTheProgram) {
    TempDirectory directory;
    // Written neither in rising nor in falling order, so the order of creation would give B.MVP
    // and fail both checks.
    for (const char* name : {"B.MVP", "A.MVP", "C.MVP"}) directory.Write(name, {});
    const Outcome inOrder = Scenario().Drive('D', directory.Path()).RunProgram(&ShowFirstDescription);
    ASSERT_EQ(inOrder.exitCode, 0);
    EXPECT_EQ(inOrder.last.Text(1, 1, 5), "A.MVP");
    const Outcome reversed =
        Scenario().Drive('D', directory.Path()).ReverseDirectoryOrder('D').RunProgram(&ShowFirstDescription);
    ASSERT_EQ(reversed.exitCode, 0);
    EXPECT_EQ(reversed.last.Text(1, 1, 5), "C.MVP");
}

// Starts at 0xFF so that a handler that never ran is not mistaken for one that was given an error
// code.
uint8_t criticalErrorCode = 0xFF;

// DOS passes the error code in the low byte of DI and takes the answer from AL; AH is kept as it
// came.
void FailTheRequest(pc::InterruptFrame& frame) {
    criticalErrorCode = static_cast<uint8_t>(frame.di & 0xFF);
    frame.ax = static_cast<uint16_t>((frame.ax & 0xFF00) | pc::kCriticalFail);
}

// Tries to create D:\NEW.MVP with a critical-error handler that fails the
// request; ends with 1 when the handler saw a write-protected disk and the
// file was not made, 2 when it was made.
int CreateOnDrive(int, char**) {
    pc::DosSetVector(pc::kCriticalErrorInterrupt, pc::CodeAddress(&FailTheRequest));
    const pc::DosResult<uint16_t> created = pc::DosCreate("D:\\NEW.MVP", 0);
    if (created.ok()) return 2;
    // 3 stands for a create that failed without the write-protect error reaching the handler.
    return criticalErrorCode == pc::kCriticalErrorWriteProtected ? 1 : 3;
}

TEST(Harness, AWriteProtectedDriveIsAWriteProtectedDisk) {
    TempDirectory directory;
    const Outcome outcome = Scenario().Drive('D', directory.Path()).WriteProtect('D').RunProgram(&CreateOnDrive);
    EXPECT_EQ(outcome.end, Outcome::End::Exited);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_FALSE(directory.Exists("NEW.MVP"));
    // The same program and directory without WriteProtect: only the protection can have made the
    // first run fail.
    const Outcome writable = Scenario().Drive('D', directory.Path()).RunProgram(&CreateOnDrive);
    EXPECT_EQ(writable.exitCode, 2);
    EXPECT_TRUE(directory.Exists("NEW.MVP"));
}

int freshCounter = 0;

TEST(Harness, EachFreshProcessStartsFromTheSameState) {
    pc::MachineSettings settings;
    settings.adapter = pc::AdapterKind::Monochrome;
    for (int run = 0; run < 2; ++run) {
        InFreshProcess(settings, [] {
            EXPECT_EQ(++freshCounter, 1) << "static state leaked from an earlier run";
            EXPECT_EQ(pc::Machine::Current().Settings().adapter, pc::AdapterKind::Monochrome);
            EXPECT_NE(pc::TextVideoMemory(pc::kMonoTextSegment), nullptr);
        });
    }
    // Both runs counted in their own process, so the copy in this one is untouched.
    EXPECT_EQ(freshCounter, 0);
}

}  // namespace
}  // namespace mvtest
