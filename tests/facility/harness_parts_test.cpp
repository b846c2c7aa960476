// Tests of the test harness's own parts that need no machine: the scripted
// host driven by hand, its file faults, the report a child sends, screens,
// typed keys and temporary directories.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <set>

#include "host/posix_file_system.h"
#include "pc/bios/clock_services.h"
#include "pc/devices/clock_ticks.h"
#include "tests/common/input_events.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/outcome_wire.h"
#include "tests/support/scenario.h"
#include "tests/support/scripted_host.h"
#include "tests/support/typed_keys.h"

namespace mvtest {
namespace {

// Thrown by the end handler of a host driven in this process.
struct RunEnded {
    // The throw leaves the host call that ended the run and carries the outcome to the catch block
    // of the test.
    Outcome outcome;
};

// The kind keeps its default value, which is the one for input.
ScriptStep Input(host::PcKey key) {
    ScriptStep step;
    step.events.push_back(input::Key(key));
    return step;
}

// One step stands for `count` ticks, but the host lets them pass one per wait.
ScriptStep TicksStep(uint32_t count) {
    ScriptStep step;
    step.kind = ScriptStep::Kind::Ticks;
    step.ticks = count;
    return step;
}

ScriptStep SnapshotStep(const std::string& name) {
    ScriptStep step;
    step.kind = ScriptStep::Kind::Snapshot;
    step.name = name;
    return step;
}

// The host has no file faults, and its script advances only when a test calls WaitForInput. When
// the run ends, RunEnded comes out of the host call that was being made.
ScriptedHost MakeHost(std::vector<ScriptStep> script) {
    return ScriptedHost(std::move(script), FileFaults{}, [](const Outcome& outcome) { throw RunEnded{outcome}; });
}

// A far deadline: the host decides how far the clock goes.
host::TimeOfDay InAMinute(ScriptedHost& host) { return pc::Later(host.Now(), std::chrono::minutes(1)); }

// An 80 x 25 frame whose cell (1, 1) holds `character`.
struct TestFrame {
    // 25 rows of 160 bytes: 80 cells, each a character byte followed by its attribute byte.
    std::vector<uint8_t> cells = std::vector<uint8_t>(25 * 160, 0);
    host::Frame Show(uint8_t character) {
        cells[0] = character;
        cells[1] = 0x07;
        host::Frame frame;
        // The frame points into `cells` and copies nothing, so the TestFrame has to live as long
        // as the frame is being read.
        frame.cells = cells.data();
        frame.rows = 25;
        return frame;
    }
};

TEST(ScriptedHost, KeyStepsComeOneAtATimeAndTheClockStands) {
    ScriptedHost host = MakeHost({Input(host::PcKey::A), Input(host::PcKey::B)});
    const host::TimeOfDay start = host.Now();
    std::vector<host::InputEvent> events;

    ASSERT_TRUE(host.WaitForInput(InAMinute(host), events));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, host::PcKey::A);
    // A poll (deadline already reached) is no wait: nothing is typed.
    EXPECT_FALSE(host.WaitForInput(host.Now(), events));
    // The poll returned false and left the vector alone, so B is still waiting in the script.
    EXPECT_EQ(events.size(), 1u);
    ASSERT_TRUE(host.WaitForInput(InAMinute(host), events));
    // WaitForInput appends to the vector and does not clear it: A keeps index 0 and B comes after
    // it.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].key, host::PcKey::B);
    // Both waits allowed a whole minute, yet typed keys arrive without any time passing.
    EXPECT_EQ(host.Now().sinceMidnight, start.sinceMidnight);
    EXPECT_EQ(start.sinceMidnight, std::chrono::hours(10));

