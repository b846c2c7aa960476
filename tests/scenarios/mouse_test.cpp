// The mouse as a second keyboard, on the whole program: reports from the
// scripted host's mouse give the same screens as the keys they stand for,
// at the time they stand for them; and the standard keyboard BIOS, through
// the keyboard hook, gives the same screens as the enhanced one.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "screen/permanent_choices_block.h"
#include "tests/scenarios/editor_fixture.h"
#include "tests/scenarios/help_fixture.h"
#include "tests/scenarios/workflow_fixture.h"
#include "tests/support/scenario.h"

namespace {

using namespace editor;
using host::ModAlt;
using host::ModCtrl;
using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;

constexpr uint8_t L = host::MouseLeft;
constexpr uint8_t R = host::MouseRight;
// The two masks joined, so that a single report carries both buttons; two separate clicks would
// mean something else.
constexpr uint8_t LR = host::MouseLeft | host::MouseRight;
// A single click's key comes DoubleClickTicks (8) + 1 ticks after the release.
constexpr uint32_t ClickTicks = 9;

// The motion is zero, so a click adds nothing to the motion counted towards a key. A single
// click's key is still to come afterwards, which is why callers let ClickTicks pass before they
// look at the screen.
void Click(Scenario& scenario, uint8_t buttons) { scenario.MouseReport(0, 0, buttons, 0); }

// Sends the same small motion again and again instead of one large one, because the tests count
// reports: they check on which one a key appears. Negative values go left or up.
void Move(Scenario& scenario, int16_t columns, int16_t rows, int reports) {
    for (int i = 0; i < reports; ++i) scenario.MouseReport(columns, rows);
}

// The mouse is switched on before any input is scripted. Runs driven by keys use this too, so that
// the two sides of a comparison differ only in their input.
Scenario WithMouse(const TempDirectory& home) {
    Scenario scenario = AtHome(home);
    scenario.Mouse(true);
    return scenario;
}

using Script = std::function<void(Scenario&)>;

// One comparison: `before` is played in both runs, then `mouse` in one and `keys` in the other,
// and the final screens must agree.
struct MouseCase {
    const char* name;
    Script before;  // keys to the screen the mouse acts on
    Script mouse;
    Script keys;  // what the mouse stands for; none: the screen stays as it was
};

void InEditor(Scenario& scenario) { OpenEditor(scenario); }

// The four letters give the cursor something to move back through; the case with leftward motion
// expects it two columns further left.
void OpenNamePrompt(Scenario& scenario) {
    OpenEditor(scenario);
    scenario.Keys("\rABCD");
}

// Vertical motion gives its first key on the sixth report and another on every fourth after it, so
// 13 reports give two keys, on the 6th and 10th, and stop just short of the 14th. The double
// clicks are 3 and 7 ticks apart, within the limit of 8, and the 30 ticks after them leave time
// for a stray single-click key to appear and spoil the comparison. A nullptr makes an empty
// Script, which selects the check for an unchanged screen.
const MouseCase MouseCases[] = {
    {"opening question: left is Y", [](Scenario&) {}, [](Scenario& s) { Click(s, L), s.Ticks(ClickTicks); },
     [](Scenario& s) { s.Keys("y"); }},
    {"opening question: motion gives nothing", [](Scenario&) {}, [](Scenario& s) { Move(s, 3, 2, 30); }, nullptr},
    {"menu: the sixth report down walks one item", [](Scenario& s) { s.Keys("y"); },
     [](Scenario& s) { Move(s, 0, 1, 6); }, [](Scenario& s) { s.Key(PcKey::Down); }},
    {"menu: then every fourth", [](Scenario& s) { s.Keys("y"); }, [](Scenario& s) { Move(s, 0, 1, 13); },
     [](Scenario& s) { Press(s, PcKey::Down, 2); }},
    {"menu: up, and across gives nothing", [](Scenario& s) { s.Keys("y"); },
     [](Scenario& s) { Move(s, 0, -1, 6), Move(s, 2, 0, 30); }, [](Scenario& s) { s.Key(PcKey::Up); }},
    {"menu: a left click chooses", [](Scenario& s) { s.Keys("y"); },
     [](Scenario& s) { Click(s, L), s.Ticks(ClickTicks); }, [](Scenario& s) { s.Keys("\r"); }},
    {"menu: motion while a click waits moves nothing", [](Scenario& s) { s.Keys("y"); },
     [](Scenario& s) { Click(s, L), Move(s, 0, 1, 12), s.Ticks(ClickTicks); }, [](Scenario& s) { s.Keys("\r"); }},
    {"menu: both buttons are the help key", [](Scenario& s) { s.Keys("y"); },
     [](Scenario& s) { Click(s, LR), s.Ticks(ClickTicks); }, [](Scenario& s) { s.Key(PcKey::H, ModCtrl); }},
    {"editor: a left double click is PgUp only", InEditor,
     [](Scenario& s) { Click(s, L), s.Ticks(3), Click(s, L), s.Ticks(30); },
     [](Scenario& s) { s.Key(PcKey::GreyPgUp); }},
    // Seven ticks apart, within the built-in double-click time of 8: the
    // first click is still waiting when the second comes.
    {"editor: a right double click is PgDn only", InEditor,
     [](Scenario& s) { Click(s, R), s.Ticks(7), Click(s, R), s.Ticks(30); },
     [](Scenario& s) { s.Key(PcKey::GreyPgDn); }},
    {"editor: left then right is Enter, the right click lost", InEditor,
     [](Scenario& s) { Click(s, L), s.Ticks(2), Click(s, R), s.Ticks(30); }, [](Scenario& s) { s.Keys("\r"); }},
    {"editor: a right click is Esc", InEditor, [](Scenario& s) { Click(s, R), s.Ticks(ClickTicks); },
     [](Scenario& s) { s.Keys("\x1b"); }},
    {"name prompt: motion to the left moves the cursor", OpenNamePrompt, [](Scenario& s) { Move(s, -1, 0, 14); },
     [](Scenario& s) { Press(s, PcKey::Left, 2); }},
    {"name prompt: vertical motion gives nothing", OpenNamePrompt, [](Scenario& s) { Move(s, 0, 1, 20); }, nullptr},
    {"name prompt: a right click cancels", OpenNamePrompt, [](Scenario& s) { Click(s, R), s.Ticks(ClickTicks); },
     [](Scenario& s) { s.Keys("\x1b"); }},
};

TEST(Mouse, GivesTheScreensOfTheKeysItStandsFor) {
    for (const MouseCase& c : MouseCases) {
        SCOPED_TRACE(c.name);
        TempDirectory home;
        Scenario byMouse = WithMouse(home);
        c.before(byMouse);
        // Taken in the mouse run itself. It is what the final screen must equal when nothing is
        // expected, and what it must differ from otherwise.
        byMouse.Snapshot("before");
        c.mouse(byMouse);
        byMouse.Snapshot("after");
        const Outcome mouse = byMouse.Run();
        const Screen& got = mouse.At("after");
        // An empty std::function tests as false. There are no keys to replay then, so the second
        // run is skipped.
        if (!c.keys) {
            EXPECT_EQ(got.Cells(), mouse.At("before").Cells()) << got.Dump();
            EXPECT_EQ(got.CursorColumn(), mouse.At("before").CursorColumn());
            continue;
        }
        // Without this check, a mouse and keys that both did nothing would pass as equal. The
        // cursor column counts as a change because moving through a name may leave the cells as
        // they were.
        const Screen& before = mouse.At("before");
        EXPECT_TRUE(got.Cells() != before.Cells() || got.CursorColumn() != before.CursorColumn())
            << "the mouse changed nothing: " << got.Dump();
        // A fresh run over the same directory, led to the same screen by the same `before` script.
        Scenario byKeys = WithMouse(home);
        c.before(byKeys);
        c.keys(byKeys);
        byKeys.Snapshot("after");
        const Outcome keys = byKeys.Run();
        EXPECT_EQ(got.Cells(), keys.At("after").Cells()) << got.Dump() << keys.At("after").Dump();
        EXPECT_EQ(got.CursorRow(), keys.At("after").CursorRow());
        EXPECT_EQ(got.CursorColumn(), keys.At("after").CursorColumn());
    }
}

TEST(Mouse, WithoutADriverReportsDoNothing) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    scenario.Mouse(false).Keys("y").Snapshot("menu");
    Click(scenario, L);
    Move(scenario, 0, 1, 12);
    // Well past the 9 ticks after which a click would have chosen the item if the mouse were
    // there.
    scenario.Ticks(20).Snapshot("after");
    const Outcome outcome = scenario.Run();
    EXPECT_EQ(outcome.At("after").Cells(), outcome.At("menu").Cells());
}

