// The cursor on every screen, on every adapter kind and row count: shown
// where the user types or answers, hidden everywhere else, and hidden again
// after every prompt, message and list that kept and put back its shape.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/scenarios/help_fixture.h"
#include "tests/scenarios/workflow_fixture.h"

namespace {

using namespace workflow;
using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;

// The steps form one continuous walk: each begins on the screen the step before it left, so a key
// added or dropped in the middle shifts what the later steps act on.
struct Step {
    // Empty in the first step, which looks at the screen before a key is typed.
    const char* keys;    // typed before the snapshot
    // Serves as the snapshot's name as well as the text of a failure, so it must differ from step
    // to step; that is why the table says "again" or "after" where a screen comes back.
    const char* screen;  // what is then on the screen
    bool cursor;         // whether the cursor shows there
};

// From the opening question through the list, the editor and its prompt,
// the save dialog with a message, the entry mode window, back to the menu.
const Step Steps[] = {
    {"", "the opening question", true},
    {"y", "the menu", false},
    {"2", "the list's directory prompt", true},
    {"\r", "the list of printers", false},
    {"\r", "the editor with the chosen file", false},
    {"\r", "the Name prompt", true},
    {"\r", "the editor after the prompt", false},
    {"\x1b", "the save question", false},
    {"y", "the save directory prompt", true},
    {"q:\r", "the message box over it", false},
    {"\x1b", "the save directory prompt again", true},
    {"d:\\\r", "the menu after the save", false},
    {"3", "the entry mode window", true},
    {"\x1b", "the menu after the entry mode", false},
    {"2d:\\nothere\r", "the message over the list's prompt", false},
    {"\x1b\x1b", "the menu after the list's prompt", false},
};

// Every adapter kind, and every row count each shows.
struct AdapterCase {
    // Goes to SCOPED_TRACE, which names the adapter in a failure inside the loop.
    const char* name;
    pc::AdapterKind adapter;
    uint16_t rows;
    // 0 except in the EGA case that shows 25 rows with characters of 8 lines.
    uint8_t characterHeight;
};
const AdapterCase kAdapterCases[] = {
    {"monochrome", pc::AdapterKind::Monochrome, 25, 0},
    {"CGA", pc::AdapterKind::Cga, 25, 0},
    {"EGA, 25 rows", pc::AdapterKind::Ega, 25, 0},
    {"EGA, 43 rows", pc::AdapterKind::Ega, 43, 0},
    {"EGA, 25 rows of 8 lines", pc::AdapterKind::Ega, 25, 8},
    {"MCGA", pc::AdapterKind::Mcga, 25, 0},
    {"VGA, 25 rows", pc::AdapterKind::Vga, 25, 0},
    {"VGA, 43 rows", pc::AdapterKind::Vga, 43, 0},
    {"VGA, 50 rows", pc::AdapterKind::Vga, 50, 0},
};

// Each adapter gets a directory and a scenario of its own. The whole walk is put together first,
// Run gives one outcome, and a second pass over the same table compares its snapshots, so a wrong
// cursor on one screen does not keep the later ones from being checked.
TEST(Cursor, ShownOnlyWhereTheUserTypesOnEveryAdapter) {
    for (const AdapterCase& c : kAdapterCases) {
        SCOPED_TRACE(c.name);
        TempDirectory home;
        // The list needs a description to offer: the fourth Enter-driven part of the walk opens
        // this file, and saving it to D: writes the same name again.
        home.Write("EPSON.MVP", DescriptionImage("An Epson"));
        Scenario scenario = OnDriveD(home);
        scenario.Adapter(c.adapter, c.rows, c.characterHeight);
        for (const Step& step : Steps) scenario.Keys(step.keys).Snapshot(step.screen);
        const Outcome outcome = scenario.Run();
        for (const Step& step : Steps) {
            const Screen& screen = outcome.At(step.screen);
            EXPECT_EQ(screen.CursorVisible(), step.cursor)
                << step.screen << ": cursor at " << screen.CursorRow() << "," << screen.CursorColumn() << "\n"
                << screen.Dump();
        }
        // A hidden cursor alone would not show that the walk arrived, since a lost key could leave
        // it on another screen without one. Steps has 16 entries, so index 15 is the last menu.
        EXPECT_TRUE(ShowsMenu(outcome.At(Steps[std::size(Steps) - 1].screen)));
        // The save replaced the file it was loaded from, and the refused "q:" left nothing behind
        // in the home directory.
        EXPECT_EQ(home.Names(), (std::vector<std::string>{"EPSON.MVP"}));
    }
}

// The screens the walk above does not reach: help over the menu, the
// nothing-found notice, the editor's label and code prompts, the Printer
// Name dialog and its refusal, the critical-error window and the screen
// saver. Each step acts, then the screen is looked at.
struct Visit {
    // A function and not a key string, because some visits need a modifier, clock ticks or a
    // change to the home directory. It gets both objects as arguments, so the table holds nothing
    // that belongs to one adapter case.
    std::function<void(Scenario&, const TempDirectory& home)> act;
    const char* screen;
    // Has to stand within a single row, as Shows searches row by row. Without it a walk gone
    // astray could pass on a different screen whose cursor is also hidden.
    const char* shows;  // a text somewhere on it, to know it is that screen
    bool cursor;
};

// Rows count from 1, and Find gives 0 when the row lacks the text. The loop goes up to the
// screen's own row count, so a window placed lower on a 43 or 50 row screen is found too.
bool Shows(const Screen& screen, const std::string& text) {
    for (int row = 1; row <= screen.Rows(); ++row) {
        if (screen.Find(row, text) != 0) return true;
    }
    return false;
}

void Type(Scenario& scenario, const char* keys) { scenario.Keys(keys); }

// Built on the first call and shared from then on by both loops of the test and by each adapter
// case. Order matters here as in Steps: a visit starts from the screen the previous one left.
const std::vector<Visit>& Visits() {
    static const std::vector<Visit> visits = {
        {[](Scenario& s, const TempDirectory&) { Type(s, "y"); }, "the menu", " Choose ", false},
        {[](Scenario& s, const TempDirectory&) { s.Key(PcKey::H, host::ModCtrl); }, "help over the menu",
         " Miravo Help ", false},
        {[](Scenario& s, const TempDirectory&) { s.Key(PcKey::Esc); }, "the menu after help", " Choose ", false},
        {[](Scenario& s, const TempDirectory& home) {
             // The removal goes through Do to keep its place among the keys: the earlier help
             // visit still needs the file, and this Ctrl+H must come after it is gone. The lambda
             // holds a reference to the directory, which therefore has to live until Run is over.
             s.Do([&home] { std::filesystem::remove(home.File("MV.HLP")); }).Key(PcKey::H, host::ModCtrl);
         },
         "the help file missing", "Can't Find MV.HLP", false},
        {[](Scenario& s, const TempDirectory&) { s.Key(PcKey::Esc); }, "the menu after the missing help", " Choose ",
         false},
        {[](Scenario& s, const TempDirectory&) { Type(s, "2d:\\empty\r"); }, "the nothing-found notice",
         "No printer descriptions were found!", false},
        {[](Scenario& s, const TempDirectory&) { Type(s, " "); }, "the menu after the notice", " Choose ", false},
        {[](Scenario& s, const TempDirectory&) { Type(s, "1"); }, "the editor", "Page 1 of 5 pages", false},
        {[](Scenario& s, const TempDirectory&) { s.Key(PcKey::Down).Keys("\r"); }, "the label prompt",
         " Enter Printer Description ", true},
        {[](Scenario& s, const TempDirectory&) { s.Key(PcKey::Esc); }, "the editor after the label prompt",
         "Label : ", false},
        {[](Scenario& s, const TempDirectory&) { s.Key(PcKey::Down).Key(PcKey::Down).Keys("\r"); }, "the code entry",
         " Hexadecimal Entry ", true},
        {[](Scenario& s, const TempDirectory&) { s.Key(PcKey::Esc, host::ModAlt); }, "the editor after the code entry",
         "Initialize      :", false},
        {[](Scenario& s, const TempDirectory&) { s.Key(PcKey::Up).Key(PcKey::Up).Key(PcKey::Up).Keys("\r\r"); },
         "the editor with an empty Name", "Name  : Not named!", false},
        {[](Scenario& s, const TempDirectory&) { s.Key(PcKey::Esc).Keys("y\r"); }, "the Printer Name dialog",
         " Printer Name ", true},
        {[](Scenario& s, const TempDirectory&) { Type(s, "\r"); }, "the refusal of an empty Name",
         "A Name: 1-8 letters", false},
        {[](Scenario& s, const TempDirectory&) { s.Key(PcKey::Esc); }, "the Printer Name dialog again",
         " Printer Name ", true},
        {[](Scenario& s, const TempDirectory&) { Type(s, "epson\r"); }, "the menu after saving", " Choose ", false},
        {[](Scenario& s, const TempDirectory&) { Type(s, "1\race\r\x1bya:\r"); }, "the critical-error window",
         "DOS Reports A Disk Error On Drive A:", false},
        {[](Scenario& s, const TempDirectory&) { s.Key(PcKey::Esc); }, "the save prompt after the window",
         "be copied to?", true},
        {[](Scenario& s, const TempDirectory&) { s.Key(PcKey::Esc); }, "the menu after the prompt", " Choose ", false},
        {[](Scenario& s, const TempDirectory&) { s.Ticks(5 * 1024 + 18); }, "the screen saver", "Screen Saver Active",
         false},
        {[](Scenario& s, const TempDirectory&) { Type(s, " "); }, "the menu after the saver", " Choose ", false},
    };
    return visits;
}

// Works like the walk above, with one more check per screen: the expected text must be there
// before the cursor's state means anything.
TEST(Cursor, HiddenOnTheOtherScreensOnEveryAdapter) {
    for (const AdapterCase& c : kAdapterCases) {
        SCOPED_TRACE(c.name);
        TempDirectory home;
        // Exists itself, but nothing is created in it, so a path below it leads nowhere.
        TempDirectory missing;
        // A directory without descriptions, for the visit that answers the list's prompt with
        // "d:\empty" and expects the nothing-found notice.
        MakeDirectory(home, "EMPTY");
        Scenario scenario = helpcheck::WithHelpFile(home, helpcheck::HelpFile({{800, helpcheck::Lines("menu", 3)}}));
        // Drive A is given a directory that does not exist, so the save to "a:" fails and brings
        // up the critical-error window.
        scenario.Drive('A', missing.Path() + "/no-floppy");
        scenario.Adapter(c.adapter, c.rows, c.characterHeight);
        for (const Visit& visit : Visits()) {
            // The action comes first, so the snapshot shows its result under the visit's name.
            visit.act(scenario, home);
            scenario.Snapshot(visit.screen);
        }
        const Outcome outcome = scenario.Run();
        for (const Visit& visit : Visits()) {
            const Screen& screen = outcome.At(visit.screen);
            EXPECT_TRUE(Shows(screen, visit.shows)) << visit.screen << "\n" << screen.Dump();
            EXPECT_EQ(screen.CursorVisible(), visit.cursor)
                << visit.screen << ": cursor at " << screen.CursorRow() << "," << screen.CursorColumn() << "\n"
                << screen.Dump();
        }
        EXPECT_TRUE(ShowsMenu(outcome.At(Visits().back().screen)));
        // EPSON.MVP comes from the name typed in the dialog. The help file was removed on the way,
        // and the second description, "ace", was not written because its save to A: failed. The
        // inner parentheses keep the comma in the braces from splitting the macro's arguments.
        EXPECT_EQ(home.Names(), (std::vector<std::string>{"EMPTY", "EPSON.MVP"}));
    }
}

// Started by a word processor that is not there: the Can't Find notice,
// and the wait after Enter, show no cursor.
TEST(Cursor, HiddenOnTheCantFindNoticeOnEveryAdapter) {
    for (const AdapterCase& c : kAdapterCases) {
        SCOPED_TRACE(c.name);
        TempDirectory home;
        Scenario scenario = StartedByWordProcessor(home);
        scenario.Adapter(c.adapter, c.rows, c.characterHeight);
        // "n" answers the opening question and leads to the notice. The ticks after Enter let time
        // pass, so the second snapshot falls within the wait and not at the keystroke.
        scenario.Keys("n").Snapshot("notice").Keys("\r").Ticks(8).Snapshot("waiting");
        const Outcome outcome = scenario.Run();
        for (const char* name : {"notice", "waiting"}) {
            const Screen& screen = outcome.At(name);
            // Both snapshots look for the same title, because the notice stays on the screen while
            // the wait runs.
            EXPECT_TRUE(Shows(screen, " Can't Find Miravo ")) << name << "\n" << screen.Dump();
            EXPECT_FALSE(screen.CursorVisible())
                << name << ": cursor at " << screen.CursorRow() << "," << screen.CursorColumn();
        }
    }
}

}  // namespace