    try {
        host.WaitForInput(InAMinute(host), events);
        // Reached only if the wait returns, when it should have thrown RunEnded.
        FAIL() << "the script is over; the run should end";
    } catch (const RunEnded& ended) {
        EXPECT_EQ(ended.outcome.end, Outcome::End::ScriptEnded);
    }
}

TEST(ScriptedHost, TicksPassOneBoundaryAtATime) {
    ScriptedHost host = MakeHost({TicksStep(3), Input(host::PcKey::Enter)});
    const int64_t start = VirtualClock::AbsoluteOf(host.Now());
    const uint32_t firstTick = VirtualClock::TickOfDay(start);
    std::vector<host::InputEvent> events;

    // A deadline short of the next tick: the clock goes to it, no tick passes.
    const host::TimeOfDay soon = pc::Later(host.Now(), std::chrono::milliseconds(1));
    // 10:00 lies 0.35 of the way into a tick, so the next boundary is about 35.7 ms off and one
    // millisecond stops well short of it.
    EXPECT_FALSE(host.WaitForInput(soon, events));
    EXPECT_EQ(VirtualClock::AbsoluteOf(host.Now()), VirtualClock::AbsoluteOf(soon));
    EXPECT_EQ(VirtualClock::TickOfDay(VirtualClock::AbsoluteOf(host.Now())), firstTick);

    // Each wait returns false at the next tick boundary, long before its deadline of a minute,
    // because a tick brings no input.
    for (uint32_t tick = 1; tick <= 3; ++tick) {
        EXPECT_FALSE(host.WaitForInput(InAMinute(host), events));
        EXPECT_EQ(VirtualClock::TickOfDay(VirtualClock::AbsoluteOf(host.Now())), firstTick + tick);
    }
    // The three ticks are done: the next wait takes the key, and time stands.
    const host::TimeOfDay afterTicks = host.Now();
    ASSERT_TRUE(host.WaitForInput(InAMinute(host), events));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, host::PcKey::Enter);
    EXPECT_EQ(host.Now().sinceMidnight, afterTicks.sinceMidnight);
    // Three tick periods of 54.9 ms, less what passed before the first tick.
    const int64_t elapsed = VirtualClock::AbsoluteOf(afterTicks) - start;
    // The first boundary comes about 35.7 ms after the start and the other two 54.9 ms apart,
    // about 145.6 ms in all. The bounds are two whole periods, 109.9 ms, and three, 164.8 ms.
    EXPECT_GT(elapsed, 2 * 54925438);
    EXPECT_LE(elapsed, 3 * 54925439);
}

TEST(VirtualClock, TickBoundariesAreThoseOfTheTimer) {
    VirtualClock clock;
    // 10:00:00 is 36000 s * 1193180 / 65536 = 655,433.3 ticks after midnight.
    EXPECT_EQ(VirtualClock::TickOfDay(clock.Absolute()), 655433u);
    const int64_t boundary = clock.NextTickBoundary();
    // The boundary is the first nanosecond of the new tick, so one nanosecond earlier still
    // belongs to the old one.
    EXPECT_EQ(VirtualClock::TickOfDay(boundary), 655434u);
    EXPECT_EQ(VirtualClock::TickOfDay(boundary - 1), 655433u);

    // The BIOS count stops at 17FFAFh, a little before midnight; the next
    // boundary after that is midnight, tick 0 of the next day.
    const int64_t nextMidnight = (VirtualClock::kStartDay + 1) * VirtualClock::kNanosecondsPerDay;
    clock.AdvanceTo(nextMidnight - 1000000);  // a millisecond before midnight
    EXPECT_EQ(VirtualClock::TickOfDay(clock.Absolute()), pc::kTicksPerDay - 1);
    EXPECT_EQ(clock.NextTickBoundary(), nextMidnight);
    clock.AdvanceTo(nextMidnight);
    // Reaching midnight exactly already counts as the next day: the day goes up by one, while the
    // time of day and the tick both start again from 0.
    EXPECT_EQ(clock.Now().day, VirtualClock::kStartDay + 1);
    EXPECT_EQ(clock.Now().sinceMidnight.count(), 0);
    EXPECT_EQ(VirtualClock::TickOfDay(clock.Absolute()), 0u);
}

TEST(ScriptedHost, SnapshotsKeepACopyOfThePresentedFrame) {
    ScriptedHost host = MakeHost({SnapshotStep("first"), Input(host::PcKey::A), SnapshotStep("second")});
    TestFrame frame;
    std::vector<host::InputEvent> events;
    host.Present(frame.Show('x'));
    frame.cells[0] = '?';  // the machine's memory changes after the frame went out
    // One wait deals with two steps: it takes the snapshot "first" and then goes on to deliver the
    // key A.
    ASSERT_TRUE(host.WaitForInput(InAMinute(host), events));
    host.Present(frame.Show('y'));
    host.Bell();
    host.Bell();
    EXPECT_TRUE(host.WaitForInput(InAMinute(host), events));  // takes the last snapshot: the program looks again
    try {
        host.WaitForInput(InAMinute(host), events);
        FAIL() << "the script is over";
    } catch (const RunEnded& ended) {
        EXPECT_EQ(ended.outcome.end, Outcome::End::ScriptEnded);
        EXPECT_EQ(ended.outcome.At("first").Character(1, 1), 'x');
        EXPECT_EQ(ended.outcome.At("second").Character(1, 1), 'y');
        // The last screen is the frame presented most recently, whether or not a snapshot step
        // asked for it.
        EXPECT_EQ(ended.outcome.last.Character(1, 1), 'y');
        EXPECT_EQ(ended.outcome.bells, 2u);
    }
}

