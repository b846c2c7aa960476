// Control-code entry from the editor: the window of each entry mode, codes
// typed and shown on the page in every mode, Esc as a code in ASCII mode,
// Alt+Esc as the only cancel, the Ctrl letters, and the line's last cell.
#include <gtest/gtest.h>

#include "tests/scenarios/editor_fixture.h"
#include "tests/support/screen_facts.h"

namespace {

using namespace editor;
using host::ModAlt;
using host::ModCtrl;
using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;

// The screen row of the Initialize item on page 1; codes that do not fit on it go on in the row
// below.
constexpr int InitializeRow = 12;
// Where the item's codes begin in a saved description. They are followed by 0xFF, so 1B 40 is
// stored as 1B at 592, 40 at 593 and FF at 594.
constexpr std::size_t InitializeOffset = 592;
// The first cell of the window's code line. The line shows 63 cells, columns 10 to 72, and a
// cursor behind n visible characters stands at LineColumn + n as long as the line has not
// scrolled.
constexpr int LineColumn = 10;

// From page 1 with the Name highlighted: Enter on "Initialize      :".
void OpenInitialize(Scenario& scenario) {
    // The three steps down pass the label and the Yes/No item. From any other starting item the
    // Enter would open something else.
    Press(scenario, PcKey::Down, 3);
    scenario.Keys("\r");
}

// Kept apart from the "\x1b" in key strings, which is Esc without Alt: a code in ASCII mode,
// without effect on the line in the number modes, and the way out on the page.
void AltEsc(Scenario& scenario) { scenario.Key(PcKey::Esc, ModAlt); }

// What differs between the windows of the modes. The titles are centred on 80 columns: the
// hexadecimal one has 24 characters from column 29 to 52, which leaves 28 columns on either side.
struct ModeWindow {
    Mode mode;
    std::string title;
    int titleColumn;
    std::string row13;
    // The row of the last line of the explanation, read from column 34.
    int lastRow;
    std::string lastLine;
    // Listed and not computed from lastRow, as the gap differs: two rows in the number modes (16
    // and 18), one in ASCII mode (20 and 21). The bottom of the frame is two rows below it in all
    // three.
    int editRow;
};

const std::vector<ModeWindow>& Windows() {
    static const std::vector<ModeWindow> windows = {
        {Mode::Hexadecimal, " Hexadecimal Entry Mode ", 29,
         "code should be entered as a hexadecimal number (i.e 0 1A 19).", 16, "press Alt+Esc", 18},
        {Mode::Decimal, " Decimal Entry Mode ", 31, "code should be entered as a decimal number (i.e 0 123 19).", 16,
         "press Alt+Esc", 18},
        {Mode::Ascii, " ASCII Entry Mode ", 32, "code should be entered as an ASCII character by pressing the", 20,
         "Alt+Esc", 21},
    };
    return windows;
}

// The reference points into the static table, so it stays valid for the whole run. The three modes
// are all listed, and the first entry is returned just for a value outside them.
const ModeWindow& WindowOf(Mode mode) {
    for (const ModeWindow& window : Windows()) {
        if (window.mode == mode) return window;
    }
    return Windows()[0];
}

// The code line as the window shows it, trailing blanks dropped.
std::string Line(const Screen& screen, Mode mode) {
    // With the trailing blanks gone, the result cannot tell whether the line ends in a blank.
    // Tests that care about that blank read a fixed width with Text instead.
    std::string text = screen.Text(WindowOf(mode).editRow, LineColumn, 63);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

TEST(EditorCodes, EachModeHasItsOwnWindow) {
    for (const ModeWindow& window : Windows()) {
        SCOPED_TRACE(window.title);
        TempDirectory home;
        Scenario scenario = AtHome(home);
        OpenEditor(scenario, window.mode);
        OpenInitialize(scenario);
        scenario.Snapshot("window");
        // Closes the window without taking the line, so the second snapshot can show that the page
        // came back.
        AltEsc(scenario);
        scenario.Snapshot("page");
        const Outcome outcome = scenario.Run();

        const Screen& shown = outcome.At("window");
        EXPECT_EQ(shown.Text(10, window.titleColumn, static_cast<int>(window.title.size())), window.title)
            << shown.Dump();
        EXPECT_TRUE(shown.AttributeRun(10, window.titleColumn, static_cast<int>(window.title.size()), WindowTitle));
        // Opposite corners of the frame, in columns 9 and 73: the 63 cells of the code line fill
        // the width between them exactly.
        EXPECT_EQ(shown.Character(10, 9), 0xC9);
        EXPECT_EQ(shown.Character(window.editRow + 2, 73), 0xBC);
        EXPECT_EQ(shown.Text(12, 11, 57), "Enter the printer control codes into the line below. Each");
        EXPECT_EQ(shown.Text(13, 11, static_cast<int>(window.row13.size())), window.row13);
        EXPECT_EQ(shown.Text(window.lastRow, 34, static_cast<int>(window.lastLine.size())), window.lastLine);
        EXPECT_TRUE(shown.AttributeRun(12, 11, 57, WindowText));
        EXPECT_TRUE(shown.AttributeRun(window.editRow, LineColumn, 63, InputField));
        EXPECT_EQ(shown.Text(window.editRow + 2, 14, 54),
                  " \x1A  \x1B  Home  End  Ins  Del  Backspace  Enter  Alt+Esc ");
        EXPECT_TRUE(shown.AttributeRun(window.editRow + 2, 14, 54, WindowFrame));
        // Row 5 lies above the window, and its full width has to be grey on black while the window
        // is open.
        EXPECT_TRUE(shown.AttributeRun(5, 1, 80, GreyOnBlack));
        // An empty line opens with the cursor on its first cell. The underline is the insert form;
        // Ins changes it for overwriting.
        EXPECT_EQ(shown.CursorRow(), window.editRow);
        EXPECT_EQ(shown.CursorColumn(), LineColumn);
        EXPECT_TRUE(shown.CursorUnderline());
        // Alt+Esc: back on the page, which is drawn again.
        EXPECT_EQ(PageLine(outcome.At("page")), "Page 1 of 5 pages") << outcome.At("page").Dump();
    }
}

// One pair of codes is typed in hexadecimal, saved, then loaded in the other two modes. The page
// and the code line must each show the same bytes in the form of the current mode.
TEST(EditorCodes, CodesTypedInHexadecimalShowInEveryMode) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario);
    OpenInitialize(scenario);
    scenario.Keys("1B 40").Snapshot("typed").Keys("\r").Snapshot("hexadecimal");
    scenario.Keys("\r").Snapshot("reopened").Keys("\r");  // Enter at once keeps the codes
    SaveAs(scenario, "codes");
    ChooseMode(scenario, Mode::Decimal);
    // "2" and two Enters load the saved file. The next Enter opens Initialize directly because the
    // editor comes back with the item last used highlighted. The final keys close the line, leave
    // the editor and decline the save, so the file stays as first written.
    scenario.Keys("2\r\r").Snapshot("decimal").Keys("\r").Snapshot("decimal line").Keys("\r\x1bn");
    ChooseMode(scenario, Mode::Ascii);
    scenario.Keys("2\r\r").Snapshot("ascii").Keys("\r").Snapshot("ascii line");
    const Outcome outcome = scenario.Run();

