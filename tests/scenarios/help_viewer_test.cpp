// The help viewer as the user meets it: the window over the menu and put
// back exactly, paging and its markers, the topic list, unknown numbers, a
// missing help file, the word processor's file after help, and files of any
// content.
#include <gtest/gtest.h>

#include "tests/scenarios/help_fixture.h"

namespace {

using namespace helpcheck;
using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;

// The menu is captured before help opens and again after one Esc, so the two screens can be
// compared whole. The file also holds a text for 801, placed ahead of the menu's, so a viewer that
// took the first entry instead of looking for the number asked would show "opening" and fail.
TEST(HelpViewer, TheMenusHelpOverTheMenuAndTheMenuBackExactly) {
    TempDirectory home;
    const std::vector<std::string> lines = {"The main menu.", "Choose with the arrows."};
    Scenario scenario = WithHelpFile(home, HelpFile({{801, {"opening"}}, {MenuHelp, lines}}));
    scenario.Keys("y").Snapshot("menu");
    HelpKey(scenario);
    scenario.Snapshot("help").Keys("\x1b").Snapshot("after").Keys("\x1b");
    const Outcome outcome = scenario.Run();

    const Screen& help = outcome.At("help");
    ASSERT_TRUE(ShowsHelp(help)) << help.Dump();
    EXPECT_EQ(TextRows(help), Page(lines, 1));
    // Row 21 is the divider between text and legend. Its 43 cells from column 20 are one junction
    // character, 41 cells of separator and another junction at column 62, so both ends must join
    // the frame.
    EXPECT_EQ(help.Text(21, 20, 43), "\xCC" + Separator(NoMore) + "\xB9");
    EXPECT_EQ(help.Text(22, 21, 41), "  Use PgUp, PgDn, Home, or End to move   ");
    EXPECT_EQ(help.Text(23, 21, 41), "         Esc to return to Miravo         ");
    EXPECT_FALSE(help.CursorVisible());
    // The band around the frame is blank, and rows 1 to 5 are the menu's.
    EXPECT_EQ(help.Text(15, 19, 1), " ");
    EXPECT_EQ(help.Text(15, 63, 1), " ");
    const Screen& menu = outcome.At("menu");
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(help.Row(row), menu.Row(row));
    // The closing Esc did not also act on the menu (Esc there leaves).
    EXPECT_TRUE(SameScreen(menu, outcome.At("after")));
}

// Help is opened in the middle of an entry: two letters are in the field and Ins has been pressed,
// so the prompt is no longer in its starting state. A prompt that was started afresh when help
// closed would lose that state. The letter c typed afterwards must follow ab, giving abc, which
// shows that the text and the typing position were both kept.
TEST(HelpViewer, ThePromptsCursorShapeAndFieldComeBack) {
    TempDirectory home;
    Scenario scenario = WithHelpFile(home, HelpFile({{NameHelp, {"The Name."}}}));
    workflow::CreateFromMenu(scenario);
    scenario.Keys("\rab").Key(PcKey::GreyIns).Snapshot("prompt");
    HelpKey(scenario);
    scenario.Snapshot("help").Keys("\x1b").Snapshot("after").Keys("c").Snapshot("typed");
    const Outcome outcome = scenario.Run();
    ASSERT_TRUE(ShowsHelp(outcome.At("help"))) << outcome.At("help").Dump();
    EXPECT_EQ(TextRows(outcome.At("help"))[0], "The Name.");
    EXPECT_TRUE(outcome.At("prompt").CursorVisible());
    EXPECT_TRUE(SameScreen(outcome.At("prompt"), outcome.At("after")));
    // The prompt goes on where it was.
    EXPECT_EQ(workflow::FieldText(outcome.At("typed"), 14, 37, 8), "abc");
}

TEST(HelpViewer, OnATallScreenTheWindowStaysInRowsSixToTwentyFive) {
    // The list of printers fills 43 or 50 rows; help covers rows 6 to 25
    // only and puts them back exactly.
    for (const uint16_t rows : {uint16_t{43}, uint16_t{50}}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        TempDirectory home;
        // A page of the list holds the screen's rows less twelve, 31 on 43 rows and 38 on 50.
        // Forty files are more than either, so entries fill the page and every row that help might
        // disturb has something in it to compare.
        for (int i = 1; i <= 40; ++i) home.Write("P" + std::to_string(i) + ".MVP", workflow::ResetImage());
        // 816 is the number the list of printers asks for. It is the file's one entry, so the
        // window can show this text only if the list asked under its own number.
        Scenario scenario = WithHelpFile(home, HelpFile({{816, {"The list."}}}));
        scenario.Adapter(rows == 43 ? pc::AdapterKind::Ega : pc::AdapterKind::Vga, rows);
        scenario.Keys("y2d:\r").Snapshot("list");
        HelpKey(scenario);
        scenario.Snapshot("help").Keys("\x1b").Snapshot("after").Keys("\x1b\x1b");
        const Outcome outcome = scenario.Run();
        const Screen& list = outcome.At("list");
        const Screen& help = outcome.At("help");
        ASSERT_EQ(list.Rows(), rows);
        ASSERT_TRUE(ShowsHelp(help)) << help.Dump();
        EXPECT_EQ(TextRows(help)[0], "The list.");
        // While help is open only the rows outside the window can be compared, above it and below
        // it. Rows 6 to 25 are covered at this point, and the comparison of whole screens after
        // Esc accounts for them.
        for (int row = 1; row <= rows; ++row) {
            if (row >= 6 && row <= 25) continue;
            EXPECT_EQ(help.Row(row), list.Row(row)) << "row " << row;
        }
        EXPECT_TRUE(SameScreen(list, outcome.At("after")));
    }
}

// Each case opens the menu's help on a text of a given length, presses its keys, and checks both
// the lines on the page and the marker in the divider. The marker depends on where the page lies
// in the text, so the two are checked together.
TEST(HelpViewer, PagesAndTheirMarkers) {
    struct Case {
        const char* name;
        int lineCount;
        std::vector<PcKey> keys;
        int firstLineShown;
        std::string marker;
    };
    const std::vector<Case> cases = {
        {"11 lines: one page", 11, {}, 1, NoMore},
        {"11 lines: no paging key moves it",
         11,
         {PcKey::GreyPgDn, PcKey::GreyEnd, PcKey::GreyPgUp, PcKey::GreyHome},
         1,
         NoMore},
        {"12 lines: the first page", 12, {}, 1, MoreBelow},
        {"12 lines: the second page holds one line", 12, {PcKey::GreyPgDn}, 12, MoreAbove},
        {"12 lines: PgDn on the last page stays", 12, {PcKey::GreyPgDn, PcKey::GreyPgDn}, 12, MoreAbove},
        {"12 lines: PgUp goes back", 12, {PcKey::GreyPgDn, PcKey::GreyPgUp}, 1, MoreBelow},
        {"30 lines: a middle page", 30, {PcKey::GreyPgDn}, 12, MoreBoth},
        {"30 lines: End shows 23 to 30", 30, {PcKey::GreyEnd}, 23, MoreAbove},
        {"30 lines: Home after End", 30, {PcKey::GreyEnd, PcKey::GreyHome}, 1, MoreBelow},
        {"30 lines: other keys change nothing", 30, {PcKey::Down, PcKey::Left, PcKey::F1}, 1, MoreBelow},
        {"33 lines: End on a full last page", 33, {PcKey::GreyEnd}, 23, MoreAbove},
        {"34 lines: End", 34, {PcKey::GreyEnd}, 34, MoreAbove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory home;
        const std::vector<std::string> lines = Lines("line", c.lineCount);
        Scenario scenario = WithHelpFile(home, HelpFile({{MenuHelp, lines}}));
        scenario.Keys("y");
        HelpKey(scenario);
        for (PcKey key : c.keys) scenario.Key(key);
        // Every case also types a letter before its snapshot, so each page position is checked
        // against a key that help does not use. The two Escs then close help and leave the menu.
        scenario.Keys("x").Snapshot("page").Keys("\x1b\x1b");
        const Outcome outcome = scenario.Run();
        const Screen& page = outcome.At("page");
        ASSERT_TRUE(ShowsHelp(page)) << page.Dump();
        EXPECT_EQ(TextRows(page), Page(lines, c.firstLineShown)) << page.Dump();
        EXPECT_EQ(Marker(page), Separator(c.marker));
    }
}

// A help file that was not made by mvhelp may hold lines longer than the
// window: each is cut at the window's right edge, so that the frame and the
// screen beside the window stay as they were, and no page leaves any of
// its text behind for the next.
TEST(HelpViewer, ALineLongerThanTheWindowIsCutAtItsEdge) {
    TempDirectory home;
    std::vector<std::string> lines = Lines("line", 14);
    lines[0] = std::string(70, 'w');
    lines[12] = std::string(39, 'n') + std::string(31, 'o');
    Scenario scenario = WithHelpFile(home, HelpFile({{MenuHelp, lines}}));
    scenario.Keys("y").Snapshot("menu");
    HelpKey(scenario);
    scenario.Snapshot("first").Key(PcKey::GreyPgDn).Snapshot("second").Keys("\x1b").Snapshot("after");
    const Outcome outcome = scenario.Run();

    const Screen& menu = outcome.At("menu");
    for (const char* name : {"first", "second"}) {
        SCOPED_TRACE(name);
        const Screen& page = outcome.At(name);
        ASSERT_TRUE(ShowsHelp(page)) << page.Dump();
        // Text starts in column 23, and 39 cells end at column 61, just before the frame at 62.
        // Uncut, a line of 70 characters would run on to column 92, over the frame, the band and
        // the menu beside them. Columns 64 to 80 are the 17 cells compared with the menu.
        for (int row = 9; row <= 19; ++row) {
            EXPECT_EQ(page.Text(row, 62, 1), "\xBA") << "the frame, row " << row;
            EXPECT_EQ(page.Text(row, 63, 1), " ") << "the band, row " << row;
            EXPECT_EQ(page.Text(row, 64, 17), menu.Text(row, 64, 17)) << "beside the window, row " << row;
        }
    }
    EXPECT_EQ(TextRows(outcome.At("first"))[0], std::string(39, 'w'));
    EXPECT_EQ(TextRows(outcome.At("second"))[1], std::string(39, 'n'));
    EXPECT_TRUE(SameScreen(menu, outcome.At("after")));
}

// Four requests for help follow one another. The first finds no text, the second opens the list,
// which Esc closes, the third goes through the list to topic 12, and the fourth must open the list
// again instead of returning to that topic. The order matters, because each request depends on the
// context the one before it left.
TEST(HelpViewer, TheTopicListWhenNoScreenAsksAndAfterAGeneralTopic) {
    TempDirectory home;
    // No text for the menu: the first request ends in Unknown Help Request
    // and leaves HelpContext 0.
    Scenario scenario = WithHelpFile(home, HelpFile({{711, {"Backward tab text."}}, {700, {"Using help."}}}));
    scenario.Keys("y");
    HelpKey(scenario);
    scenario.Snapshot("unknown").Keys("\x1b");
    HelpKey(scenario);
    scenario.Snapshot("list").Keys("\x1b").Snapshot("closed");
    HelpKey(scenario);
    // PgDn puts the highlight on the first topic of the second page, so Enter chooses topic 12
    // without any arrow key. Its text is the one stored under 711.
    scenario.Key(PcKey::GreyPgDn).Snapshot("second page").Keys("\r").Snapshot("topic 12").Keys("\x1b");
    HelpKey(scenario);
    scenario.Snapshot("list again").Keys("\x1b\x1b");
    const Outcome outcome = scenario.Run();

    EXPECT_TRUE(workflow::ShowsMessage(outcome.At("unknown"), "Unknown Help Request")) << outcome.At("unknown").Dump();
    const Screen& list = outcome.At("list");
    ASSERT_TRUE(ShowsHelp(list)) << list.Dump();
    EXPECT_EQ(list.Text(9, 23, 25), " Using the Help System   ");
    EXPECT_EQ(list.Text(19, 23, 25), " Forward Tab             ");
    // 18h and 19h are the up and down arrows of code page 437. The list's legend names them, and
    // Enter, beside the keys that the legend of a text page gives.
    EXPECT_EQ(list.Text(22, 21, 41), " \x18, \x19, PgUp, PgDn, Home, or End to move  ");
    EXPECT_EQ(list.Text(23, 21, 41), "Enter to select, Esc to return to Miravo ");
    EXPECT_EQ(Marker(list), Separator(MoreBelow));
    EXPECT_NE(list.Attribute(9, 23), list.Attribute(10, 23)) << "topic 1 is highlighted";
    EXPECT_TRUE(workflow::ShowsMenu(outcome.At("closed")));
    EXPECT_FALSE(ShowsHelp(outcome.At("closed"))) << "Esc in the list closes help at once";

    const Screen& second = outcome.At("second page");
    EXPECT_EQ(second.Text(9, 23, 25), " Backward Tab            ");
    EXPECT_EQ(second.Text(17, 23, 25), " Using a Mouse           ");
    // The second page holds the nine topics 12 to 20 in rows 9 to 17, so row 18 must be blank,
    // with nothing left over from the eleven topics of the first page.
    EXPECT_EQ(workflow::FieldText(second, 18, 23, 39), "");
    EXPECT_EQ(Marker(second), Separator(MoreAbove));
    const Screen& topic = outcome.At("topic 12");
    EXPECT_EQ(TextRows(topic)[0], "Backward tab text.");
    EXPECT_EQ(Marker(topic), Separator(NoMore)) << "no trace of the list's wider marker";
    EXPECT_TRUE(ShowsHelp(outcome.At("list again"))) << "after a general topic the list comes first again";
    EXPECT_EQ(outcome.At("list again").Text(9, 23, 25), " Using the Help System   ");
}

// At the menu with HelpContext 0: a help file without the menu's text
// answers the first request with Unknown Help Request, which leaves 0.
Scenario AtTheTopicList(const TempDirectory& home) {
    Scenario scenario = WithHelpFile(home, HelpFile({{1, {"one"}}}));
    scenario.Keys("y");
    HelpKey(scenario);
    scenario.Keys("\x1b");
    HelpKey(scenario);
    // The scenario is returned before it runs, with the list open, so that the caller can add its
    // own keys and snapshots and then run it.
    return scenario;
}

// The row of the highlighted topic (the one cell of rows 9 to 19 at column
// 23 whose attribute differs from the others), or 0.
int HighlightedRow(const Screen& screen) {
    // For each row, counts the rows that share its attribute, itself included. With row 12
    // highlighted, that row counts 1 and the other ten count 10 each, so 12 is returned. With no
    // highlight every row counts 11 and the result stays 0. No particular color is assumed.
    int found = 0;
    for (int row = 9; row <= 19; ++row) {
        int same = 0;
        for (int other = 9; other <= 19; ++other) same += screen.Attribute(other, 23) == screen.Attribute(row, 23);
        if (same == 1) found = row;
    }
    return found;
}

TEST(HelpViewer, TheTopicListsHighlightWrapsWithinItsPage) {
    struct Case {
        const char* name;
        std::vector<PcKey> keys;
        int highlightedRow;
        std::string topicThere;
    };
    // Topics 1 to 11 stand in rows 9 to 19 and topics 12 to 20 in rows 9 to 17, so a row alone
    // does not tell the topic and each case gives its name too. Up and Down wrap within the page.
    // A paging key that changes the page highlights its first topic, while one with nowhere to go
    // leaves the highlight alone, which is why those cases move it to row 10 first.
    const std::vector<Case> cases = {
        {"Down ten times reaches topic 11", std::vector<PcKey>(10, PcKey::Down), 19, " Forward Tab             "},
        {"Down on topic 11 highlights topic 1", std::vector<PcKey>(11, PcKey::Down), 9, " Using the Help System   "},
        {"Up on topic 1 highlights topic 11", {PcKey::Up}, 19, " Forward Tab             "},
        {"Up on topic 12 highlights topic 20", {PcKey::GreyPgDn, PcKey::Up}, 17, " Using a Mouse           "},
        {"Down on topic 20 highlights topic 12",
         {PcKey::GreyEnd, PcKey::Up, PcKey::Down},
         9,
         " Backward Tab            "},
        {"PgUp on the first page stays", {PcKey::Down, PcKey::GreyPgUp}, 10, " Opening an Action Menu  "},
        {"PgDn on the second page stays",
         {PcKey::GreyPgDn, PcKey::Down, PcKey::GreyPgDn},
         10,
         " Hard Tab                "},
        {"End on the second page stays",
         {PcKey::GreyEnd, PcKey::Down, PcKey::GreyEnd},
         10,
         " Hard Tab                "},
        {"Home goes back to topic 1", {PcKey::GreyPgDn, PcKey::Down, PcKey::GreyHome}, 9, " Using the Help System   "},
        {"PgUp goes back to the first page", {PcKey::GreyPgDn, PcKey::GreyPgUp}, 9, " Using the Help System   "},
        {"a letter changes nothing", {PcKey::Down, PcKey::A}, 10, " Opening an Action Menu  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory home;
        Scenario scenario = AtTheTopicList(home);
        for (PcKey key : c.keys) scenario.Key(key);
        scenario.Snapshot("list").Keys("\x1b\x1b");
        const Outcome outcome = scenario.Run();
        const Screen& list = outcome.At("list");
        ASSERT_TRUE(ShowsHelp(list)) << list.Dump();
        EXPECT_EQ(HighlightedRow(list), c.highlightedRow) << list.Dump();
        EXPECT_EQ(list.Text(c.highlightedRow, 23, 25), c.topicThere);
    }
}

// A number that appears twice in the file is not an error: the search ends at the earlier entry
// and the later one is never shown.
TEST(HelpViewer, TheFirstOfTwoEntriesForANumberWins) {
    TempDirectory home;
    Scenario scenario = WithHelpFile(home, HelpFile({{MenuHelp, {"first"}}, {MenuHelp, {"second"}}}));
    scenario.Keys("y");
    HelpKey(scenario);
    scenario.Snapshot("help").Keys("\x1b\x1b");
    EXPECT_EQ(TextRows(scenario.Run().At("help"))[0], "first");
}

TEST(HelpViewer, TheHelpKeyInsideHelpDoesNothing) {
    TempDirectory home;
    const std::vector<std::string> lines = Lines("line", 12);
    Scenario scenario = WithHelpFile(home, HelpFile({{MenuHelp, lines}}));
    scenario.Keys("y");
    HelpKey(scenario);
    scenario.Key(PcKey::GreyPgDn);
    HelpKey(scenario);
    scenario.Snapshot("still").Keys("\x1b").Snapshot("closed").Keys("\x1b");
    const Outcome outcome = scenario.Run();
    EXPECT_EQ(TextRows(outcome.At("still")), Page(lines, 12)) << outcome.At("still").Dump();
    EXPECT_TRUE(workflow::ShowsMenu(outcome.At("closed"))) << "one Esc closes help: it was open once";
    EXPECT_FALSE(ShowsHelp(outcome.At("closed")));
}

// The file has no text for the menu but has one for 228, the number of the message that then
// appears. The help key therefore first brings up the box and, pressed again there, the box's own
// help. Each Esc takes away one layer: the help, then the box, then the menu.
TEST(HelpViewer, TheMessageBoxHasTheHelpOfItsMessage) {
    TempDirectory home;
    Scenario scenario = WithHelpFile(home, HelpFile({{228, {"No text for that number."}}}));
    scenario.Keys("y");
    HelpKey(scenario);
    scenario.Snapshot("box");
    HelpKey(scenario);
    scenario.Snapshot("its help").Keys("\x1b").Snapshot("box again").Keys("\x1b").Snapshot("menu").Keys("\x1b");
    const Outcome outcome = scenario.Run();
    EXPECT_TRUE(workflow::ShowsMessage(outcome.At("box"), "Unknown Help Request"));
    EXPECT_FALSE(ShowsHelp(outcome.At("box"))) << "the window is gone before the box shows";
    EXPECT_EQ(TextRows(outcome.At("its help"))[0], "No text for that number.");
    EXPECT_TRUE(workflow::ShowsMessage(outcome.At("box again"), "Unknown Help Request"));
    EXPECT_TRUE(workflow::ShowsMenu(outcome.At("menu")));
}

// A help file without the box's own text: the help key in the box opens a
// second box over the first. Each gives back what it covered, so the menu
// is whole again after both are closed.
TEST(HelpViewer, ABoxOverABoxGivesTheMenuBackWhole) {
    TempDirectory home;
    // 801 is the number of the opening prompt, so neither the menu's request nor the one made from
    // the box finds a text.
    Scenario scenario = WithHelpFile(home, HelpFile({{801, {"opening"}}}));
    scenario.Keys("y").Snapshot("menu");
    HelpKey(scenario);
    scenario.Snapshot("box");
    HelpKey(scenario);
    scenario.Snapshot("second box").Keys("\x1b").Snapshot("first box again").Keys("\x1b").Snapshot("after");
    scenario.Keys("\x1b");
    const Outcome outcome = scenario.Run();
    EXPECT_TRUE(workflow::ShowsMessage(outcome.At("box"), "Unknown Help Request"));
    EXPECT_TRUE(workflow::ShowsMessage(outcome.At("second box"), "Unknown Help Request"));
    // Both boxes show the same message, so its text cannot tell which of them is on the screen.
    // Comparing whole screens can: closing the upper box must bring back the lower one exactly,
    // and only then can closing the lower one bring back the menu.
    EXPECT_TRUE(SameScreen(outcome.At("box"), outcome.At("first box again")));
    EXPECT_TRUE(SameScreen(outcome.At("menu"), outcome.At("after")));
}

}  // namespace