TEST(ScriptedHost, ActionsRunWhenTheProgramWaits) {
    int ran = 0;
    ScriptStep action;
    action.kind = ScriptStep::Kind::Action;
    // `ran` is captured by reference, so it has to outlive the host that holds the action.
    action.action = [&ran] { ++ran; };
    ScriptedHost host = MakeHost({Input(host::PcKey::A), action, Input(host::PcKey::B)});
    std::vector<host::InputEvent> events;
    ASSERT_TRUE(host.WaitForInput(InAMinute(host), events));
    EXPECT_FALSE(host.WaitForInput(host.Now(), events));  // a poll runs nothing
    EXPECT_EQ(ran, 0);
    // The action does not use up the wait: it runs, and the same call goes on to type B.
    ASSERT_TRUE(host.WaitForInput(InAMinute(host), events));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(events.back().key, host::PcKey::B);
}

TEST(ScriptedHost, AfterALastActionTheProgramLooksOnceMore) {
    int ran = 0;
    ScriptStep action;
    action.kind = ScriptStep::Kind::Action;
    action.action = [&ran] { ++ran; };
    ScriptedHost host = MakeHost({action});
    std::vector<host::InputEvent> events;
    const host::TimeOfDay before = host.Now();
    EXPECT_TRUE(host.WaitForInput(InAMinute(host), events));  // the action, then back to the program, as for a change
    EXPECT_EQ(ran, 1);
    // True here means that the program should look again, not that there is input; a caller has to
    // cope with an empty vector.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(host.Now().sinceMidnight, before.sinceMidnight);
    try {
        host.WaitForInput(InAMinute(host), events);
        FAIL() << "the script is over";
    } catch (const RunEnded& ended) {
        EXPECT_EQ(ended.outcome.end, Outcome::End::ScriptEnded);
    }
    // The wait that ended the run did not repeat the action.
    EXPECT_EQ(ran, 1);
}

TEST(ScriptedHost, ExitAndExecEndTheRunWithWhatWasAsked) {
    // The scripts can be empty because Exit and Exec end the run by themselves, without a wait.
    ScriptedHost exiting = MakeHost({});
    try {
        exiting.Exit(7);
    } catch (const RunEnded& ended) {
        EXPECT_EQ(ended.outcome.end, Outcome::End::Exited);
        EXPECT_EQ(ended.outcome.exitCode, 7);
    }
    ScriptedHost replacing = MakeHost({});
    const host::ExecRequest request{"/mv/MV.EXE", {"D:\\MV\\MV.EXE", "/BW"}, {"MVPRINT=1"}};
    try {
        // The request is only recorded in the outcome. No program is started, so its path need not
        // exist.
        replacing.Exec(request);
        FAIL() << "exec should end the run";
    } catch (const RunEnded& ended) {
        EXPECT_EQ(ended.outcome.end, Outcome::End::Exec);
        EXPECT_EQ(ended.outcome.exec.hostPath, request.hostPath);
        EXPECT_EQ(ended.outcome.exec.arguments, request.arguments);
        EXPECT_EQ(ended.outcome.exec.environment, request.environment);
    }
}

TEST(ScriptedHost, AProgramThatNeverWaitsIsStopped) {
    // Polls only, forever.
    ScriptedHost polling = MakeHost({Input(host::PcKey::A)});
    std::vector<host::InputEvent> events;
    try {
        // The loop makes one poll more than the limit, counting from 0 up to and including it, so
        // the run has to end within the loop.
        for (uint32_t i = 0; i <= ScriptedHost::kMaxPollsWithoutStep; ++i) polling.WaitForInput(polling.Now(), events);
        FAIL() << "endless polling should end the run";
    } catch (const RunEnded& ended) {
        EXPECT_EQ(ended.outcome.end, Outcome::End::Hung);
    }
    // The key A was in the script all the time, but polls do not take it.
    EXPECT_TRUE(events.empty());

    // Waits for ever more ticks: stopped after a simulated day.
    ScriptedHost waiting = MakeHost({TicksStep(0xFFFFFFFFu)});
    uint64_t waits = 0;
    try {
        // `waits` goes up only after a wait that returned; the one that throws is not counted.
        for (;; ++waits) waiting.WaitForInput(InAMinute(waiting), events);
    } catch (const RunEnded& ended) {
        EXPECT_EQ(ended.outcome.end, Outcome::End::Hung);
    }
    // One wait per tick: a day's worth of them.
    EXPECT_GE(waits, uint64_t{pc::kTicksPerDay});
}