    EXPECT_EQ(Line(outcome.At("typed"), Mode::Hexadecimal), "1B 40") << outcome.At("typed").Dump();
    // Five characters fill columns 10 to 14, which puts the cursor on 15.
    EXPECT_EQ(outcome.At("typed").CursorColumn(), LineColumn + 5);
    EXPECT_EQ(Trimmed(outcome.At("hexadecimal"), InitializeRow, ValueColumn), "1B 40")
        << outcome.At("hexadecimal").Dump();
    // The line opens with the codes' text form; the cursor behind its last blank.
    EXPECT_EQ(outcome.At("reopened").Text(18, LineColumn, 7), "1B 40  ");
    // One further than after typing: the text made from the codes has a blank behind each number,
    // so "1B 40 " takes six cells.
    EXPECT_EQ(outcome.At("reopened").CursorColumn(), LineColumn + 6);
    std::vector<uint8_t> file = home.Read("CODES.MVP");
    // An assertion that stops the test, since the lines below index into the file and a missing or
    // short one would be read past its end.
    ASSERT_EQ(file.size(), facts::DescriptionFileBytes) << outcome.last.Dump();
    EXPECT_EQ(file[InitializeOffset], 0x1B);
    EXPECT_EQ(file[InitializeOffset + 1], 0x40);
    EXPECT_EQ(file[InitializeOffset + 2], 0xFF);

    // The same bytes in decimal: 1B is 27 and 40 is 64.
    EXPECT_EQ(Trimmed(outcome.At("decimal"), InitializeRow, ValueColumn), "27 64") << outcome.At("decimal").Dump();
    EXPECT_EQ(outcome.At("decimal line").Text(18, LineColumn, 7), "27 64  ");
    // The page sets a blank behind each code, while the ASCII code line below has them side by
    // side. There Esc takes two cells and @ one, so the cursor ends three cells in.
    EXPECT_EQ(outcome.At("ascii").Text(InitializeRow, ValueColumn, 5), "^[ @ ") << outcome.At("ascii").Dump();
    EXPECT_EQ(Line(outcome.At("ascii line"), Mode::Ascii), "^[@");
    EXPECT_EQ(outcome.At("ascii line").CursorColumn(), LineColumn + 3);
}

