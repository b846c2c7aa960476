// The Name, label and pc-name prompts of the editor: their windows, what
// Enter stores, and that Esc leaves everything as it was.
#include <gtest/gtest.h>

#include "tests/common/input_events.h"
#include "tests/scenarios/editor_fixture.h"
#include "tests/support/screen_facts.h"
#include "tests/support/typed_keys.h"

namespace {

using namespace editor;
using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;

constexpr std::size_t PcLabelOffset = 0;
constexpr std::size_t LabelOffset = 960;

// The window every prompt shares: rows 5 to 25 blanked, the frame, the hint.
void ExpectPromptWindow(const Screen& screen) {
    EXPECT_EQ(screen.Text(2, 22, 35), facts::ProductTitle) << screen.Dump();  // still shown
    for (int row : {5, 9, 17, 25}) EXPECT_TRUE(screen.AttributeRun(row, 1, 80, GreyOnBlack)) << "row " << row;
    EXPECT_EQ(screen.Character(10, 10), 0xC9);
    EXPECT_EQ(screen.Character(16, 71), 0xBC);
    EXPECT_EQ(screen.Text(15, 16, 49), facts::EntryLegend);
    EXPECT_TRUE(screen.AttributeRun(15, 16, 49, WindowFrame));
    EXPECT_EQ(screen.Text(16, 16, 50), " \x1A  \x1B  Home  End  Ins  Del  Backspace  Enter  Esc ");
}

TEST(EditorPrompts, TheNameIsUpperCasedAndShownOnPageOne) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario);
    scenario.Keys("\r").Snapshot("prompt").Keys("epson").Snapshot("typed").Keys("\r").Snapshot("page");
    scenario.Keys("\rlq1\r").Snapshot("renamed");
    const Outcome outcome = scenario.Run();

    const Screen& prompt = outcome.At("prompt");
    ExpectPromptWindow(prompt);
    EXPECT_EQ(prompt.Text(10, 31, 20), " Enter Printer Name ");
    EXPECT_TRUE(prompt.AttributeRun(10, 31, 20, WindowTitle));
    EXPECT_EQ(prompt.Text(11, 11, 59), "Enter the name of the printer into the line below. The name");
    EXPECT_EQ(prompt.Text(12, 12, 57), "can be up to 8 characters long. Miravo will automatically");
    EXPECT_EQ(prompt.Text(13, 14, 53), "add the .MVP extension when the description is saved.");
    EXPECT_TRUE(prompt.AttributeRun(14, 37, 8, InputField));
    EXPECT_EQ(prompt.CursorRow(), 14);
    EXPECT_EQ(prompt.CursorColumn(), 37);
    EXPECT_EQ(outcome.At("typed").Text(14, 37, 8), "epson   ");  // as typed until Enter
    EXPECT_EQ(outcome.At("page").Text(7, 13, 10), "EPSON     ") << outcome.At("page").Dump();
    // The old Name goes with the first character typed.
    EXPECT_EQ(Trimmed(outcome.At("renamed"), 7, 13), "LQ1");
}

TEST(EditorPrompts, EscAtAPromptLeavesTheFieldAndTheEditorAsTheyWere) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario);
    scenario.Snapshot("before").Keys("\rabc\x1b").Snapshot("name cancelled");
    scenario.Key(PcKey::Down).Keys("\rabc\x1b");
    scenario.Key(PcKey::GreyPgDn).Key(PcKey::GreyPgDn).Keys("\rabc\x1b").Snapshot("pc cancelled");
    scenario.Keys("\x1b").Snapshot("left");
    const Outcome outcome = scenario.Run();

    const Screen& before = outcome.At("before");
    const Screen& cancelled = outcome.At("name cancelled");
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(cancelled.Row(row), before.Row(row)) << "row " << row;
    EXPECT_EQ(Trimmed(outcome.At("pc cancelled"), 7, ValueColumn), "undefined");
    // No prompt was left with Enter: leaving asks nothing.
    EXPECT_TRUE(ShowsMenu(outcome.At("left"))) << outcome.At("left").Dump();
}

TEST(EditorPrompts, TheLabelPromptKeepsTheOldTextForEditing) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario);
    scenario.Key(PcKey::Down).Keys("\r").Snapshot("prompt").Keys("Laser\r").Snapshot("page");
    scenario.Keys("\r 2\r").Snapshot("added");
    SaveAs(scenario, "laser");
    const Outcome outcome = scenario.Run();

    const Screen& prompt = outcome.At("prompt");
    ExpectPromptWindow(prompt);
    EXPECT_EQ(prompt.Text(10, 27, 27), " Enter Printer Description ");
    EXPECT_EQ(prompt.Text(12, 16, 50), "Enter the printer description into the line below.");
    EXPECT_EQ(prompt.Text(13, 20, 42), "The label can be up to 60 characters long.");
    EXPECT_TRUE(prompt.AttributeRun(14, 11, 60, InputField));
    EXPECT_EQ(Trimmed(outcome.At("page"), 8, 13), "Laser");
    EXPECT_EQ(Trimmed(outcome.At("added"), 8, 13), "Laser 2");
    std::vector<uint8_t> file = home.Read("LASER.MVP");
    ASSERT_EQ(file.size(), facts::DescriptionFileBytes);
    EXPECT_EQ(std::string(file.begin() + LabelOffset, file.begin() + LabelOffset + 8), std::string("Laser 2\0", 8));
}