// An outcome with something in every field.
Outcome FullOutcome() {
    // The report test compares a decoded copy with this outcome, so a new field of Outcome needs a
    // telling value here and a comparison there.
    Outcome outcome;
    outcome.end = Outcome::End::Exec;
    outcome.exitCode = 255;
    outcome.bells = 3;
    // The empty argument and the variable without a value check that strings of length zero, and
    // entries ending in "=", survive the report.
    outcome.exec = host::ExecRequest{"/mv/MV.EXE", {"D:\\MV\\MV.EXE", "X", ""}, {"MVPRINT=", "MV=D:\\MV"}};
    std::vector<uint8_t> cells(50 * 160);
    // The byte values wrap at 256 and, 7 being odd, repeat only after 256 bytes. A row is 160
    // bytes, so neighbouring rows differ and shifted data would be noticed.
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<uint8_t>(i * 7);
    host::Frame frame;
    frame.rows = 50;
    frame.cursorRow = 22;
    frame.cursorColumn = 55;
    frame.cursorVisible = true;
    frame.cursorUnderline = true;
    frame.monochrome = true;
    frame.blink = false;
    outcome.last = Screen(50, cells, frame);
    outcome.snapshots["menu"] = Screen(50, cells, frame);
    // A second size in the same report: the number of rows has to travel with each screen.
    cells.assign(25 * 160, 0xB0);
    outcome.snapshots["opening"] = Screen(25, cells, host::Frame{});
    outcome.fileLookups = {{"menu", 7}, {"opening", 3}};
    // There is no entry for "opening", so the two maps need not have the same keys, and 300 does
    // not fit in one byte.
    outcome.directoryNamesRead = {{"menu", 300}};
    return outcome;
}

// Uses EXPECT throughout, so one run shows all the differences between two screens and not just
// the first.
void ExpectSameScreen(const Screen& a, const Screen& b) {
    EXPECT_EQ(a.Rows(), b.Rows());
    EXPECT_EQ(a.Cells(), b.Cells());
    EXPECT_EQ(a.CursorRow(), b.CursorRow());
    EXPECT_EQ(a.CursorColumn(), b.CursorColumn());
    EXPECT_EQ(a.CursorVisible(), b.CursorVisible());
    EXPECT_EQ(a.CursorUnderline(), b.CursorUnderline());
    EXPECT_EQ(a.Cursor().monochrome, b.Cursor().monochrome);
    EXPECT_EQ(a.Cursor().blink, b.Cursor().blink);
}

// `received` starts out as a default Outcome, so the values set by FullOutcome can only have come
// through the report.
TEST(OutcomeReport, ComesBackAsItWent) {
    const Outcome sent = FullOutcome();
    Outcome received;
    ASSERT_TRUE(DecodeOutcome(EncodeOutcome(sent), received));
    EXPECT_EQ(received.end, sent.end);
    EXPECT_EQ(received.exitCode, sent.exitCode);
    EXPECT_EQ(received.bells, sent.bells);
    EXPECT_EQ(received.exec.hostPath, sent.exec.hostPath);
    EXPECT_EQ(received.exec.arguments, sent.exec.arguments);
    EXPECT_EQ(received.exec.environment, sent.exec.environment);
    ExpectSameScreen(received.last, sent.last);
    // Checked before the look-ups by name below, and it also rules out an extra snapshot.
    ASSERT_EQ(received.snapshots.size(), 2u);
    ExpectSameScreen(received.At("menu"), sent.At("menu"));
    ExpectSameScreen(received.At("opening"), sent.At("opening"));
    EXPECT_EQ(received.fileLookups, sent.fileLookups);
    EXPECT_EQ(received.directoryNamesRead, sent.directoryNamesRead);
}

