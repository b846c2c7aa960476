// The five-page editor: what each page shows, the page and item wrapping,
// the highlight kept between visits, the IBM-graphics toggle and the keys
// that mean nothing here.
#include <gtest/gtest.h>

#include "tests/scenarios/editor_fixture.h"
#include "tests/support/screen_facts.h"

namespace {

using namespace editor;
using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;

// One caption line of a page, as ExpectPage looks for it. The caption is compared over its full
// length, so the blanks before a colon matter: "Reset           :" has to line up with "Initialize
// :".
struct Item {
    int row;
    std::string caption;
    std::string value;  // from column 23 (page 1: where its value stands)
};

// The expected look of one page. The items stand in screen order from top to bottom, and the first
// one is where the highlight is on a first visit, which the tests use through items[0].row.
struct Page {
    std::string line;
    std::vector<Item> items;
};

// The table is indexed by page number less one, so page 5 is Pages()[4]. It is built on the first
// call and shared by the tests, which read it through a const reference. The values are those of a
// new description: the pc labels read "undefined" and the codes are blank. Page 1's values are
// left empty here because ExpectPage does not compare them.
const std::vector<Page>& Pages() {
    static const std::vector<Page> pages = {
        {"Page 1 of 5 pages",
         {{7, "Name  :", ""},
          {8, "Label :", ""},
          {9, "This printer displays the IBM graphics characters?", ""},
          {12, "Initialize      :", ""},
          {14, "Reset           :", ""},
          {17, "Superscript ON  :", ""},
          {19, "Superscript OFF :", ""}}},
        {"Page 2 of 5 pages",
         {{7, "Subscript   ON  :", ""},
          {9, "Subscript   OFF :", ""},
          {12, "Underline   ON  :", ""},
          {14, "Underline   OFF :", ""},
          {17, "Bold        ON  :", ""},
          {19, "Bold        OFF :", ""}}},
        {"Page 3 of 5 pages",
         {{7, "pc1 label       :", "undefined"},
          {9, "pc1 codes       :", ""},
          {12, "pc2 label       :", "undefined"},
          {14, "pc2 codes       :", ""},
          {17, "pc3 label       :", "undefined"},
          {19, "pc3 codes       :", ""}}},
        {"Page 4 of 5 pages",
         {{7, "pc4 label       :", "undefined"},
          {9, "pc4 codes       :", ""},
          {12, "pc5 label       :", "undefined"},
          {14, "pc5 codes       :", ""},
          {17, "pc6 label       :", "undefined"},
          {19, "pc6 codes       :", ""}}},
        {"Page 5 of 5 pages", {{12, "pc7 label       :", "undefined"}, {14, "pc7 codes       :", ""}}},
    };
    return pages;
}

// The page's captions in windowText with the first highlighted, its values,
// and nothing else in the page area.
void ExpectPage(const Screen& screen, const Page& page, int highlightedRow) {
    // The page line comes first and carries the dump, so a screen that is on the wrong page can be
    // told at once from one whose items are wrong.
    EXPECT_EQ(PageLine(screen), page.line) << screen.Dump();
    // 17 is the length of "Page 1 of 5 pages", and the five lines have the same length because the
    // page number is a single digit.
    EXPECT_TRUE(screen.AttributeRun(3, 32, 17, WindowText));
    // Indexed directly by screen row. The loop at the end reads up to row 21, which takes 22
    // entries with index 0 unused.
    std::vector<bool> used(22, false);
    for (const Item& item : page.items) {
        used[item.row] = true;
        EXPECT_EQ(screen.Text(item.row, CaptionColumn, static_cast<int>(item.caption.size())), item.caption);
        // The highlight is a colour and not a character: the highlighted caption has the title's
        // attribute and the others have the plain text one. Checking each item this way also
        // proves that no second caption is highlighted.
        uint8_t attribute = item.row == highlightedRow ? WindowTitle : WindowText;
        EXPECT_TRUE(screen.AttributeRun(item.row, CaptionColumn, static_cast<int>(item.caption.size()), attribute))
            << "row " << item.row;
        // Index 5 of the page line is the page digit, as in "Page 1 of 5 pages". Page 1 puts its
        // Name, label and IBM answer at other columns than ValueColumn, so its values are left to
        // the tests that need them.
        if (page.line[5] != '1') {
            EXPECT_EQ(Trimmed(screen, item.row, ValueColumn), item.value) << "row " << item.row;
        }
    }
    // The rows between the items must be blank over the full width and in the frame's attribute,
    // which catches text left behind by a page shown before. On page 5, with items on rows 12 and
    // 14, that covers the other 15 rows from 5 to 21.
    for (int row = 5; row <= 21; ++row) {
        if (used[row]) continue;
        EXPECT_EQ(Trimmed(screen, row, 1), "") << "row " << row;
        EXPECT_TRUE(screen.AttributeRun(row, 1, 80, WindowFrame)) << "row " << row;
    }
}

TEST(EditorPages, CreateOpensPageOneWithEveryValue) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario);
    scenario.Snapshot("page");
    const Outcome outcome = scenario.Run();
    const Screen& page = outcome.At("page");

    EXPECT_EQ(page.Text(2, 22, 35), facts::ProductTitle) << page.Dump();
    EXPECT_TRUE(page.AttributeRun(2, 22, 35, WindowTitle));
    // 0xC9 is the double-lined top left corner of the PC character set. One box starts on row 1
    // and the box with the key hints starts on row 22.
    EXPECT_EQ(page.Character(1, 1), 0xC9);
    EXPECT_EQ(page.Character(22, 1), 0xC9);
    EXPECT_EQ(page.Text(23, 4, 72), "Use PgUp and PgDn to change pages, arrow keys to highlight what you want");
    EXPECT_EQ(page.Text(24, 5, 71), "to change, Enter to make the change and Esc to return to the main menu.");
    EXPECT_TRUE(page.AttributeRun(23, 4, 72, WindowText));
    ExpectPage(page, Pages()[0], 7);
    // Page 1's own values, which ExpectPage passes over. Name and label show a placeholder text
    // while they are empty.
    EXPECT_EQ(page.Text(7, 13, 10), "Not named!");
    EXPECT_EQ(page.Text(8, 13, 12), "Not labeled!");
    EXPECT_EQ(page.Text(9, 56, 3), "Yes");
    EXPECT_TRUE(page.AttributeRun(7, 13, 10, WindowText));
    // The four code fields of page 1 start without codes. They do use ValueColumn, so they can be
    // read like the values of the other pages.
    for (int row : {12, 14, 17, 19}) EXPECT_EQ(Trimmed(page, row, ValueColumn), "") << "row " << row;
}