// Codes that ASCII mode cannot write as typed (a caret, a blank at the end)
// are shown as they come; Enter on the line unchanged must give back the
// codes it was opened with, not a new reading of their text.
TEST(EditorCodes, AnUnchangedLineKeepsItsCodesInEveryMode) {
    // As ASCII text these codes are "^[^0 ": the caret and the 0 after it look like the pair that
    // stands for a control code, and the last blank is easily lost. Reading that text anew could
    // give other bytes.
    for (const Mode mode : {Mode::Hexadecimal, Mode::Decimal, Mode::Ascii}) {
        SCOPED_TRACE(WindowOf(mode).title);
        TempDirectory home;
        Scenario scenario = AtHome(home);
        OpenEditor(scenario);
        OpenInitialize(scenario);
        scenario.Keys("1B 5E 30 20\r");
        SaveAs(scenario, "codes");
        // The description was entered in hexadecimal, so that mode is already set.
        if (mode != Mode::Hexadecimal) ChooseMode(scenario, mode);
        scenario.Keys("2\r\r").Snapshot("loaded").Keys("\r\r");
        // The loaded description has its name, so no name is asked for. With an empty argument
        // SaveAs leaves out the name and its Enter, which would otherwise reach the menu.
        SaveAs(scenario, "");
        const Outcome outcome = scenario.Run();
        std::vector<uint8_t> file = home.Read("CODES.MVP");
        ASSERT_EQ(file.size(), facts::DescriptionFileBytes) << outcome.last.Dump();
        // The four codes and the 0xFF behind them, to catch a code added at the end as well as one
        // changed or lost.
        const std::vector<uint8_t> codes(file.begin() + InitializeOffset, file.begin() + InitializeOffset + 5);
        EXPECT_EQ(codes, (std::vector<uint8_t>{0x1B, 0x5E, 0x30, 0x20, 0xFF})) << outcome.At("loaded").Dump();
    }
}

TEST(EditorCodes, EscIsACodeInAsciiMode) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario, Mode::Ascii);
    OpenInitialize(scenario);
    // The key string is in two pieces because a hex escape takes in all the hex digits that
    // follow: "\x1bE" would be read as one character, 1BE.
    scenario
        .Keys(
            "\x1b"
            "E")
        .Snapshot("line")
        .Keys("\r")
        .Snapshot("page")
        .Keys("\x1b")
        .Snapshot("leaving");
    const Outcome outcome = scenario.Run();

    EXPECT_EQ(Line(outcome.At("line"), Mode::Ascii), "^[E") << outcome.At("line").Dump();
    EXPECT_EQ(outcome.At("page").Text(InitializeRow, ValueColumn, 5), "^[ E ") << outcome.At("page").Dump();
    // The same key that was a code in the line leaves the editor once Enter has closed the window,
    // and the new code makes it ask about saving.
    EXPECT_TRUE(ShowsSaveQuestion(outcome.At("leaving"))) << outcome.At("leaving").Dump();
}

TEST(EditorCodes, EscNeverCancelsInTheNumberModes) {
    for (Mode mode : {Mode::Hexadecimal, Mode::Decimal}) {
        SCOPED_TRACE(WindowOf(mode).title);
        TempDirectory home;
        Scenario scenario = AtHome(home);
        OpenEditor(scenario, mode);
        OpenInitialize(scenario);
        scenario
            .Keys(
                "12\x1b"
                "3")
            .Snapshot("after esc")
            .Keys("\r")
            .Snapshot("page");
        const Outcome outcome = scenario.Run();
        const Screen& after = outcome.At("after esc");
        EXPECT_EQ(after.Text(10, WindowOf(mode).titleColumn, static_cast<int>(WindowOf(mode).title.size())),
                  WindowOf(mode).title)
            << after.Dump();
        EXPECT_EQ(Line(after, mode), "123");  // the Esc left nothing in the line
        // The three digits are one number. In hexadecimal 123 is 291, more than a byte holds, and
        // 23 is what remains (291 - 256 = 35). In decimal 123 fits and stays whole.
        std::string expected = mode == Mode::Hexadecimal ? "23" : "123";
        EXPECT_EQ(Trimmed(outcome.At("page"), InitializeRow, ValueColumn), expected);
    }
}