TEST(OutcomeReport, ATruncatedOrDamagedReportIsRefused) {
    const std::vector<uint8_t> whole = EncodeOutcome(FullOutcome());
    // Tries each shorter length, starting with the empty report, so a cut may fall inside a
    // number, a string or the cells of a screen.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        Outcome received;
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(length));
        ASSERT_FALSE(DecodeOutcome(cut, received)) << "cut to " << length << " bytes";
    }
    std::vector<uint8_t> longer = whole;
    // One byte too many is refused as well: decoding has to use up the report exactly.
    longer.push_back(0);
    Outcome received;
    EXPECT_FALSE(DecodeOutcome(longer, received));
    // The host path's length (after magic, end, exit code, signal, bells)
    // claims more than there is.
    std::vector<uint8_t> damaged = whole;
    // Offset 17 is where the fields before the path end, so it moves if one of them changes size.
    // The two FFh bytes claim at least 65,535 characters, while the three screens hold only 20,000
    // bytes of cells.
    damaged[17] = 0xFF;
    damaged[18] = 0xFF;
    EXPECT_FALSE(DecodeOutcome(damaged, received));
    std::vector<uint8_t> badEnd = whole;
    badEnd[4] = 0x40;  // no such End
    EXPECT_FALSE(DecodeOutcome(badEnd, received));
}

// Builds a screen as wide as the real one from short strings. The cells hold character and
// attribute in turn, so column c has its character at byte 2c of the row and its attribute at 2c +
// 1.
Screen TextScreen(const std::vector<std::string>& rows) {
    std::vector<uint8_t> cells(rows.size() * 160, 0);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < 80; ++column) {
            // Short rows are filled up with spaces, and anything after the 80th character is
            // dropped.
            cells[row * 160 + column * 2] = column < rows[row].size() ? static_cast<uint8_t>(rows[row][column]) : ' ';
            // Columns 1 to 10, counted from one, get 1Fh and the others 07h, which gives the
            // attribute tests an edge to look for.
            cells[row * 160 + column * 2 + 1] = column < 10 ? 0x1F : 0x07;
        }
    }
    host::Frame frame;
    // A frame counts the cursor from 0 and Screen from 1, so (1, 4) here is read back as row 2,
    // column 5.
    frame.cursorRow = 1;
    frame.cursorColumn = 4;
    frame.cursorVisible = true;
    return Screen(static_cast<uint16_t>(rows.size()), cells, frame);
}

TEST(Screen, ReadsTextAndAttributesByOneBasedPosition) {
    const Screen screen = TextScreen({"\xC9\xCD Title", "Do you want to continue ? (Y/N) "});
    EXPECT_EQ(screen.Text(1, 4, 5), "Title");
    EXPECT_EQ(screen.Row(2).size(), 80u);
    EXPECT_EQ(screen.Row(2).substr(0, 6), "Do you");
    // "Do you want to continue ? " takes 26 columns, so the bracket stands in column 27. A text
    // that is not found gives 0, which is no valid column.
    EXPECT_EQ(screen.Find(2, "(Y/N)"), 27);
    EXPECT_EQ(screen.Find(2, "Choose"), 0);
    EXPECT_EQ(screen.Character(1, 1), 0xC9);
    EXPECT_EQ(screen.Attribute(1, 10), 0x1F);
    EXPECT_EQ(screen.Attribute(1, 11), 0x07);
    EXPECT_TRUE(screen.AttributeRun(1, 1, 10, 0x1F));
    // The eleventh cell is 07h, so a single differing attribute is enough to fail the run.
    EXPECT_FALSE(screen.AttributeRun(1, 1, 11, 0x1F));
    EXPECT_EQ(screen.CursorRow(), 2);
    EXPECT_EQ(screen.CursorColumn(), 5);
}

TEST(Screen, PositionsOffTheScreenReadNothing) {
    const Screen screen = TextScreen({"abc", "def"});
    EXPECT_EQ(screen.Text(2, 79, 5), "  ");  // stops at the end of the row
    EXPECT_EQ(screen.Text(3, 1, 5), "");
    EXPECT_EQ(screen.Text(0, 1, 5), "");
    EXPECT_EQ(screen.Character(1, 81), 0);
    EXPECT_EQ(screen.Attribute(-1, 1), 0);
    // Columns 75 to 80 do hold 07h, but the run of ten goes on to column 84, and a run that leaves
    // the row does not count as a match.
    EXPECT_FALSE(screen.AttributeRun(2, 75, 10, 0x07));
    EXPECT_EQ(screen.Find(9, "a"), 0);
    // A default Screen has no rows at all, so even row 1 is off it.
    EXPECT_EQ(Screen().Row(1), "");
}