TEST(EditorPages, PgDnAndPgUpTurnThePagesAndWrap) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario);
    // Four presses lead from page 1 to page 5, and each snapshot is named after the page it should
    // show, "down2" to "down5".
    for (int page = 2; page <= 5; ++page) {
        scenario.Key(PcKey::GreyPgDn).Snapshot("down" + std::to_string(page));
    }
    // From page 5 one more PgDn must give page 1, and PgUp from there must give page 5 again. The
    // last step uses the keypad's PgUp, so both key variants are covered.
    scenario.Key(PcKey::GreyPgDn).Snapshot("wrapped to 1");
    scenario.Key(PcKey::GreyPgUp).Snapshot("back to 5");
    scenario.Key(PcKey::KpPgUp).Snapshot("keypad to 4");
    const Outcome outcome = scenario.Run();

    for (int page = 2; page <= 5; ++page) {
        const Page& expected = Pages()[page - 1];
        // A page not visited before has its first item highlighted. That is row 7 on pages 2 to 4
        // but row 12 on page 5.
        ExpectPage(outcome.At("down" + std::to_string(page)), expected, expected.items[0].row);
    }
    ExpectPage(outcome.At("wrapped to 1"), Pages()[0], 7);
    ExpectPage(outcome.At("back to 5"), Pages()[4], 12);
    ExpectPage(outcome.At("keypad to 4"), Pages()[3], 7);
}

TEST(EditorPages, UpAndDownMoveTheHighlightAndWrapOnEveryPage) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario);
    // Up from the first item, row 7, wraps to the last, row 19, and Down from there wraps back to
    // row 7.
    scenario.Key(PcKey::Up).Snapshot("page 1 up").Key(PcKey::Down).Snapshot("page 1 down");
    // The steps go from item to item and not from row to row: 7, 8, 9, then 12.
    Press(scenario, PcKey::Down, 3);
    scenario.Snapshot("page 1 item 4");
    scenario.Key(PcKey::GreyPgDn).Key(PcKey::Up).Snapshot("page 2 up");
    // Three presses lead from page 2 to page 5. It has two items, so Up from row 12 wraps to 14
    // and the keypad's Down wraps back to 12.
    Press(scenario, PcKey::GreyPgDn, 3);
    scenario.Key(PcKey::Up).Snapshot("page 5 up").Key(PcKey::KpDown).Snapshot("page 5 down");
    const Outcome outcome = scenario.Run();

    EXPECT_EQ(HighlightedRows(outcome.At("page 1 up")), std::vector<int>{19}) << outcome.At("page 1 up").Dump();
    EXPECT_EQ(HighlightedRows(outcome.At("page 1 down")), std::vector<int>{7});
    EXPECT_EQ(HighlightedRows(outcome.At("page 1 item 4")), std::vector<int>{12});
    EXPECT_EQ(HighlightedRows(outcome.At("page 2 up")), std::vector<int>{19});
    EXPECT_EQ(HighlightedRows(outcome.At("page 5 up")), std::vector<int>{14});
    EXPECT_EQ(HighlightedRows(outcome.At("page 5 down")), std::vector<int>{12});
}

