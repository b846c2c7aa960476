// The Name, label and pc-name prompts of the editor: their windows, what
// Enter stores, and that Esc leaves everything as it was.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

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
constexpr std::size_t NotInTheRecord = static_cast<std::size_t>(-1);

// The window every prompt shares: rows 5 to 25 blanked, the frame, the hint.
void ExpectPromptWindow(const Screen& screen) {
    EXPECT_EQ(screen.Text(2, 22, 35), facts::ProductTitle) << screen.Dump();  // still shown
    // Sample rows around the window, which covers rows 10 to 16: the first and last blanked row,
    // and the rows next to the frame above and below.
    for (int row : {5, 9, 17, 25}) EXPECT_TRUE(screen.AttributeRun(row, 1, 80, GreyOnBlack)) << "row " << row;
    // The double-lined top left and bottom right corners, which together fix the window's place
    // and size.
    EXPECT_EQ(screen.Character(10, 10), 0xC9);
    EXPECT_EQ(screen.Character(16, 71), 0xBC);
    EXPECT_EQ(screen.Text(15, 16, 49), facts::EntryLegend);
    EXPECT_TRUE(screen.AttributeRun(15, 16, 49, WindowFrame));
    // 0x1A and 0x1B are the right and left arrows of the PC character set.
    EXPECT_EQ(screen.Text(16, 16, 50), " \x1A  \x1B  Home  End  Ins  Del  Backspace  Enter  Esc ");
}

struct Line {
    int row;
    int column;
    const char* text;
};

// One Enter at the prompt: what is typed, and the value the page shows after it.
struct Entry {
    const char* typed;
    const char* shown;
};

// One of the editor's prompts: the item it edits, its window, the entries
// made in it one after another, and the record saved after them.
struct PromptCase {
    const char* name;
    std::function<void(Scenario&)> toItem;  // from page 1 with the Name highlighted
    Line title;                             // on the top edge, row 10
    std::vector<Line> explanation;
    int fieldColumn;  // on row 14
    int fieldWidth;
    const char* atOpen;  // the field's text when the prompt first opens; the cursor after it
    int pageRow;         // where the page shows the value, to the row's end
    int pageColumn;
    std::vector<Entry> entries;  // the first typed into the field as it opened
    const char* savedAs;         // typed at the save's Name dialog; "" when the Name is the file's
    const char* file;
    std::size_t offset;  // where the value is in the record, or NotInTheRecord
    std::string stored;
};

const PromptCase PromptCases[] = {
    {"Name: upper-cased at Enter, the old Name gone with the first character, 8 at most",
     [](Scenario&) {},
     {10, 31, " Enter Printer Name "},
     {{11, 11, "Enter the name of the printer into the line below. The name"},
      {12, 12, "can be up to 8 characters long. Miravo will automatically"},
      {13, 14, "add the .MVP extension when the description is saved."}},
     37,
     8,
     "",
     7,
     13,
     {{"epson", "EPSON"}, {"lq1", "LQ1"}, {"abcdefghij", "ABCDEFGJ"}},  // a full field: the last cell typed over
     "",
     "ABCDEFGJ.MVP",
     NotInTheRecord,
     ""},
    {"label: the old text kept for editing",
     [](Scenario& s) { s.Key(PcKey::Down); },
     {10, 27, " Enter Printer Description "},
     {{12, 16, "Enter the printer description into the line below."},
      {13, 20, "The label can be up to 60 characters long."}},
     11,
     60,
     "",
     8,
     13,
     {{"Laser", "Laser"}, {" 2", "Laser 2"}},
     "laser",
     "LASER.MVP",
     LabelOffset,
     std::string("Laser 2\0", 8)},
    {"pc1 name: \"undefined\" gone with the first character, 15 at most, padded to 15",
     [](Scenario& s) { Press(s, PcKey::GreyPgDn, 2); },
     {10, 33, " Enter pc Name "},
     {{12, 18, "Enter the name of the pc into the line below. The"}, {13, 22, "name can be up to 15 characters long."}},
     33,
     15,
     "undefined",
     7,
     ValueColumn,
     {{"Form feed", "Form feed"}, {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNQ"}, {"Line feed", "Line feed"}},
     "pcs",
     "PCS.MVP",
     PcLabelOffset,
     std::string("Line feed      \0", 16)},
};

TEST(EditorPrompts, EachPromptsWindowAndWhatItsEntriesStore) {
    for (const PromptCase& c : PromptCases) {
        SCOPED_TRACE(c.name);
        TempDirectory home;
        Scenario scenario = AtHome(home);
        OpenEditor(scenario);
        c.toItem(scenario);
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            scenario.Keys("\r");
            if (i == 0) scenario.Snapshot("prompt");
            scenario.Keys(c.entries[i].typed);
            if (i == 0) scenario.Snapshot("typed");
            scenario.Keys("\r").Snapshot("entry " + std::to_string(i));
        }
        SaveAs(scenario, c.savedAs);
        const Outcome outcome = scenario.Run();

        const Screen& prompt = outcome.At("prompt");
        ExpectPromptWindow(prompt);
        const int titleWidth = static_cast<int>(std::strlen(c.title.text));
        EXPECT_EQ(prompt.Text(c.title.row, c.title.column, titleWidth), c.title.text);
        EXPECT_TRUE(prompt.AttributeRun(c.title.row, c.title.column, titleWidth, WindowTitle));
        for (const Line& line : c.explanation) {
            EXPECT_EQ(prompt.Text(line.row, line.column, static_cast<int>(std::strlen(line.text))), line.text);
        }
        const std::string atOpen(c.atOpen);
        EXPECT_EQ(prompt.Text(14, c.fieldColumn, c.fieldWidth),
                  atOpen + std::string(c.fieldWidth - atOpen.size(), ' '));
        EXPECT_TRUE(prompt.AttributeRun(14, c.fieldColumn, c.fieldWidth, InputField));
        EXPECT_EQ(prompt.CursorRow(), 14);
        EXPECT_EQ(prompt.CursorColumn(), c.fieldColumn + static_cast<int>(atOpen.size()));
        // As typed until Enter.
        const std::string typed(c.entries[0].typed);
        EXPECT_EQ(outcome.At("typed").Text(14, c.fieldColumn, c.fieldWidth),
                  typed + std::string(c.fieldWidth - typed.size(), ' '))
            << outcome.At("typed").Dump();
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            const Screen& page = outcome.At("entry " + std::to_string(i));
            EXPECT_EQ(Trimmed(page, c.pageRow, c.pageColumn), c.entries[i].shown)
                << "after «" << c.entries[i].typed << "»\n"
                << page.Dump();
        }

        ASSERT_TRUE(home.Exists(c.file)) << outcome.last.Dump();
        const std::vector<uint8_t> file = home.Read(c.file);
        ASSERT_EQ(file.size(), facts::DescriptionFileBytes);
        if (c.offset != NotInTheRecord) {
            EXPECT_EQ(std::string(file.begin() + c.offset, file.begin() + c.offset + c.stored.size()), c.stored);
        }
    }
}