TEST(Screen, DumpNumbersTheRowsAndShowsThePcGlyphs) {
    const std::string dump = TextScreen({"\xC9\xCD\xBB \x01 ok", "line two"}).Dump();
    // The bytes C9h, CDh, BBh and 01h come out as the characters the PC displays for them, and row
    // numbers are padded to two places.
    EXPECT_NE(dump.find(" 1|\u2554\u2550\u2557 \u263A ok "), std::string::npos) << dump;
    EXPECT_NE(dump.find(" 2|line two "), std::string::npos) << dump;
    EXPECT_NE(dump.find("cursor 2,5"), std::string::npos) << dump;
}

TEST(TypedKeys, EachCharacterIsItsUsKey) {
    struct Case {
        char character;
        host::PcKey key;
        uint8_t modifiers;
    };
    const Case cases[] = {
        {'a', host::PcKey::A, 0},
        {'A', host::PcKey::A, host::ModShift},
        {'1', host::PcKey::Digit1, 0},
        {'!', host::PcKey::Digit1, host::ModShift},
        {'\\', host::PcKey::Backslash, 0},
        {'|', host::PcKey::Backslash, host::ModShift},
        {'"', host::PcKey::Quote, host::ModShift},
        {'~', host::PcKey::Backquote, host::ModShift},
        {' ', host::PcKey::Space, 0},
        {'\r', host::PcKey::Enter, 0},
        {'\x1b', host::PcKey::Esc, 0},
        {'\b', host::PcKey::Backspace, 0},
        {'\t', host::PcKey::Tab, 0},
        {'?', host::PcKey::Slash, host::ModShift},
    };
    for (const Case& c : cases) {
        // The result is optional; it is empty for a character that has no key.
        const auto typed = TypedKey(c.character);
        // Printed as a number because some of the cases, such as Esc and Backspace, would not be
        // readable in the message.
        ASSERT_TRUE(typed.has_value()) << int(c.character);
        EXPECT_EQ(typed->key, c.key) << c.character;
        EXPECT_EQ(typed->modifiers, c.modifiers) << c.character;
    }
}

TEST(TypedKeys, EveryPrintableCharacterHasAKeyOfItsOwn) {
    // A keystroke is the key together with its modifiers, so 1 and ! may share a key and still
    // count as two.
    std::set<std::pair<host::PcKey, uint8_t>> strokes;
    for (int character = 0x20; character <= 0x7E; ++character) {
        const auto typed = TypedKey(static_cast<char>(character));
        ASSERT_TRUE(typed.has_value()) << "no key for " << static_cast<char>(character);
        // insert reports false in `second` when the pair is already there, which would mean that
        // two characters are typed alike.
        EXPECT_TRUE(strokes.insert({typed->key, typed->modifiers}).second)
            << static_cast<char>(character) << " shares its keystroke with another character";
    }
    EXPECT_FALSE(TypedKey('\x01').has_value());
    EXPECT_FALSE(TypedKey('\x7f').has_value());
    // Where char is signed, 82h turns into a negative value, and that must be refused like any
    // other character without a key.
    EXPECT_FALSE(TypedKey(static_cast<char>(0x82)).has_value());
}

TEST(TempDirectory, HoldsFilesAndGoesWithThem) {
    // Declared outside the inner block, so the path is still known after the directory object has
    // been destroyed.
    std::string path;
    {
        TempDirectory directory;
        path = directory.Path();
        directory.Write("B.MVP", {1, 2, 3});
        // Write makes the folder "sub" on the way to the file.
        directory.Write("sub/A.TXT", {});
        EXPECT_EQ(directory.Read("B.MVP"), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_TRUE(directory.Exists("sub/A.TXT"));
        EXPECT_FALSE(directory.Exists("C.MVP"));
        // Names lists the top level in order: the folder appears as one entry, without the file
        // inside it.
        EXPECT_EQ(directory.Names(), (std::vector<std::string>{"B.MVP", "sub"}));
        EXPECT_EQ(directory.File("B.MVP"), path + "/B.MVP");
        ::chmod(directory.File("sub").c_str(), 0555);  // a read-only folder is removed too
    }
    struct stat info {};
    EXPECT_NE(::stat(path.c_str(), &info), 0);
}

TEST(FaultFileSystem, PathsUnderADirectoryAreMatchedByWholeComponents) {
    struct Case {
        const char* path;
        const char* directory;
        bool under;
    };
    // The paths are compared after tidying: a trailing slash, a double slash and "." change
    // nothing, and /a/b/../x becomes /a/x, outside /a/b. /a/bc merely begins with the same letters
    // as /a/b.
    const Case cases[] = {
        {"/a/b/c", "/a/b", true},     {"/a/b", "/a/b/", true},  {"/a/bc", "/a/b", false}, {"/a//b/./c", "/a/b", true},
        {"/a/b/../x", "/a/b", false}, {"/anything", "/", true}, {"/a", "/a/b", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PathIsUnder(c.path, c.directory), c.under) << c.path << " in " << c.directory;
}

class FaultFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // "prot" is also the beginning of "protected2", so matching by plain text prefix would
        // protect both directories.
        files_.Write("prot/OLD.MVP", {9, 9});
        files_.Write("protected2/FREE.MVP", {1});
    }
    // The order of the members matters: faulty_ is built from files_ and plain_, so both have to
    // be declared before it.
    TempDirectory files_;
    host::PosixFileSystem plain_;
    // The faults are plain paths set while the fixture is being built, before SetUp makes the
    // directories they name.
    FaultFileSystem faulty_{plain_, [this] {
                                FileFaults faults;
                                faults.writeProtected = {files_.File("prot")};
                                faults.reversedListing = {files_.File("protected2")};
                                return faults;
                            }()};
};

