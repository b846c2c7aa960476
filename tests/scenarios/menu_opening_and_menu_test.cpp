// The opening screen with its yes/no question, and the main menu: what they
// show where, and what each key does.
#include <gtest/gtest.h>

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

// Stand-alone, with drive C: a fresh directory of its own.
Scenario OnItsOwn(const mvtest::TempDirectory& drive) {
    Scenario scenario;
    // The root is made current on C:, so a file written straight into the temporary directory is
    // in the directory the program starts in, as the MV.SYS of the entry mode test is.
    scenario.Drive('C', drive.Path()).CurrentDirectory('C', "\\");
    return scenario;
}

// The row of menu item `item` and its text.
int ItemRow(int item) { return 8 + item; }

// Checks all four items and not just the highlighted one, so a highlight left behind on the old
// row fails as surely as one missing from the new row. The attribute must cover the 19 cells from
// column 5.
void ExpectHighlight(const Screen& screen, int highlighted) {
    for (int item = 1; item <= 4; ++item) {
        // The text is read only to name the row in a failure; what is tested is the attribute.
        const std::string text = screen.Text(ItemRow(item), 5, 19);
        const uint8_t expected = item == highlighted ? WindowTitle : WindowText;
        EXPECT_TRUE(screen.AttributeRun(ItemRow(item), 5, 19, expected))
            << "item " << item << " (\"" << text << "\") with " << highlighted << " highlighted";
    }
}

TEST(OpeningScreen, ShowsItsTextsAndTheCursorAfterTheQuestion) {
    mvtest::TempDirectory drive;
    // No key comes before the snapshot, so this is the screen as it waits for its first answer.
    const Outcome outcome = OnItsOwn(drive).Snapshot("opening").Run();
    const Screen& screen = outcome.At("opening");

    EXPECT_TRUE(FrameAt(screen, 1, 1, 4, 80, WindowFrame));
    // 35 characters centred in 78 from column 2: 21 blanks before.
    EXPECT_TRUE(TextAt(screen, 2, 2, std::string(21, ' ') + ProductTitle + std::string(22, ' '), WindowTitle));
    EXPECT_TRUE(BlankRows(screen, 5, 7, GreyOnBlack));
    EXPECT_TRUE(FrameAt(screen, 8, 2, 12, 78, WindowFrame));
    EXPECT_TRUE(TextAt(screen, 9, 14, "The Miravo Printer Description Facility is used to : ", WindowText));
    EXPECT_TRUE(TextAt(screen, 10, 5, MenuItem1, WindowText));
    EXPECT_TRUE(TextAt(screen, 11, 5, MenuItem2, WindowText));
    EXPECT_TRUE(BlankRows(screen, 13, 21, GreyOnBlack));
    EXPECT_TRUE(FrameAt(screen, 22, 6, 25, 76, WindowFrame));
    EXPECT_TRUE(TextAt(screen, 23, 24, facts::OpeningQuestion + " ", WindowText));
    // The line under the question stays empty: columns 7 to 75 are the 69 cells between the
    // frame's sides in columns 6 and 76.
    EXPECT_TRUE(TextAt(screen, 24, 7, std::string(69, ' '), WindowFrame));

    EXPECT_TRUE(screen.CursorVisible());
    EXPECT_FALSE(screen.CursorUnderline()) << "the half cursor";
    EXPECT_EQ(screen.CursorRow(), 23);
    EXPECT_EQ(screen.CursorColumn(), 56);
}