TEST(Mouse, ARightClickAtTheOpeningQuestionIsNo) {
    TempDirectory home;
    Scenario scenario = WithMouse(home);
    Click(scenario, R);
    scenario.Ticks(ClickTicks);
    const Outcome outcome = scenario.Run();
    // The exit code is compared only once the run is known to have ended by the program's exit;
    // otherwise the last screen is shown.
    ASSERT_EQ(outcome.end, Outcome::End::Exited) << outcome.last.Dump();
    EXPECT_EQ(outcome.exitCode, 0);
}

// The list of printers takes the mouse as the menu does: up and down walk
// the highlight, motion across gives nothing, a left click loads the
// description highlighted.
TEST(Mouse, WalksTheListOfPrintersAndAClickLoadsTheOneHighlighted) {
    TempDirectory home;
    // Each label contains its file's name, so the screen after loading tells which description was
    // taken.
    for (const std::string name : {"ALPHA", "BRAVO", "CHARLIE"}) {
        home.Write(name + ".MVP", workflow::DescriptionImage("Label of " + name));
    }
    Scenario byMouse = WithMouse(home);
    byMouse.Keys("y2").Keys("d:\r").Snapshot("list");
    // Six reports are one step, from ALPHA to BRAVO.
    Move(byMouse, 0, 1, 6);
    byMouse.Snapshot("six reports down");
    // Far more reports than a vertical step needs, and each of three columns, so sideways motion
    // that counted here would show.
    Move(byMouse, 3, 0, 30);
    byMouse.Snapshot("thirty across");
    Click(byMouse, L);
    byMouse.Ticks(ClickTicks).Snapshot("clicked");
    const Outcome mouse = byMouse.Run();

    Scenario byKeys = WithMouse(home);
    byKeys.Keys("y2").Keys("d:\r").Key(PcKey::Down).Snapshot("down").Keys("\r").Snapshot("chosen");
    const Outcome keys = byKeys.Run();

    // Makes sure the highlight moved at all before the two runs are compared.
    ASSERT_NE(mouse.At("six reports down").Cells(), mouse.At("list").Cells()) << mouse.At("list").Dump();
    EXPECT_EQ(mouse.At("six reports down").Cells(), keys.At("down").Cells()) << mouse.At("six reports down").Dump();
    EXPECT_EQ(mouse.At("thirty across").Cells(), keys.At("down").Cells()) << mouse.At("thirty across").Dump();
    EXPECT_EQ(mouse.At("clicked").Cells(), keys.At("chosen").Cells()) << mouse.At("clicked").Dump();
    // Looked up in the keyboard run only; the comparison above carries the result over to the
    // mouse run. It also fixes which entry one step down reaches.
    EXPECT_TRUE(keys.At("chosen").Dump().find("Label of BRAVO") != std::string::npos) << keys.At("chosen").Dump();
}

