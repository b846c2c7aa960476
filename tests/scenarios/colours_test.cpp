// The colours the whole program draws with: those of the MV.SYS found
// through MV, the monochrome set for "/BW" from the word processor and on a
// monochrome adapter, and the rows a large screen brings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/permanent_choices_block.h"
#include "tests/support/scenario.h"
#include "tests/support/screen_facts.h"

namespace {

using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;

// The slots count bytes from facts::ColorChoicesOffset, so each is added to that offset before it
// indexes the MV.SYS image.
constexpr std::size_t WindowFrameSlot = 24;
constexpr std::size_t WindowTitleSlot = 25;
constexpr std::size_t WindowTextSlot = 27;

// The three attributes the menu draws with.
struct MenuColours {
    uint8_t frame;
    uint8_t title;
    uint8_t text;
};
constexpr MenuColours Shipped{0x3F, 0x3E, 0x3F};
constexpr MenuColours MonochromeSet{0x07, 0x0F, 0x07};
// Three different values, none shared with Elsewhere, so a swapped slot or the wrong file shows up
// in a check. Shipped and MonochromeSet use one value for both frame and text and can't tell those
// two apart.
constexpr MenuColours Stored{0x1B, 0x1E, 0x17};     // the home MV.SYS's
constexpr MenuColours Elsewhere{0x4A, 0x4B, 0x4C};  // an MV.SYS that is not read

// Starting from the whole default record keeps the image at its full length, with every byte
// outside the three slots at its default.
std::vector<uint8_t> ChoicesWith(const MenuColours& colours) {
    std::vector<uint8_t> bytes(mv::DefaultPermanentChoices, mv::DefaultPermanentChoices + mv::PermanentChoicesBytes);
    bytes[facts::ColorChoicesOffset + WindowFrameSlot] = colours.frame;
    bytes[facts::ColorChoicesOffset + WindowTitleSlot] = colours.title;
    bytes[facts::ColorChoicesOffset + WindowTextSlot] = colours.text;
    return bytes;
}

// The menu's frames, title, items and highlight in `colours`.
void ExpectMenuIn(const Screen& menu, const MenuColours& colours, int highlightedRow = 9) {
    // The ASSERT leaves only this helper when the title is missing: it spares the checks below,
    // but the calling test goes on.
    ASSERT_NE(menu.Find(2, facts::ProductTitle), 0) << menu.Dump();
    // 0xC9 is the double-line top left corner in code page 437.
    EXPECT_EQ(menu.Character(1, 1), 0xC9);
    EXPECT_TRUE(menu.AttributeRun(1, 1, 80, colours.frame)) << "title frame";
    EXPECT_TRUE(menu.AttributeRun(8, 2, 77, colours.frame)) << "menu frame";
    EXPECT_TRUE(menu.AttributeRun(25, 6, 71, colours.frame)) << "hint frame";
    EXPECT_TRUE(menu.AttributeRun(2, 2, 78, colours.title)) << "title";
    EXPECT_EQ(menu.Text(10, 5, static_cast<int>(facts::MenuItem2.size())), facts::MenuItem2);
    EXPECT_TRUE(menu.AttributeRun(10, 5, static_cast<int>(facts::MenuItem2.size()), colours.text)) << "item 2";
    // The highlight is drawn in the title colour. Item 2 on row 10 was just expected in the text
    // colour, so highlightedRow must not be 10.
    EXPECT_TRUE(menu.AttributeRun(highlightedRow, 5, 10, colours.title)) << "highlighted item";
    EXPECT_EQ(menu.Text(22, 37, 8), " Choose ");
    EXPECT_TRUE(menu.AttributeRun(22, 37, 8, colours.title)) << "hint title";
}

// Home on D: through MV, the current directory on C: holding an MV.SYS of
// its own that must not be read.
struct Drives {
    // Tests declare this before their Scenario, so the directories behind its drives are destroyed
    // after it.
    TempDirectory home;
    TempDirectory current;
};

Scenario WithHomeChoices(const Drives& drives) {
    // Both drives get an MV.SYS, so a read from the wrong one gives frame 0x4A instead of 0x1B
    // rather than a missing file.
    drives.home.Write("MV.SYS", ChoicesWith(Stored));
    drives.current.Write("MV.SYS", ChoicesWith(Elsewhere));
    Scenario scenario;
    scenario.Drive('C', drives.current.Path()).Drive('D', drives.home.Path()).Environment("MV=d:\\");
    return scenario;
}

TEST(Colours, MenuInTheColoursOfTheMvSysFoundThroughMv) {
    struct Case {
        const char* name;
        pc::AdapterKind adapter;
        bool wordProcessor;
        const char* switchText;
        MenuColours expected;
    };
    // The second and fourth rows differ only in wordProcessor, which singles it out as what makes
    // "/BW" count.
    const Case cases[] = {
        {"stand-alone on a VGA", pc::AdapterKind::Vga, false, "", Stored},
        {"stand-alone with /BW: the switch is not looked at", pc::AdapterKind::Vga, false, "/BW", Stored},
        {"from the word processor", pc::AdapterKind::Vga, true, "", Stored},
        {"from the word processor with /BW", pc::AdapterKind::Vga, true, "/BW", MonochromeSet},
        {"from the word processor with /bw: case matters", pc::AdapterKind::Ega, true, "/bw", Stored},
        {"on a CGA", pc::AdapterKind::Cga, false, "", Stored},
        {"on the monochrome adapter", pc::AdapterKind::Monochrome, false, "", MonochromeSet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drives drives;
        Scenario scenario = WithHomeChoices(drives);
        scenario.Adapter(c.adapter).Arguments({"D:\\MV.EXE", c.switchText});
        // This adds to the MV setting from WithHomeChoices; the Stored rows need both variables in
        // place.
        if (c.wordProcessor) scenario.Environment("MVPRINT=1");
        const Outcome outcome = scenario.Keys("y").Snapshot("menu").Run();
        ExpectMenuIn(outcome.At("menu"), c.expected);
    }
}

TEST(Colours, ShippedColoursWithoutAnMvSys) {
    TempDirectory home;
    Scenario scenario;
    // MV is set here, so the shipped colours come from the missing file and not from a missing
    // variable.
    scenario.Drive('C', home.Path()).Environment("MV=C:\\");
    const Outcome outcome = scenario.Keys("y").Snapshot("menu").Run();
    ExpectMenuIn(outcome.At("menu"), Shipped);
}

TEST(Colours, ScreenRowsFollowTheScreenAsFound) {
    struct Case {
        const char* name;
        pc::AdapterKind adapter;
        uint16_t startRows;
        uint16_t rows;
    };
    const Case cases[] = {
        {"VGA at 50 rows", pc::AdapterKind::Vga, 50, 50},
        {"EGA at 43 rows", pc::AdapterKind::Ega, 43, 43},
        {"VGA at 25 rows", pc::AdapterKind::Vga, 25, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory home;
        Scenario scenario;
        scenario.Drive('C', home.Path()).Adapter(c.adapter, c.startRows);
        const Outcome outcome = scenario.Snapshot("opening").Keys("y").Snapshot("menu").Run();
        const Screen& opening = outcome.At("opening");
        EXPECT_EQ(opening.Rows(), c.rows);
        // The question shows the cursor right after it, hidden again on the menu.
        EXPECT_TRUE(opening.CursorVisible()) << opening.Dump();
        // The same position is expected at 25, 43 and 50 rows: the question doesn't move down on a
        // taller screen.
        EXPECT_EQ(opening.CursorRow(), 23);
        EXPECT_EQ(opening.CursorColumn(), 56);
        const Screen& menu = outcome.At("menu");
        EXPECT_EQ(menu.Rows(), c.rows);
        EXPECT_FALSE(menu.CursorVisible());
        // The fixed rows checked here, with the hint frame on row 25, also show that the menu
        // isn't stretched over 43 or 50 rows.
        ExpectMenuIn(menu, Shipped);
    }
}

TEST(Colours, AnEntryModeChangeRewritesTheMvSysWhoseColoursAreShown) {
    Drives drives;
    std::vector<uint8_t> stored = ChoicesWith(Stored);
    stored[facts::SoundEffectsOffset] = 1;
    Scenario scenario = WithHomeChoices(drives);
    // This replaces the file WithHomeChoices has just written, so it must follow that call and
    // come before Run.
    drives.home.Write("MV.SYS", stored);
    scenario.Environment("MVPRINT=1").Arguments({"D:\\MV.EXE", ""});
    // The 3 picks the third menu item and 2 with Enter the new mode. The highlight then stays on
    // that item: the first is on row 9, so the third is on row 11.
    const Outcome outcome = scenario.Keys("y3").Keys("2\r").Snapshot("menu").Run();
    ExpectMenuIn(outcome.At("menu"), Stored, 11);

    std::vector<uint8_t> expected = stored;
    // Only this byte may differ. The whole file is compared, so a rewrite that lost the colours,
    // the sound setting or the length would fail.
    expected[facts::CurrentEntryModeOffset] = 2;
    EXPECT_EQ(drives.home.Read("MV.SYS"), expected);
    // The exact list of names also catches a temporary or backup file left beside MV.SYS.
    EXPECT_EQ(drives.home.Names(), std::vector<std::string>{"MV.SYS"});
    EXPECT_EQ(drives.current.Read("MV.SYS"), ChoicesWith(Elsewhere));
}

}  // namespace