TEST(EditorPrompts, AnUnchangedLabelAcceptedWithEnterCountsAsAChange) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario);
    scenario.Key(PcKey::Down).Keys("\r\r").Snapshot("page").Keys("\x1b").Snapshot("leaving");
    const Outcome outcome = scenario.Run();
    EXPECT_EQ(outcome.At("page").Text(8, 13, 12), "Not labeled!");
    EXPECT_TRUE(ShowsSaveQuestion(outcome.At("leaving"))) << outcome.At("leaving").Dump();
}

TEST(EditorPrompts, PcNamesArePaddedToFifteenAndBlankOnesAreUndefined) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario);
    Press(scenario, PcKey::GreyPgDn, 2);
    scenario.Keys("\r").Snapshot("prompt").Keys("Form feed\r").Snapshot("page");
    Press(scenario, PcKey::Down, 2);
    scenario.Keys("\r   \r");  // pc2: blanks only
    Press(scenario, PcKey::Down, 2);
    scenario.Keys("\rABCDEFGHIJKLMNOPQ\r");  // pc3: at most 15 characters
    SaveAs(scenario, "pcs");
    const Outcome outcome = scenario.Run();

    const Screen& prompt = outcome.At("prompt");
    ExpectPromptWindow(prompt);
    EXPECT_EQ(prompt.Text(10, 33, 15), " Enter pc Name ");
    EXPECT_EQ(prompt.Text(12, 18, 49), "Enter the name of the pc into the line below. The");
    EXPECT_EQ(prompt.Text(13, 22, 37), "name can be up to 15 characters long.");
    EXPECT_EQ(prompt.Text(14, 33, 15), "undefined      ");
    EXPECT_TRUE(prompt.AttributeRun(14, 33, 15, InputField));
    EXPECT_EQ(outcome.At("page").Text(7, ValueColumn, 16), "Form feed       ");

    std::vector<uint8_t> file = home.Read("PCS.MVP");
    ASSERT_EQ(file.size(), facts::DescriptionFileBytes) << outcome.last.Dump();
    auto label = [&](int pc) {
        return std::string(file.begin() + PcLabelOffset + pc * 16, file.begin() + PcLabelOffset + pc * 16 + 16);
    };
    EXPECT_EQ(label(0), std::string("Form feed      \0", 16));
    EXPECT_EQ(label(1), std::string("undefined      \0", 16));
    EXPECT_EQ(label(2), std::string("ABCDEFGHIJKLMNQ\0", 16));  // a full field: the last cell is typed over
    EXPECT_EQ(label(3), std::string("undefined\0\xFF\xFF\xFF\xFF\xFF\xFF", 16));  // never edited
}

}  // namespace

// A paste into the label prompt: far more than the BIOS buffer and the
// field hold, arriving in one read of the terminal, with Home and a key
// typed after it. All of it is taken before the machine waits again (the
// screen at the next wait shows what the keys made of the field), and the
// key typed after the paste acts next, on the field the paste left.
TEST(EditorPrompts, APasteIsTakenWholeBeforeTheNextWaitAndTheKeyTypedAfterItActsNext) {
    constexpr int PastedCharacters = 2000;
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario);
    scenario.Key(PcKey::Down).Keys("\r").Snapshot("prompt");
    std::vector<host::InputEvent> paste;
    std::string pasted;
    for (int i = 0; i < PastedCharacters; ++i) {
        pasted += static_cast<char>('a' + i % 26);
        paste.push_back(*mvtest::TypedKey(pasted.back()));
    }
    scenario.KeysAhead(paste).Snapshot("pasted");
    // The same again into the full field, Home and X in the same read.
    paste.push_back(mvtest::input::Key(PcKey::GreyHome));
    paste.push_back(*mvtest::TypedKey('X'));
    scenario.KeysAhead(paste).Snapshot("pasted and typed after");
    const Outcome outcome = scenario.Run();
    ExpectPromptWindow(outcome.At("prompt"));
    // The field takes 59 characters, and the last cell is typed over by
    // each one after them.
    const std::string full = pasted.substr(0, 59) + pasted.back();
    EXPECT_EQ(outcome.At("pasted").Text(14, 11, 60), full) << outcome.At("pasted").Dump();
    // Home, then X put in before the rest (the prompt starts in insert mode).
    EXPECT_EQ(outcome.At("pasted and typed after").Text(14, 11, 60), "X" + full.substr(0, 59))
        << outcome.At("pasted and typed after").Dump();
}