// Help by the mouse: both buttons open the menu's text; there motion gives
// nothing, a right double click pages on and a right click closes it. In
// the topic list motion walks the highlight.
TEST(Mouse, OpensHelpPagesItClosesItAndWalksTheTopicList) {
    TempDirectory home;
    // Thirty lines, so that the text goes on past the first page and PgDn has somewhere to go.
    const std::vector<uint8_t> help = helpcheck::HelpFile({{800, helpcheck::Lines("menu", 30)}});
    Scenario byMouse = helpcheck::WithHelpFile(home, help);
    byMouse.Mouse(true).Keys("y").Snapshot("menu");
    Click(byMouse, LR);
    byMouse.Ticks(ClickTicks).Snapshot("help");
    // Twelve reports would be two steps in the menu, on the 6th and 10th, so the lack of any
    // change means that the help text ignores motion.
    Move(byMouse, 0, 1, 12);
    byMouse.Snapshot("moved");
    // Two clicks 2 ticks apart make one double click. The wait after them lets a wrongly sent Esc
    // arrive, which would close the help before "paged" is taken.
    Click(byMouse, R);
    byMouse.Ticks(2);
    Click(byMouse, R);
    byMouse.Ticks(ClickTicks).Snapshot("paged");
    // The double click is over by now, so this one counts as a single click and becomes Esc.
    Click(byMouse, R);
    byMouse.Ticks(ClickTicks).Snapshot("closed");
    const Outcome mouse = byMouse.Run();

    Scenario byKeys = helpcheck::WithHelpFile(home, help);
    byKeys.Mouse(true).Keys("y");
    helpcheck::HelpKey(byKeys);
    byKeys.Snapshot("help").Key(PcKey::GreyPgDn).Snapshot("paged");
    const Outcome keys = byKeys.Run();

    ASSERT_TRUE(helpcheck::ShowsHelp(mouse.At("help"))) << mouse.At("help").Dump();
    EXPECT_EQ(mouse.At("help").Cells(), keys.At("help").Cells()) << mouse.At("help").Dump();
    EXPECT_EQ(mouse.At("moved").Cells(), keys.At("help").Cells()) << mouse.At("moved").Dump();
    // Shows that PgDn really changes the screen, without which the next comparison would prove
    // nothing.
    EXPECT_NE(keys.At("paged").Cells(), keys.At("help").Cells());
    EXPECT_EQ(mouse.At("paged").Cells(), keys.At("paged").Cells()) << mouse.At("paged").Dump();
    // Compared with the menu of the same run: closing the help must bring back exactly what was
    // there before it.
    EXPECT_EQ(mouse.At("closed").Cells(), mouse.At("menu").Cells()) << mouse.At("closed").Dump();

    // The topic list: a help file without the menu's text answers the first
    // request with Unknown Help Request, which leaves no screen's text to ask
    // for; the next request shows the list.
    auto toTopicList = [&](Scenario& scenario) {
        scenario.Mouse(true).Keys("y");
        helpcheck::HelpKey(scenario);
        // The Esc puts away the answer to the first request, so that the second is made from the
        // menu again.
        scenario.Keys("\x1b");
        helpcheck::HelpKey(scenario);
        scenario.Snapshot("list");
    };
    const std::vector<uint8_t> noMenuText = helpcheck::HelpFile({{1, {"one"}}});
    Scenario listByMouse = helpcheck::WithHelpFile(home, noMenuText);
    toTopicList(listByMouse);
    // One step, as in the menu; the keyboard run below presses Down once.
    Move(listByMouse, 0, 1, 6);
    listByMouse.Snapshot("down");
    const Outcome listMouse = listByMouse.Run();
    Scenario listByKeys = helpcheck::WithHelpFile(home, noMenuText);
    toTopicList(listByKeys);
    listByKeys.Key(PcKey::Down).Snapshot("down");
    const Outcome listKeys = listByKeys.Run();
    ASSERT_TRUE(helpcheck::ShowsHelp(listMouse.At("list"))) << listMouse.At("list").Dump();
    EXPECT_NE(listKeys.At("down").Cells(), listKeys.At("list").Cells());
    EXPECT_EQ(listMouse.At("down").Cells(), listKeys.At("down").Cells()) << listMouse.At("down").Dump();
}

