// The " Message To You " box as the user meets it: what it shows, what
// closes it, and the screen and cursor it leaves behind.
#include <gtest/gtest.h>

#include "tests/scenarios/workflow_fixture.h"

namespace {

using namespace workflow;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;

constexpr const char* NotFound = "The directory you requested cannot be found";

// Create, name, save: the directory prompt with a directory that does not
// exist typed, not yet confirmed.
Scenario AtAMissingDirectory(const TempDirectory& home) {
    Scenario scenario = OnDriveD(home);
    CreateFromMenu(scenario);
    NameAndLeave(scenario, "epson");
    scenario.Keys("y").Keys("d:\\nothere");
    return scenario;
}

TEST(MessageBox, RowsTenToFifteenAndTheCursorComeBackExactly) {
    TempDirectory home;
    Scenario scenario = AtAMissingDirectory(home);
    scenario.Snapshot("before").Keys("\r").Snapshot("box").Keys("\x1b").Snapshot("after").Keys("\x1b");
    const Outcome outcome = scenario.Run();

    const Screen& before = outcome.At("before");
    const Screen& box = outcome.At("box");
    const Screen& after = outcome.At("after");
    ASSERT_TRUE(ShowsMessage(box, NotFound)) << box.Dump();
    EXPECT_FALSE(box.CursorVisible());
    for (int row = 10; row <= 15; ++row) {
        EXPECT_EQ(after.Row(row), before.Row(row)) << "row " << row << "\n" << after.Dump();
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(after.Attribute(row, column), before.Attribute(row, column)) << row << ", " << column;
        }
    }
    EXPECT_EQ(after.CursorRow(), before.CursorRow());
    EXPECT_EQ(after.CursorColumn(), before.CursorColumn());
    EXPECT_EQ(after.CursorVisible(), before.CursorVisible());
    EXPECT_EQ(after.CursorUnderline(), before.CursorUnderline());
}

TEST(MessageBox, OnlyAPlainEscClosesIt) {
    TempDirectory home;
    Scenario scenario = AtAMissingDirectory(home);
    scenario.Keys("\r");
    scenario.Key(host::PcKey::Esc, host::ModAlt).Snapshot("alt esc");
    scenario.Keys("\rx").Key(host::PcKey::F1).Key(host::PcKey::Left).Snapshot("other keys");
    scenario.Keys("\x1b").Snapshot("closed").Keys("\x1b");
    const Outcome outcome = scenario.Run();
    EXPECT_TRUE(ShowsMessage(outcome.At("alt esc"), NotFound)) << outcome.At("alt esc").Dump();
    EXPECT_TRUE(ShowsMessage(outcome.At("other keys"), NotFound)) << outcome.At("other keys").Dump();
    const Screen& closed = outcome.At("closed");
    EXPECT_FALSE(ShowsMessage(closed, NotFound)) << closed.Dump();
    // The keys went to the box, not to the prompt beneath it.
    EXPECT_EQ(FieldText(closed, 13, 11, 60), "d:\\nothere");
}

TEST(MessageBox, AShortMessageIsCentredWithTheOddBlankOnTheRight) {
    TempDirectory home;
    Scenario scenario = OnDriveD(home);
    scenario.Keys("y3x\r").Snapshot("box").Keys("\x1b\x1b");
    const Outcome outcome = scenario.Run();
    // 21 characters: 19 blanks on the left, 20 on the right, from column 11.
    const Screen& box = outcome.At("box");
    EXPECT_EQ(box.Text(12, 11, 60), std::string(19, ' ') + "No number was entered" + std::string(20, ' '))
        << box.Dump();
    EXPECT_EQ(box.Character(12, 10), 0xBA);
    EXPECT_EQ(box.Character(12, 71), 0xBA);
}

}  // namespace
