// Help makes no sound: the facility runs with its sound effects off, so the
// tones of the keys help refuses (in the text, in the topic list, at the
// Can't Find notice) and the notice's error beep never reach the speaker,
// whatever MV.SYS chose.
#include <gtest/gtest.h>

#include "tests/scenarios/help_fixture.h"

namespace {

using namespace helpcheck;
using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::TempDirectory;

TEST(HelpTones, EveryRefusedKeyIsSilentAsTheWholeRunIs) {
    TempDirectory home;
    // No help file at first: the notice refuses a letter, and Enter with the
    // file still missing beeps; Esc gives up, leaving HelpContext 0.
    Scenario scenario = workflow::OnDriveD(home);
    scenario.Keys("y");
    HelpKey(scenario);
    scenario.Keys("x\r").Snapshot("notice").Keys("\x1b");
    scenario.Do([&home] { home.Write("MV.HLP", HelpFile({{MenuHelp, Lines("line", 11)}})); });
    // The topic list: PgUp and Home on the first page, a letter, Left; PgDn,
    // then PgDn and End on the second page.
    HelpKey(scenario);
    scenario.Key(PcKey::GreyPgUp).Key(PcKey::GreyHome).Keys("x").Key(PcKey::Left);
    scenario.Key(PcKey::GreyPgDn).Key(PcKey::GreyPgDn).Key(PcKey::GreyEnd).Snapshot("list").Keys("\x1b\x1b");
    const Outcome asked = scenario.Run();
    ASSERT_TRUE(ShowsHelp(asked.At("list"))) << asked.At("list").Dump();
    EXPECT_EQ(asked.speaker.at("notice").tones, 0u);
    EXPECT_EQ(asked.speaker.at("list").tones, 0u);

    // A text of 11 lines: no paging key moves it, and no other key.
    TempDirectory textHome;
    Scenario text = WithHelpFile(textHome, HelpFile({{MenuHelp, Lines("line", 11)}}));
    text.Keys("y");
    HelpKey(text);
    for (PcKey key : {PcKey::GreyPgUp, PcKey::GreyPgDn, PcKey::GreyHome, PcKey::GreyEnd, PcKey::Down, PcKey::F1}) {
        text.Key(key);
    }
    text.Keys("x\r").Snapshot("text").Keys("\x1b\x1b");
    const Outcome outcome = text.Run();
    ASSERT_TRUE(ShowsHelp(outcome.At("text"))) << outcome.At("text").Dump();
    EXPECT_EQ(TextRows(outcome.At("text")), Page(Lines("line", 11), 1));
    EXPECT_EQ(outcome.speaker.at("text").tones, 0u);
}

}  // namespace
