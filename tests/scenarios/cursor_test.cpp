// The cursor on every screen, on every adapter kind and row count: shown
// where the user types or answers, hidden everywhere else, and hidden again
// after every prompt, message and list that kept and put back its shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenarios/workflow_fixture.h"

namespace {

using namespace workflow;
using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;

struct Step {
    const char* keys;    // typed before the snapshot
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

TEST(Cursor, ShownOnlyWhereTheUserTypesOnEveryAdapter) {
    struct Case {
        const char* name;
        pc::AdapterKind adapter;
        uint16_t rows;
        uint8_t characterHeight;
    };
    const Case cases[] = {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory home;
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
        EXPECT_TRUE(ShowsMenu(outcome.At(Steps[std::size(Steps) - 1].screen)));
        EXPECT_EQ(home.Names(), (std::vector<std::string>{"EPSON.MVP"}));
    }
}

}  // namespace