TEST(EditorCodes, AltEscCancelsInEveryModeAndLeavesTheCodesAsTheyWere) {
    struct Case {
        Mode mode;
        std::string codes;  // as typed first
        std::string shown;  // on the page
    };
    // Three spellings of the same two bytes, 1B and 40, so the file checks at the end serve each
    // case.
    const Case cases[] = {
        {Mode::Hexadecimal, "1B 40", "1B 40"},
        {Mode::Decimal, "27 64", "27 64"},
        {Mode::Ascii, "\x1b@", "^[ @"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WindowOf(c.mode).title);
        TempDirectory home;
        Scenario scenario = AtHome(home);
        OpenEditor(scenario, c.mode);
        OpenInitialize(scenario);
        // The first Enter takes the codes, the second opens the line again on the same item.
        scenario.Keys(c.codes + "\r\r");
        // Gives the cancel something to discard. In hexadecimal "1B 40 " becomes "1B 477", in
        // ASCII mode the @ and the whole ^[ go and "77" is left; had either been taken, the stored
        // bytes would differ.
        scenario.Key(PcKey::Backspace).Key(PcKey::Backspace).Keys("77");
        AltEsc(scenario);
        scenario.Snapshot("cancelled");
        // The codes taken before the cancel still count as a change, so the save question comes
        // up, and the new description has no name yet.
        SaveAs(scenario, "kept");
        const Outcome outcome = scenario.Run();
        const Screen& cancelled = outcome.At("cancelled");
        EXPECT_EQ(PageLine(cancelled), "Page 1 of 5 pages") << cancelled.Dump();  // still in the editor
        EXPECT_EQ(Trimmed(cancelled, InitializeRow, ValueColumn), c.shown);
        std::vector<uint8_t> file = home.Read("KEPT.MVP");
        ASSERT_EQ(file.size(), facts::DescriptionFileBytes) << outcome.last.Dump();
        EXPECT_EQ(file[InitializeOffset], 0x1B);
        EXPECT_EQ(file[InitializeOffset + 1], 0x40);
        EXPECT_EQ(file[InitializeOffset + 2], 0xFF);
    }
}

TEST(EditorCodes, ACancelAloneChangesNothing) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario);
    OpenInitialize(scenario);
    scenario.Keys("1B");
    AltEsc(scenario);
    // Esc must lead straight to the menu. A cancelled line is no change to the description, so no
    // save question comes between.
    scenario.Snapshot("page").Keys("\x1b").Snapshot("left");
    const Outcome outcome = scenario.Run();
    EXPECT_EQ(Trimmed(outcome.At("page"), InitializeRow, ValueColumn), "") << outcome.At("page").Dump();
    EXPECT_TRUE(ShowsMenu(outcome.At("left"))) << outcome.At("left").Dump();
}

TEST(EditorCodes, CtrlLettersAreControlCodesInAsciiModeOnly) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario, Mode::Ascii);
    OpenInitialize(scenario);
    // Home puts the cursor before the A, which shows that the control code is inserted there and
    // not added at the end. ^C takes two cells, so the cursor moves from column 10 to 12.
    scenario.Keys("AB").Key(PcKey::GreyHome).Key(PcKey::C, ModCtrl).Snapshot("ctrl c");
    scenario.Key(PcKey::A, ModCtrl).Snapshot("ctrl a").Keys("\r").Snapshot("page");
    scenario.Keys(
        "\x1b"
        "n");
    ChooseMode(scenario, Mode::Hexadecimal);
    scenario.Keys("1\r");  // the editor opens again with Initialize highlighted
    // Both Ctrl letters and Tab are pressed between the digits: if one of them left anything in
    // the line, it would no longer read "12".
    scenario.Keys("1").Key(PcKey::C, ModCtrl).Key(PcKey::A, ModCtrl).Key(PcKey::Tab).Keys("2").Snapshot("hex");
    const Outcome outcome = scenario.Run();

    EXPECT_EQ(Line(outcome.At("ctrl c"), Mode::Ascii), "^CAB") << outcome.At("ctrl c").Dump();
    EXPECT_EQ(outcome.At("ctrl c").CursorColumn(), LineColumn + 2);
    EXPECT_EQ(Line(outcome.At("ctrl a"), Mode::Ascii), "^C^AAB");
    EXPECT_EQ(outcome.At("page").Text(InitializeRow, ValueColumn, 10), "^C ^A A B ") << outcome.At("page").Dump();
    EXPECT_EQ(Line(outcome.At("hex"), Mode::Hexadecimal), "12") << outcome.At("hex").Dump();
}