TEST_F(FaultFiles, AWriteProtectedDirectoryRefusesEveryChange) {
    const std::string old = files_.File("prot/OLD.MVP");
    EXPECT_EQ(faulty_.Create(files_.File("prot/NEW.MVP")), -EROFS);
    EXPECT_EQ(faulty_.Open(old, host::OpenMode::Write), -EROFS);
    EXPECT_EQ(faulty_.Open(old, host::OpenMode::ReadWrite), -EROFS);
    // A missing file is reported as missing and a directory as a directory; the protection answers
    // only where the open could otherwise have worked.
    EXPECT_EQ(faulty_.Open(files_.File("prot/NONE.MVP"), host::OpenMode::Write), -ENOENT);
    EXPECT_EQ(faulty_.Open(files_.File("prot"), host::OpenMode::Write), -EISDIR);
    EXPECT_EQ(faulty_.Rename(old, files_.File("protected2/OLD.MVP")), -EROFS);
    // A rename changes both directories, so it is refused when either the source or the target is
    // protected.
    EXPECT_EQ(faulty_.Rename(files_.File("protected2/FREE.MVP"), files_.File("prot/FREE.MVP")), -EROFS);
    EXPECT_EQ(faulty_.Remove(old), -EROFS);

    const int fd = faulty_.Open(old, host::OpenMode::Read);
    ASSERT_GE(fd, 0);
    uint8_t bytes[4] = {};
    // Four bytes are asked for and two come back, the whole length of the file.
    EXPECT_EQ(faulty_.Read(fd, bytes, sizeof bytes), 2);
    // An ordinary file system answers a write on a descriptor opened for reading with EBADF; EROFS
    // shows that the protection is checked first.
    EXPECT_EQ(faulty_.Write(fd, bytes, 1), -EROFS);
    EXPECT_EQ(faulty_.Truncate(fd, 0), -EROFS);
    EXPECT_EQ(faulty_.Close(fd), 0);
    // The file keeps its own permission, as on a read-only mount: it is the
    // write that meets the protection.
    host::FileStatus status;
    ASSERT_EQ(faulty_.Status(old, status), 0);
    EXPECT_FALSE(status.readOnly);
    EXPECT_EQ(files_.Read("prot/OLD.MVP"), (std::vector<uint8_t>{9, 9}));
    EXPECT_FALSE(files_.Exists("prot/NEW.MVP"));
}

TEST_F(FaultFiles, ANeighbourWithALongerNameIsNotProtected) {
    const int fd = faulty_.Create(files_.File("protected2/NEW.MVP"));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(faulty_.Write(fd, "abc", 3), 3);
    // Cuts "abc" to "ab", which is what the last check finds under the other name.
    EXPECT_EQ(faulty_.Truncate(fd, 2), 0);
    EXPECT_EQ(faulty_.Flush(fd), 0);
    EXPECT_EQ(faulty_.Close(fd), 0);
    // The target exists already and is replaced: its single byte 1 is gone afterwards.
    EXPECT_EQ(faulty_.Rename(files_.File("protected2/NEW.MVP"), files_.File("protected2/FREE.MVP")), 0);
    EXPECT_EQ(files_.Read("protected2/FREE.MVP"), (std::vector<uint8_t>{'a', 'b'}));
}