TEST(EditorPages, EachPageKeepsItsHighlightAcrossVisitsOfTheEditor) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario);
    Press(scenario, PcKey::Down, 3);                 // page 1: Initialize
    scenario.Key(PcKey::GreyPgDn).Key(PcKey::Down);  // page 2: Subscript OFF
    // Coming back to page 1 must find row 12 highlighted, although the highlight on page 2 was
    // moved in between: each page has its own.
    scenario.Key(PcKey::GreyPgUp).Snapshot("page 1 again");
    scenario.Keys("\x1b").Snapshot("menu");  // nothing changed: straight back to the menu
    scenario.Keys("1").Snapshot("reopened").Key(PcKey::GreyPgDn).Snapshot("page 2 reopened");
    const Outcome outcome = scenario.Run();

    EXPECT_EQ(HighlightedRows(outcome.At("page 1 again")), std::vector<int>{12});
    EXPECT_TRUE(ShowsMenu(outcome.At("menu"))) << outcome.At("menu").Dump();
    const Screen& reopened = outcome.At("reopened");
    EXPECT_EQ(PageLine(reopened), "Page 1 of 5 pages") << reopened.Dump();
    EXPECT_EQ(HighlightedRows(reopened), std::vector<int>{12});
    EXPECT_EQ(HighlightedRows(outcome.At("page 2 reopened")), std::vector<int>{9});
}

TEST(EditorPages, EnterOnTheIbmQuestionTogglesItAndCountsAsAChange) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario);
    // Two steps down, from row 7 over row 8 to the question on row 9.
    Press(scenario, PcKey::Down, 2);
    // The answer starts as Yes, so three Enters give No, Yes and No. The odd number leaves it
    // different from the start when Esc is pressed.
    scenario.Keys("\r").Snapshot("no").Keys("\r").Snapshot("yes").Keys("\r").Keys("\x1b").Snapshot("leaving");
    const Outcome outcome = scenario.Run();

    // The blank after "No" is compared too, since otherwise the s of the former "Yes" could stay
    // on the screen unnoticed.
    EXPECT_EQ(outcome.At("no").Text(9, 56, 3), "No ") << outcome.At("no").Dump();
    EXPECT_EQ(HighlightedRows(outcome.At("no")), std::vector<int>{9});
    EXPECT_EQ(outcome.At("yes").Text(9, 56, 3), "Yes");
    EXPECT_TRUE(ShowsSaveQuestion(outcome.At("leaving"))) << outcome.At("leaving").Dump();
}

TEST(EditorPages, KeysThatMeanNothingChangeNothing) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario);
    // The highlight is moved off the first item beforehand, so that a Home key that jumped to the
    // top would show as a change.
    scenario.Key(PcKey::Down).Snapshot("before");
    scenario.Key(PcKey::Left).Key(PcKey::Right).Key(PcKey::GreyHome).Key(PcKey::F2).Keys("x \t");
    scenario.Key(PcKey::Esc, host::ModAlt).Snapshot("after").Keys("\x1b").Snapshot("left");
    const Outcome outcome = scenario.Run();

    const Screen& before = outcome.At("before");
    const Screen& after = outcome.At("after");
    // Text and attributes are both compared, because a moved highlight changes no character. The
    // attribute check is an ASSERT, so the first wrong cell ends the test instead of reporting up
    // to 2000 of them.
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(after.Row(row), before.Row(row)) << "row " << row;
        for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(after.Attribute(row, column), before.Attribute(row, column)) << row << "," << column;
        }
    }
    // Nothing was changed, so Esc goes straight back to the menu.
    EXPECT_TRUE(ShowsMenu(outcome.At("left"))) << outcome.At("left").Dump();
}

}  // namespace
