// Modify: a description loaded from its file, changed and saved again.
#include <gtest/gtest.h>

#include "tests/scenarios/workflow_fixture.h"

namespace {

using namespace workflow;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::TempDirectory;

TEST(WorkflowModify, ALoadedDescriptionSavedAgainIsTheSameRecord) {
    TempDirectory home;
    const std::vector<uint8_t> image = DescriptionImage("Epson FX-80");
    home.Write("EPSON.MVP", image);
    Scenario scenario = OnDriveD(home);
    // Modify, the home offered, EPSON chosen; the label accepted unchanged.
    scenario.Keys("y2\r\r").Key(host::PcKey::Down).Keys("\r\r\x1b");
    // Saved where it came from, which is offered as the bare drive.
    scenario.Keys("y").Snapshot("offered").Keys("\r").Snapshot("after");
    const Outcome outcome = scenario.Run();

    EXPECT_EQ(FieldText(outcome.At("offered"), 13, 11, 60), "D:") << outcome.At("offered").Dump();
    EXPECT_TRUE(ShowsMenu(outcome.At("after"))) << outcome.At("after").Dump();
    EXPECT_EQ(home.Read("EPSON.MVP"), image);
    EXPECT_EQ(home.Names(), std::vector<std::string>{"EPSON.MVP"});
}

TEST(WorkflowModify, SavingAgainReplacesTheFileWithoutAsking) {
    TempDirectory home;
    Scenario scenario = OnDriveD(home);
    CreateFromMenu(scenario);
    NameAndLeave(scenario, "epson");
    scenario.Keys("y\r");
    // Modify it: the IBM-graphics answer turned to No, saved over the first.
    scenario.Keys("2\r\r").Key(host::PcKey::Down).Key(host::PcKey::Down).Keys("\r\x1b").Keys("y\r").Snapshot("after");
    const Outcome outcome = scenario.Run();

    EXPECT_TRUE(ShowsMenu(outcome.At("after"))) << outcome.At("after").Dump();
    EXPECT_EQ(home.Read("EPSON.MVP"), WithoutGraphics(ResetImage()));
    EXPECT_EQ(home.Names(), std::vector<std::string>{"EPSON.MVP"});
}

TEST(WorkflowModify, EscAtTheDirectoryPromptGoesBackToTheMenu) {
    TempDirectory home;
    Scenario scenario = OnDriveD(home);
    scenario.Keys("y2\x1b").Snapshot("after");
    const Outcome outcome = scenario.Run();
    EXPECT_TRUE(ShowsMenu(outcome.At("after"))) << outcome.At("after").Dump();
}

}  // namespace