TEST(EditorCodes, BackspaceTakesAControlCodeWhole) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario, Mode::Ascii);
    OpenInitialize(scenario);
    // Esc is stored as one code but shown in two cells. One Backspace has to take both, moving the
    // cursor from column 13 to 11; taking just one would leave a lone caret.
    scenario.Keys("A\x1b").Snapshot("typed").Key(PcKey::Backspace).Snapshot("erased");
    const Outcome outcome = scenario.Run();
    EXPECT_EQ(Line(outcome.At("typed"), Mode::Ascii), "A^[") << outcome.At("typed").Dump();
    EXPECT_EQ(Line(outcome.At("erased"), Mode::Ascii), "A");
    EXPECT_EQ(outcome.At("erased").CursorColumn(), LineColumn + 1);
}

TEST(EditorCodes, AControlCodeDoesNotFitOnTheLastCell) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario, Mode::Ascii);
    OpenInitialize(scenario);
    // Counted from 0, the x's fill cells 0 to 133 and the cursor waits on 134, the last one.
    scenario.Keys(std::string(134, 'x')).Snapshot("at the last cell");
    // Ctrl+C would need two cells where one is left, so the line stays as it was. The Z needs one
    // and still goes in.
    scenario.Key(PcKey::C, ModCtrl).Snapshot("refused").Keys("Z").Snapshot("typed").Keys("\r").Snapshot("page");
    const Outcome outcome = scenario.Run();

    // Cells 72 to 134 are shown, the cursor on the last one.
    const Screen& last = outcome.At("at the last cell");
    // Of the 63 cells in view, 72 to 133 hold the 62 x's and the last is blank.
    EXPECT_EQ(last.Text(21, LineColumn, 63), std::string(62, 'x') + " ") << last.Dump();
    EXPECT_EQ(last.CursorColumn(), LineColumn + 62);
    EXPECT_EQ(outcome.At("refused").Text(21, LineColumn, 63), std::string(62, 'x') + " ");
    EXPECT_EQ(outcome.At("typed").Text(21, LineColumn, 63), std::string(62, 'x') + "Z");
    // Only the first 32 codes are kept: 27 on the item's row, 5 on the next.
    std::string shown;
    // Each code takes two columns, so 27 of them fill 54 and the two blanks compared after them
    // show that a 28th did not follow. The other 5 make up the 32; the Z, 135th in the line, is
    // not among them.
    for (int i = 0; i < 27; ++i) shown += "x ";
    EXPECT_EQ(outcome.At("page").Text(InitializeRow, ValueColumn, 56), shown + "  ") << outcome.At("page").Dump();
    EXPECT_EQ(outcome.At("page").Text(InitializeRow + 1, ValueColumn, 12), "x x x x x   ");
}

TEST(EditorCodes, TheEditingKeysOfTheLine) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario);
    OpenInitialize(scenario);
    // The second Enter reopens the line, so that the editing keys work on text made from stored
    // codes.
    scenario.Keys("1B 40\r\r");
    // Home, two Del, then "0D": the first code replaced.
    scenario.Key(PcKey::GreyHome).Key(PcKey::GreyDel).Key(PcKey::GreyDel).Keys("0D").Snapshot("edited");
    // End, Left twice, Ins (overwrite), "5": the 4 typed over.
    scenario.Key(PcKey::GreyEnd).Key(PcKey::Left).Key(PcKey::Left).Key(PcKey::GreyIns).Snapshot("overwrite");
    // The 5 replaces the 4 and moves the cursor to column 14, Right takes it to 15, and F5 must
    // change neither the text nor the cursor.
    scenario.Keys("5").Key(PcKey::Right).Key(PcKey::F5).Snapshot("end").Keys("\r").Snapshot("page");
    const Outcome outcome = scenario.Run();

    EXPECT_EQ(Line(outcome.At("edited"), Mode::Hexadecimal), "0D 40") << outcome.At("edited").Dump();
    // Home and the two Dels leave the cursor on column 10, and the two inserted characters move it
    // to 12.
    EXPECT_EQ(outcome.At("edited").CursorColumn(), LineColumn + 2);
    EXPECT_FALSE(outcome.At("overwrite").CursorUnderline());
    // End goes behind the last character that is not a blank, column 15, unlike the opening
    // position behind the blank. Two steps left of it is 13, the cell of the 4.
    EXPECT_EQ(outcome.At("overwrite").CursorColumn(), LineColumn + 3);
    EXPECT_EQ(Line(outcome.At("end"), Mode::Hexadecimal), "0D 50");
    EXPECT_EQ(outcome.At("end").CursorColumn(), LineColumn + 5);
    EXPECT_EQ(Trimmed(outcome.At("page"), InitializeRow, ValueColumn), "0D 50");
}

}  // namespace