// At each prompt: text typed and Esc leaves the screen as it was, and no
// change counted, so leaving asks nothing; an Enter that changes nothing
// counts as a change all the same.
TEST(EditorPrompts, EscChangesNothingAndAnUnchangedEnterCountsAsAChange) {
    for (const PromptCase& c : PromptCases) {
        SCOPED_TRACE(c.name);
        TempDirectory home;
        Scenario cancelled = AtHome(home);
        OpenEditor(cancelled);
        c.toItem(cancelled);
        cancelled.Snapshot("before").Keys("\rabc\x1b").Snapshot("cancelled").Keys("\x1b").Snapshot("left");
        const Outcome outcome = cancelled.Run();
        const Screen& before = outcome.At("before");
        for (int row = 1; row <= 25; ++row) {
            EXPECT_EQ(outcome.At("cancelled").Row(row), before.Row(row)) << "row " << row;
        }
        EXPECT_TRUE(ShowsMenu(outcome.At("left"))) << outcome.At("left").Dump();

        Scenario unchanged = AtHome(home);
        OpenEditor(unchanged);
        c.toItem(unchanged);
        unchanged.Snapshot("before").Keys("\r\r").Snapshot("accepted").Keys("\x1b").Snapshot("leaving");
        const Outcome accepted = unchanged.Run();
        EXPECT_EQ(Trimmed(accepted.At("accepted"), c.pageRow, c.pageColumn),
                  Trimmed(accepted.At("before"), c.pageRow, c.pageColumn));
        EXPECT_TRUE(ShowsSaveQuestion(accepted.At("leaving"))) << accepted.At("leaving").Dump();
    }
}

// The pc names in the record: one of blanks alone is stored as
// "undefined", padded as any other; a full one fills its 16 bytes with its
// NUL; one never edited keeps the bytes the reset gave it.
TEST(EditorPrompts, PcNamesInTheRecordBlankFullAndNeverEdited) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario);
    Press(scenario, PcKey::GreyPgDn, 2);
    scenario.Keys("\rForm feed\r\r   \r").Snapshot("page");
    Press(scenario, PcKey::Down, 2);
    scenario.Keys("\rABCDEFGHIJKLMNOPQ\r");
    SaveAs(scenario, "pcs");
    const Outcome outcome = scenario.Run();

    EXPECT_EQ(Trimmed(outcome.At("page"), 7, ValueColumn), "undefined") << outcome.At("page").Dump();
    const std::vector<uint8_t> file = home.Read("PCS.MVP");
    ASSERT_EQ(file.size(), facts::DescriptionFileBytes) << outcome.last.Dump();
    auto label = [&](int pc) {
        return std::string(file.begin() + PcLabelOffset + pc * 16, file.begin() + PcLabelOffset + pc * 16 + 16);
    };
    EXPECT_EQ(label(0), std::string("undefined      \0", 16));
    EXPECT_EQ(label(1), std::string("ABCDEFGHIJKLMNQ\0", 16));
    EXPECT_EQ(label(2), std::string("undefined\0\xFF\xFF\xFF\xFF\xFF\xFF", 16));  // never edited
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