// A message box takes the buttons only: a left click is Enter, which does
// not close it, motion gives nothing, a right click is the Esc that does.
TEST(Mouse, AMessageBoxClosesOnARightClickOnly) {
    TempDirectory home;
    // Both runs reach the box by keys alone, so they differ only in how it is closed.
    auto toMessage = [&](Scenario& scenario) {
        workflow::CreateFromMenu(scenario);
        workflow::NameAndLeave(scenario, "epson");
        scenario.Keys("y").Keys("d:\\nothere\r").Snapshot("box");
    };
    Scenario byMouse = WithMouse(home);
    toMessage(byMouse);
    Click(byMouse, L);
    // The click's Enter has to arrive before the motion begins. Motion during the wait for a click
    // is dropped, so without these ticks the reports that follow would test nothing.
    byMouse.Ticks(ClickTicks);
    Move(byMouse, 0, 1, 12);
    Move(byMouse, 1, 0, 12);
    byMouse.Snapshot("left click and motion");
    Click(byMouse, R);
    byMouse.Ticks(ClickTicks).Snapshot("right click");
    const Outcome mouse = byMouse.Run();

    Scenario byKeys = WithMouse(home);
    toMessage(byKeys);
    byKeys.Keys("\x1b").Snapshot("esc");
    const Outcome keys = byKeys.Run();

    const char* notFound = "The directory you requested cannot be found";
    ASSERT_TRUE(workflow::ShowsMessage(mouse.At("box"), notFound)) << mouse.At("box").Dump();
    EXPECT_EQ(mouse.At("left click and motion").Cells(), mouse.At("box").Cells())
        << mouse.At("left click and motion").Dump();
    EXPECT_FALSE(workflow::ShowsMessage(mouse.At("right click"), notFound)) << mouse.At("right click").Dump();
    // The screen must match the one a single Esc leaves, so the right click may do no more than
    // close the box.
    EXPECT_EQ(mouse.At("right click").Cells(), keys.At("esc").Cells()) << mouse.At("right click").Dump();
}