TEST(OpeningScreen, OtherKeysThanYesAndNoChangeNothing) {
    mvtest::TempDirectory drive;
    Scenario scenario = OnItsOwn(drive);
    // Enter and Esc are no answer here, though both act in the menu, and Y with Ctrl held must not
    // pass for a plain Y.
    scenario.Snapshot("before").Keys("x\r\x1b").Key(PcKey::F1).Key(PcKey::Up).Key(PcKey::Y, host::ModCtrl);
    // 1 and 4 choose items in the menu; before it is open they must do nothing.
    scenario.Keys("1 4").Snapshot("after");
    const Outcome outcome = scenario.Run();
    const Screen& before = outcome.At("before");
    const Screen& after = outcome.At("after");
    EXPECT_EQ(before.Cells(), after.Cells()) << after.Dump();
    EXPECT_EQ(after.CursorRow(), 23);
    EXPECT_EQ(after.CursorColumn(), 56);
    EXPECT_TRUE(after.CursorVisible());
    // An equal screen alone would not show that the program still runs. The script running out of
    // keys, rather than the program exiting, does.
    EXPECT_EQ(outcome.end, Outcome::End::ScriptEnded) << "still waiting for Y or N";
}

TEST(OpeningScreen, NoEndsTheRunWithTheScreenClearedAndTheCursorBack) {
    for (const char* answer : {"n", "N"}) {
        SCOPED_TRACE(answer);
        mvtest::TempDirectory drive;
        const Outcome outcome = OnItsOwn(drive).Keys(answer).Run();
        // The checks below hold only for a finished run, so a run that did not exit stops the test
        // here.
        ASSERT_EQ(outcome.end, Outcome::End::Exited);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_TRUE(BlankRows(outcome.last, 1, 25, GreyOnBlack));
        // The VGA's text-mode cursor, as found at the start: lines 6-7.
        EXPECT_TRUE(outcome.last.CursorVisible());
        // The question is asked with the half cursor, for which this is false, so the program has
        // to put the shape back and not merely show the cursor again.
        EXPECT_TRUE(outcome.last.CursorUnderline());
        EXPECT_TRUE(outcome.exec.hostPath.empty()) << "nothing is started";
    }
}

TEST(OpeningScreen, YesOpensTheMenu) {
    for (const char* answer : {"y", "Y"}) {
        SCOPED_TRACE(answer);
        mvtest::TempDirectory drive;
        const Outcome outcome = OnItsOwn(drive).Keys(answer).Snapshot("menu").Run();
        // The opening screen also has a frame in rows 22 to 25; the title in its top edge is what
        // marks the menu.
        EXPECT_TRUE(TextAt(outcome.At("menu"), 22, 37, " Choose ", WindowTitle));
    }
}

TEST(MainMenu, ShowsItsItemsWithTheFirstHighlighted) {
    mvtest::TempDirectory drive;
    const Outcome outcome = OnItsOwn(drive).Keys("y").Snapshot("menu").Run();
    const Screen& screen = outcome.At("menu");

    EXPECT_TRUE(FrameAt(screen, 1, 1, 4, 80, WindowFrame));
    EXPECT_TRUE(TextAt(screen, 2, 2, std::string(21, ' ') + ProductTitle + std::string(22, ' '), WindowTitle));
    EXPECT_TRUE(BlankRows(screen, 5, 7, GreyOnBlack));
    // One row taller than the opening screen's frame: rows 9 to 12 hold the four items, and the
    // blank rows below therefore start at 14 and not at 13.
    EXPECT_TRUE(FrameAt(screen, 8, 2, 13, 78, WindowFrame));
    EXPECT_TRUE(TextAt(screen, 9, 5, MenuItem1, WindowTitle));
    EXPECT_TRUE(TextAt(screen, 10, 5, MenuItem2, WindowText));
    // Only the fixed start of line three is compared here, as the rest depends on the entry mode,
    // which LineThreeNamesTheEntryMode covers.
    EXPECT_TRUE(TextAt(screen, 11, 5, MenuItem3Prefix, WindowText));
    EXPECT_TRUE(TextAt(screen, 12, 5, MenuItem4, WindowText));
    EXPECT_TRUE(BlankRows(screen, 14, 21, GreyOnBlack));
    EXPECT_TRUE(TitledFrameAt(screen, 22, 6, 25, 76, WindowFrame, 37, " Choose ", WindowTitle));
    EXPECT_TRUE(TextAt(screen, 23, 15, "Use the \x19 and \x18 arrow keys to highlight your choice.", WindowText));
    EXPECT_TRUE(TextAt(screen, 24, 26, "Press Enter to select your choice.", WindowText));
    // The cursor shown at the question must be hidden again once the menu is up.
    EXPECT_FALSE(screen.CursorVisible());
}