TEST(FaultFilesFailing, ADiskFailsItsTransfersUntilTheFaultsAreLifted) {
    TempDirectory files;
    files.Write("bad/OLD.MVP", {7, 7, 7});
    host::PosixFileSystem plain;
    FileFaults faults;
    faults.failing.push_back(files.File("bad"));
    // The directory "ro" does not exist yet. The fault goes by the path alone, so Create below
    // still gets EROFS rather than ENOENT.
    faults.writeProtected.push_back(files.File("ro"));
    FaultFileSystem faulty(plain, faults);

    // Names and opening work; the data does not.
    const int old = faulty.Open(files.File("bad/OLD.MVP"), host::OpenMode::ReadWrite);
    ASSERT_GE(old, 0);
    const int fresh = faulty.Create(files.File("bad/NEW.MVP"));
    ASSERT_GE(fresh, 0);
    uint8_t bytes[4] = {};
    // The failure comes from the path the descriptor was opened with, so the host has to remember
    // it for each open file.
    EXPECT_EQ(faulty.Read(old, bytes, sizeof bytes), -EIO);
    EXPECT_EQ(faulty.Write(fresh, "abc", 3), -EIO);
    EXPECT_EQ(faulty.Truncate(old, 1), -EIO);
    host::FileStatus status;
    EXPECT_EQ(faulty.Status(files.File("bad/OLD.MVP"), status), 0);
    EXPECT_EQ(faulty.Create(files.File("ro/NEW.MVP")), -EROFS);

    // Lifted: the files already open work too.
    faulty.LiftFaults();
    // All three bytes are still there and are read from the start, so the failed read did not move
    // the position and the failed truncate cut nothing.
    EXPECT_EQ(faulty.Read(old, bytes, sizeof bytes), 3);
    EXPECT_EQ(faulty.Write(fresh, "abc", 3), 3);
    EXPECT_EQ(faulty.Close(old), 0);
    EXPECT_EQ(faulty.Close(fresh), 0);
    EXPECT_EQ(files.Read("bad/NEW.MVP"), (std::vector<uint8_t>{'a', 'b', 'c'}));
    // With the faults lifted Create reaches the real disk, which needs the directory to exist.
    std::filesystem::create_directories(files.File("ro"));
    const int created = faulty.Create(files.File("ro/NEW.MVP"));
    EXPECT_GE(created, 0);
    if (created >= 0) faulty.Close(created);
}

TEST_F(FaultFiles, DirectoriesComeInNameOrderOrReversed) {
    for (const char* name : {"b.mvp", "A.MVP", "C.MVP"}) {
        files_.Write(std::string("prot/") + name, {});
        files_.Write(std::string("protected2/") + name, {});
    }
    // Opens a directory through faulty_ and collects its names until Next stops returning 1.
    const auto names = [this](const std::string& directory) {
        std::vector<std::string> found;
        std::unique_ptr<host::DirectoryStream> stream;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
        // return a list. The null check below takes its place.
        EXPECT_EQ(faulty_.OpenDirectory(files_.File(directory), stream), 0);
        if (stream == nullptr) return found;
        std::string name;
        while (stream->Next(name) == 1) found.push_back(name);
        // 0 marks the end of the listing, and asking once more after the end gives 0 again.
        EXPECT_EQ(stream->Next(name), 0);
        return found;
    };
    // Noted first, so that the check below counts just the two directories opened in between.
    const uint32_t lookups = faulty_.Lookups();
    // Names are ordered by byte value, so capitals come before small letters and b.mvp is last.
    // The reversed listing of protected2 therefore begins with it.
    EXPECT_EQ(names("prot"), (std::vector<std::string>{"A.MVP", "C.MVP", "OLD.MVP", "b.mvp"}));
    EXPECT_EQ(names("protected2"), (std::vector<std::string>{"b.mvp", "FREE.MVP", "C.MVP", "A.MVP"}));
    EXPECT_EQ(faulty_.Lookups(), lookups + 2) << "a directory opened is one look-up";
    // Four names from each directory; the entries "." and ".." are not counted.
    EXPECT_EQ(faulty_.DirectoryNamesRead(), 8u);
    std::unique_ptr<host::DirectoryStream> stream;
    EXPECT_EQ(faulty_.OpenDirectory(files_.File("missing"), stream), -ENOENT);
}

}  // namespace
}  // namespace mvtest