// An MV.SYS whose motion rates would make a key of every report and whose
// double-click time is 2 ticks. The rates are copied when the mouse is
// found, before MV.SYS is read, so the built-in ones stay in effect; the
// double-click time is read at each click, so the file's counts.
TEST(Mouse, TheRatesStayBuiltInAndTheDoubleClickTimeComesFromMvSys) {
    // The built-in block is copied and only the three values under test are changed, so nothing
    // else can account for a difference.
    std::vector<uint8_t> choices(mv::DefaultPermanentChoices, mv::DefaultPermanentChoices + mv::PermanentChoicesBytes);
    choices[offsetof(mv::PermanentChoicesBlock, MouseRowStep)] = 1;
    choices[offsetof(mv::PermanentChoicesBlock, MouseColumnStep)] = 1;
    const std::size_t doubleClick = offsetof(mv::PermanentChoicesBlock, DoubleClickTicks);
    // A 16-bit value, low byte first; the high byte is cleared so that the time is exactly 2.
    choices[doubleClick] = 2;
    choices[doubleClick + 1] = 0;
    TempDirectory home;
    // The file has to be in place before either run starts, and both runs read it.
    home.Write("MV.SYS", choices);

    Scenario scenario = WithMouse(home);
    scenario.Keys("y");
    // The built-in rates give keys on the 6th and 10th reports. The snapshots after 6, 9 and 10
    // therefore expect one, one and two steps down; with the file's step of 1, the three reports
    // in between would already have moved the highlight on.
    Move(scenario, 0, 1, 6);
    scenario.Snapshot("six reports");
    Move(scenario, 0, 1, 3);
    scenario.Snapshot("nine reports");
    Move(scenario, 0, 1, 1);
    scenario.Snapshot("ten reports");
    Click(scenario, L);
    // The file's limit of 2 puts the click's key on tick 2 + 1 = 3 instead of 9. At two ticks the
    // menu must be unchanged, at three the item chosen.
    scenario.Ticks(2).Snapshot("two ticks").Ticks(1).Snapshot("three ticks");
    const Outcome mouse = scenario.Run();

    Scenario keys = WithMouse(home);
    // Each Down gets its own snapshot, to be matched with the number of steps the mouse should
    // have made by then.
    keys.Keys("y").Key(PcKey::Down).Snapshot("one down").Key(PcKey::Down).Snapshot("two down");
    keys.Keys("\r").Snapshot("chosen");
    const Outcome typed = keys.Run();

    EXPECT_EQ(mouse.At("six reports").Cells(), typed.At("one down").Cells()) << mouse.At("six reports").Dump();
    EXPECT_EQ(mouse.At("nine reports").Cells(), typed.At("one down").Cells()) << "a step of 1 from MV.SYS was used";
    EXPECT_EQ(mouse.At("ten reports").Cells(), typed.At("two down").Cells()) << mouse.At("ten reports").Dump();
    EXPECT_EQ(mouse.At("two ticks").Cells(), typed.At("two down").Cells()) << "the click came before its time";
    EXPECT_EQ(mouse.At("three ticks").Cells(), typed.At("chosen").Cells()) << mouse.At("three ticks").Dump();
}

