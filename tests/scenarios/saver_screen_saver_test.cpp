// The screen saver: when it starts, where its box goes, and how a key ends
// it with the screen as it was.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "pc/bios/clock_services.h"
#include "pc/cpu/memory_services.h"
#include "tests/scenarios/menu_screen_checks.h"
#include "tests/support/scenario.h"

namespace {

using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using namespace menucheck;

const std::string SaverTitle = " Screen Saver Active ";
const std::string SaverPrompt = "Press any key to continue";

struct BoxPlace {
    int top = 0;
    int left = 0;
    bool operator<(const BoxPlace& other) const { return std::pair(top, left) < std::pair(other.top, other.left); }
};

// Finds the saver's box and checks that it, and nothing else, is on the
// screen, inside the screen's rows and columns.
BoxPlace ExpectSaverBox(const Screen& screen) {
    BoxPlace place;
    int found = 0;
    for (int row = 1; row <= screen.Rows(); ++row) {
        const int column = screen.Find(row, SaverTitle);
        if (column != 0) {
            ++found;
            place = {row, column - 5};
        }
    }
    EXPECT_EQ(found, 1) << screen.Dump();
    if (found != 1) return place;
    const int top = place.top;
    const int left = place.left;
    const int right = left + 30;
    EXPECT_GE(left, 1);
    EXPECT_LE(right, 80);
    EXPECT_GE(top, 1);
    EXPECT_LE(top + 2, screen.Rows());

    EXPECT_TRUE(TextAt(screen, top, left, "\xC9\xCD\xCD\xCD\xCD", GreyOnBlack));
    EXPECT_TRUE(TextAt(screen, top, left + 5, SaverTitle, 0x8F)) << "blinking bright white";
    EXPECT_TRUE(TextAt(screen, top, left + 26, "\xCD\xCD\xCD\xCD\xBB", GreyOnBlack));
    EXPECT_TRUE(TextAt(screen, top + 1, left, "\xBA  ", GreyOnBlack));
    EXPECT_TRUE(TextAt(screen, top + 1, left + 3, SaverPrompt, 0x0F));
    EXPECT_TRUE(TextAt(screen, top + 1, left + 28, "  \xBA", GreyOnBlack));
    EXPECT_TRUE(TextAt(screen, top + 2, left, "\xC8" + std::string(29, '\xCD') + "\xBC", GreyOnBlack));
    // Everything else is blank grey on black.
    for (int row = 1; row <= screen.Rows(); ++row) {
        for (int column = 1; column <= 80; ++column) {
            if (row >= top && row <= top + 2 && column >= left && column <= right) continue;
            if (screen.Character(row, column) != ' ' || screen.Attribute(row, column) != GreyOnBlack) {
                ADD_FAILURE() << "cell " << row << "," << column << " is not blank\n" << screen.Dump();
                return place;
            }
        }
    }
    EXPECT_FALSE(screen.CursorVisible());
    return place;
}

bool SaverShown(const Screen& screen) {
    for (int row = 1; row <= screen.Rows(); ++row) {
        if (screen.Find(row, SaverTitle) != 0) return true;
    }
    return false;
}

Scenario OnItsOwn(const mvtest::TempDirectory& drive) {
    Scenario scenario;
    scenario.Drive('C', drive.Path());
    return scenario;
}

TEST(ScreenSaver, StartsAfterTheDelayWithoutAKey) {
    struct Case {
        uint16_t delay;
        uint32_t ticks;  // SaverDelay x 1024
    };
    for (const Case c : {Case{5, 5120}, Case{1, 1024}}) {
        SCOPED_TRACE(c.delay);
        mvtest::TempDirectory drive;
        drive.Write("MV.SYS", ChoicesWithWord(SaverDelayOffset, c.delay));
        Scenario scenario = OnItsOwn(drive);
        scenario.Keys("y").Snapshot("menu").Ticks(c.ticks - 1).Snapshot("not yet");
        scenario.Ticks(1).Snapshot("saver");
        const Outcome outcome = scenario.Run();
        EXPECT_EQ(outcome.At("not yet").Cells(), outcome.At("menu").Cells());
        ExpectSaverBox(outcome.At("saver"));
    }
}

TEST(ScreenSaver, KeysRestartThePeriod) {
    mvtest::TempDirectory drive;
    drive.Write("MV.SYS", ChoicesWithWord(SaverDelayOffset, 1));
    Scenario scenario = OnItsOwn(drive);
    scenario.Keys("y").Ticks(1000).Key(PcKey::Down).Ticks(1000).Snapshot("after the key");
    scenario.Ticks(24).Snapshot("saver");
    const Outcome outcome = scenario.Run();
    EXPECT_FALSE(SaverShown(outcome.At("after the key")));
    ExpectSaverBox(outcome.At("saver"));
}

TEST(ScreenSaver, DelayZeroNeverStartsIt) {
    mvtest::TempDirectory drive;
    drive.Write("MV.SYS", ChoicesWithWord(SaverDelayOffset, 0));
    const Outcome outcome = OnItsOwn(drive).Keys("y").Snapshot("menu").Ticks(70000).Snapshot("later").Run();
    EXPECT_EQ(outcome.At("later").Cells(), outcome.At("menu").Cells());
}

TEST(ScreenSaver, TheBoxStaysOnTheScreenInEveryRowCount) {
    struct Case {
        pc::AdapterKind adapter;
        uint16_t rows;
    };
    const Case cases[] = {{pc::AdapterKind::Vga, 25}, {pc::AdapterKind::Ega, 43}, {pc::AdapterKind::Vga, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        mvtest::TempDirectory drive;
        drive.Write("MV.SYS", ChoicesWithWord(SaverDelayOffset, 1));
        Scenario scenario = OnItsOwn(drive);
        scenario.Adapter(c.adapter, c.rows).Keys("y").Ticks(1024);
        constexpr int Snapshots = 12;
        for (int i = 0; i < Snapshots; ++i) scenario.Ticks(200).Snapshot("saver " + std::to_string(i));
        const Outcome outcome = scenario.Run();
        std::set<BoxPlace> places;
        for (int i = 0; i < Snapshots; ++i) {
            const Screen& screen = outcome.At("saver " + std::to_string(i));
            EXPECT_EQ(screen.Rows(), c.rows);
            places.insert(ExpectSaverBox(screen));
        }
        EXPECT_GT(places.size(), 1u) << "the box moves";
    }
}

TEST(ScreenSaver, TheBoxMovesAboutOnceASecond) {
    // The 10,001 empty polls between two places took about a second on the
    // PCs of the time; the machine sleeps a second at a time, so each
    // second's screen shows the box at a new place.
    mvtest::TempDirectory drive;
    drive.Write("MV.SYS", ChoicesWithWord(SaverDelayOffset, 1));
    Scenario scenario = OnItsOwn(drive);
    scenario.Keys("y").Ticks(1024);
    constexpr int Seconds = 10;
    constexpr uint32_t TicksPerSecond = 18;
    for (int i = 0; i <= Seconds; ++i) scenario.Ticks(TicksPerSecond).Snapshot("second " + std::to_string(i));
    const Outcome outcome = scenario.Run();
    std::set<BoxPlace> places;
    for (int i = 0; i <= Seconds; ++i) {
        SCOPED_TRACE(i);
        const BoxPlace place = ExpectSaverBox(outcome.At("second " + std::to_string(i)));
        EXPECT_EQ(places.count(place), 0u) << "the box has not moved for a second";
        places.insert(place);
    }
}

TEST(ScreenSaver, TheEndingKeyIsSwallowedAndTheScreenComesBack) {
    mvtest::TempDirectory drive;
    drive.Write("MV.SYS", ChoicesWithWord(SaverDelayOffset, 1));
    Scenario scenario = OnItsOwn(drive);
    // On the opening question: "n" would end the run, were it not swallowed.
    scenario.Snapshot("opening").Ticks(1100).Snapshot("saver").Keys("n").Snapshot("back");
    const Outcome outcome = scenario.Run();
    ExpectSaverBox(outcome.At("saver"));
    const Screen& opening = outcome.At("opening");
    const Screen& back = outcome.At("back");
    EXPECT_EQ(back.Cells(), opening.Cells()) << back.Dump();
    EXPECT_TRUE(back.CursorVisible()) << "the cursor shape comes back";
    EXPECT_EQ(back.CursorRow(), 23);
    EXPECT_EQ(back.CursorColumn(), 56);
    EXPECT_EQ(outcome.end, Outcome::End::ScriptEnded) << "the key did not answer the question";
}

TEST(ScreenSaver, AnExtendedKeyEndsItToo) {
    mvtest::TempDirectory drive;
    drive.Write("MV.SYS", ChoicesWithWord(SaverDelayOffset, 1));
    Scenario scenario = OnItsOwn(drive);
    scenario.Keys("y").Snapshot("menu").Ticks(1100).Key(PcKey::Down).Snapshot("back");
    const Outcome outcome = scenario.Run();
    EXPECT_EQ(outcome.At("back").Cells(), outcome.At("menu").Cells()) << "Down did not move the highlight";
}

// Sets the BIOS tick count in the BIOS data area, as a program setting the
// time of day (interrupt 1Ah service 01h) would.
void SetTickCount(uint32_t ticks) {
    pc::PokeWord({pc::kBiosDataSegment, pc::kBdaTimerTicks}, static_cast<uint16_t>(ticks & 0xFFFF));
    pc::PokeWord({pc::kBiosDataSegment, static_cast<uint16_t>(pc::kBdaTimerTicks + 2)},
                 static_cast<uint16_t>(ticks >> 16));
}

TEST(ScreenSaver, AfterMidnightTheDeadlineCountsFromMidnight) {
    mvtest::TempDirectory drive;
    drive.Write("MV.SYS", ChoicesWithWord(SaverDelayOffset, 1));
    Scenario scenario = OnItsOwn(drive);
    // The saver is on; the clock is set to 100 ticks before midnight; a key
    // ends the saver there, so that its deadline, 1024 ticks on, lies
    // beyond the end of the day.
    scenario.Keys("y").Snapshot("menu").Ticks(1024).Snapshot("saver");
    scenario.Do([] { SetTickCount(pc::kTicksPerDay - 100); }).Key(PcKey::Down).Snapshot("before midnight");
    // 100 ticks reach midnight; the count then starts again from 0.
    scenario.Ticks(100 + 1023).Snapshot("tick 1023").Ticks(1).Snapshot("tick 1024");
    const Outcome outcome = scenario.Run();
    ExpectSaverBox(outcome.At("saver"));
    EXPECT_EQ(outcome.At("before midnight").Cells(), outcome.At("menu").Cells());
    EXPECT_EQ(outcome.At("tick 1023").Cells(), outcome.At("menu").Cells());
    ExpectSaverBox(outcome.At("tick 1024"));
}

}  // namespace