TEST(MainMenu, ArrowKeysMoveTheHighlightAndWrap) {
    struct Case {
        const char* name;
        std::vector<PcKey> keys;
        int highlighted;
    };
    // Each case is a run of its own and starts on item 1. Four Downs therefore go 2, 3, 4 and back
    // to 1, while two Ups go 4, then 3.
    const Case cases[] = {
        {"Up on item 1 goes to item 4", {PcKey::Up}, 4},
        {"Up twice", {PcKey::Up, PcKey::Up}, 3},
        {"Down", {PcKey::Down}, 2},
        {"Down on item 4 goes to item 1", {PcKey::Down, PcKey::Down, PcKey::Down, PcKey::Down}, 1},
        {"the keypad's arrows too", {PcKey::KpDown, PcKey::KpDown}, 3},
        {"Up then Down", {PcKey::Up, PcKey::Down}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mvtest::TempDirectory drive;
        Scenario scenario = OnItsOwn(drive);
        scenario.Keys("y").Snapshot("menu");
        for (const PcKey key : c.keys) scenario.Key(key);
        scenario.Snapshot("moved");
        const Outcome outcome = scenario.Run();
        const Screen& menu = outcome.At("menu");
        const Screen& moved = outcome.At("moved");
        ExpectHighlight(moved, c.highlighted);
        // Only the item lines change.
        for (int row = 1; row <= 25; ++row) {
            if (row >= ItemRow(1) && row <= ItemRow(4)) continue;
            EXPECT_EQ(moved.Row(row), menu.Row(row)) << "row " << row;
        }
        // The item rows must keep their characters too: moving the highlight changes attributes
        // only, and those ExpectHighlight has checked above.
        for (int item = 1; item <= 4; ++item) EXPECT_EQ(moved.Row(ItemRow(item)), menu.Row(ItemRow(item)));
    }
}

TEST(MainMenu, TheSameKeysUnderTheStandardKeyboardBios) {
    mvtest::TempDirectory drive;
    Scenario scenario = OnItsOwn(drive);
    scenario.Keyboard(pc::KeyboardBiosKind::Standard);
    // The highlight carries over between the snapshots: the grey Up wraps from item 1 to 4, then
    // the keypad's Up goes on to 3.
    scenario.Keys("y").Key(PcKey::Up).Snapshot("grey Up").Key(PcKey::KpUp).Snapshot("keypad Up");
    // F11 and Ctrl-B must leave the screen as the keypad's Up left it. The Esc after them shows
    // that the program still takes keys, since it ends the run.
    scenario.Key(PcKey::F11).Key(PcKey::B, host::ModCtrl).Snapshot("unused").Keys("\x1b");
    const Outcome outcome = scenario.Run();
    ExpectHighlight(outcome.At("grey Up"), 4);
    ExpectHighlight(outcome.At("keypad Up"), 3);
    EXPECT_EQ(outcome.At("unused").Cells(), outcome.At("keypad Up").Cells());
    ASSERT_EQ(outcome.end, Outcome::End::Exited);
    EXPECT_EQ(outcome.exitCode, 0);
}

TEST(MainMenu, KeysWithoutUseChangeNothing) {
    mvtest::TempDirectory drive;
    Scenario scenario = OnItsOwn(drive);
    // The highlight is moved to item 2 first, so a key that wrongly sent it back to item 1 would
    // show.
    scenario.Keys("y").Key(PcKey::Down).Snapshot("menu");
    scenario.Key(PcKey::Left).Key(PcKey::Right).Key(PcKey::GreyPgUp).Key(PcKey::F1).Key(PcKey::F12);
    // Alt-Esc must not end the run as Esc does, and the digits 5 and 0 lie just outside the
    // choices 1 to 4.
    scenario.Key(PcKey::Esc, host::ModAlt).Key(PcKey::B, host::ModCtrl).Keys("a5 0\t\b");
    scenario.Snapshot("after");
    const Outcome outcome = scenario.Run();
    EXPECT_EQ(outcome.At("after").Cells(), outcome.At("menu").Cells()) << outcome.At("after").Dump();
    ExpectHighlight(outcome.At("after"), 2);
    EXPECT_EQ(outcome.end, Outcome::End::ScriptEnded);
}

TEST(MainMenu, ReturnChoicesEndTheRun) {
    struct Case {
        const char* name;
        std::vector<PcKey> keys;
    };
    // Item 4 is reached both ways round, by one Up that wraps from item 1 and by three Downs
    // through 2 and 3, so Enter is tried after either path.
    const Case cases[] = {
        {"Esc", {PcKey::Esc}},
        {"4", {PcKey::Digit4}},
        {"Enter on item 4 reached by Up", {PcKey::Up, PcKey::Enter}},
        {"Enter on item 4 reached by Down", {PcKey::Down, PcKey::Down, PcKey::Down, PcKey::Enter}},
        {"Enter on the keypad", {PcKey::Up, PcKey::KpEnter}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mvtest::TempDirectory drive;
        Scenario scenario = OnItsOwn(drive);
        scenario.Keys("y");
        for (const PcKey key : c.keys) scenario.Key(key);
        const Outcome outcome = scenario.Run();
        ASSERT_EQ(outcome.end, Outcome::End::Exited) << outcome.last.Dump();
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_TRUE(BlankRows(outcome.last, 1, 25, GreyOnBlack));
    }
}

TEST(MainMenu, EnterTakesTheHighlightedItem) {
    mvtest::TempDirectory drive;
    // Item 1 highlighted: Enter starts Create, whose editor replaces the menu.
    const Outcome outcome = OnItsOwn(drive).Keys("y\r").Snapshot("after").Run();
    // Find is expected to give 0, its answer when the row does not hold the text: the menu's title
    // is gone.
    EXPECT_EQ(outcome.At("after").Find(22, " Choose "), 0) << outcome.At("after").Dump();
    EXPECT_EQ(outcome.end, Outcome::End::ScriptEnded);
}

TEST(MainMenu, DigitChoosesAtOnceAndIsHighlightedOnTheNextVisit) {
    mvtest::TempDirectory drive;
    Scenario scenario = OnItsOwn(drive);
    // "2" with item 4 highlighted: the modify workflow asks for its
    // directory; Esc there goes back to the menu.
    scenario.Keys("y").Key(PcKey::Up).Keys("2").Snapshot("modify").Keys("\x1b").Snapshot("back");
    const Outcome outcome = scenario.Run();
    EXPECT_EQ(outcome.At("modify").Find(22, " Choose "), 0) << outcome.At("modify").Dump();
    const Screen& back = outcome.At("back");
    EXPECT_TRUE(TextAt(back, 22, 37, " Choose ", WindowTitle)) << back.Dump();
    ExpectHighlight(back, 2);
}

TEST(MainMenu, LineThreeNamesTheEntryMode) {
    struct Case {
        uint16_t mode;
        const char* name;
    };
    // 1 and 2 have names of their own; 3 is ASCII, and so is a word outside 1 to 3, as 0 and 7
    // show.
    const Case cases[] = {{1, "Hexadecimal"}, {2, "Decimal"}, {3, "ASCII"}, {7, "ASCII"}, {0, "ASCII"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        mvtest::TempDirectory drive;
        // The file has to be in place before the run starts, because the menu is looked at after a
        // single key.
        drive.Write("MV.SYS", ChoicesWithWord(CurrentEntryModeOffset, c.mode));
        const Outcome outcome = OnItsOwn(drive).Keys("y").Snapshot("menu").Run();
        const std::string line = MenuItem3Prefix + c.name;
        // The blank after the name makes sure that the name ends there, with no further letters
        // behind it.
        EXPECT_TRUE(TextAt(outcome.At("menu"), 11, 5, line + " ", WindowText));
    }
}

}  // namespace