// The same keys on the standard keyboard BIOS (through the keyboard hook)
// and on the enhanced one give the same screens.
TEST(StandardKeyboardBios, CtrlAndAltCombinationsReachTheScreensAsOnTheEnhancedBios) {
    const std::vector<std::pair<const char*, Script>> cases = {
        {"Alt+Esc cancels control-code entry",
         [](Scenario& s) {
             // The code is left half entered, without a closing Enter, so that Alt+Esc has
             // something to cancel.
             OpenEditor(s);
             Press(s, PcKey::Down, 3);
             s.Keys("\r1B 40");
             s.Key(PcKey::Esc, ModAlt);
         }},
        {"Ctrl and Alt with the cursor keys and Tab in the name prompt",
         [](Scenario& s) {
             OpenNamePrompt(s);
             s.Key(PcKey::Left, ModCtrl).Key(PcKey::Up, ModAlt).Key(PcKey::Tab, ModCtrl).Key(PcKey::GreyHome, ModAlt);
             // The letter lands wherever the keys before it left the cursor, so a combination that
             // was lost or misread shows in the cells and not just in the cursor position.
             s.Keys("X");
         }},
    };
    for (const auto& [name, script] : cases) {
        SCOPED_TRACE(name);
        TempDirectory home;
        Scenario enhanced = AtHome(home);
        script(enhanced);
        enhanced.Snapshot("after");
        Scenario standard = AtHome(home);
        // Set before the script is played, so that all its keys go through the standard BIOS; the
        // other run keeps the scenario's own setting.
        standard.Keyboard(pc::KeyboardBiosKind::Standard);
        script(standard);
        standard.Snapshot("after");
        const Outcome onEnhanced = enhanced.Run();
        const Outcome onStandard = standard.Run();
        // The two runs are compared only with each other, so a new case needs no expected screen
        // of its own.
        EXPECT_EQ(onStandard.At("after").Cells(), onEnhanced.At("after").Cells()) << onStandard.At("after").Dump();
        EXPECT_EQ(onStandard.At("after").CursorColumn(), onEnhanced.At("after").CursorColumn());
    }
}

}  // namespace
