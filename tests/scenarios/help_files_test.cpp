// Where the help file comes from and what it may hold: the Can't Find
// notices, the shipped file for a home without one, the word processor's
// program asked for after help, and help files of any size and content.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/scenarios/help_fixture.h"

namespace {

using namespace helpcheck;
using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;

// The path on row 12 is left out here because it depends on the drive; a test that cares about it
// reads that row itself.
bool ShowsHelpFileNotice(const Screen& screen) {
    return screen.Text(10, 31, 19) == " Can't Find MV.HLP " &&
           screen.Text(11, 27, 27) == "Please make this file ready" &&
           screen.Text(13, 29, 24) == "Press Enter to continue." &&
           screen.Text(14, 22, 38) == "Press Esc to cancel this help request.";
}

// The word processor's program cannot be given up: no Esc line.
bool ShowsCallerNotice(const Screen& screen) {
    // FieldText drops trailing blanks, so an empty result means that columns 11 to 70 of row 14
    // are blank, the row where the other notice offers Esc.
    return screen.Text(10, 31, 19) == " Can't find Miravo " &&
           screen.Text(11, 27, 27) == "Please make this file ready" && workflow::FieldText(screen, 14, 11, 60).empty();
}

// Two help requests are made in one run. The first is given up with Esc; during the second the
// file appears while the notice is up, and the next Enter finds it.
TEST(HelpFile, MissingItAsksForItUntilItIsThereOrEsc) {
    TempDirectory home;
    Scenario scenario = workflow::OnDriveD(home);
    scenario.Keys("y").Snapshot("menu");
    HelpKey(scenario);
    // A letter, and Esc with Alt held, must leave the notice standing: neither counts as the plain
    // Esc that gives up.
    scenario.Snapshot("notice").Keys("x").Key(PcKey::Esc, host::ModAlt).Snapshot("other keys");
    scenario.Keys("\r").Snapshot("still missing").Keys("\x1b").Snapshot("given up");
    const std::vector<uint8_t> help = HelpFile({{MenuHelp, {"Menu help."}}});
    HelpKey(scenario);
    // The step given to Do runs when the script reaches it inside Run, so `home` and `help`,
    // captured by reference, must live until Run returns. Written any earlier, the file would
    // answer the first request and no notice would show.
    scenario.Do([&home, &help] { home.Write("MV.HLP", help); }).Keys("\r").Snapshot("found").Keys("\x1b\x1b");
    const Outcome outcome = scenario.Run();

    const Screen& notice = outcome.At("notice");
    ASSERT_TRUE(ShowsHelpFileNotice(notice)) << notice.Dump();
    // The field starts at column 11, so 25 blanks put the path at column 36, which centres its
    // nine characters in 80 columns.
    EXPECT_EQ(workflow::FieldText(notice, 12, 11, 60), std::string(25, ' ') + "D:\\MV.HLP");
    EXPECT_FALSE(notice.CursorVisible());
    EXPECT_TRUE(ShowsHelpFileNotice(outcome.At("other keys")));
    EXPECT_TRUE(ShowsHelpFileNotice(outcome.At("still missing"))) << "Enter with the file still missing: again";
    EXPECT_TRUE(SameScreen(outcome.At("menu"), outcome.At("given up")));
    // Giving up left HelpContext 0, and the menu sets its number only when
    // it is drawn: the next request begins with the topic list.
    const Screen& found = outcome.At("found");
    ASSERT_TRUE(ShowsHelp(found)) << found.Dump();
    EXPECT_EQ(found.Text(9, 23, 25), " Using the Help System   ");
}

TEST(HelpFile, AHomeWithoutOneUsesTheShippedFile) {
    TempDirectory home;
    TempDirectory shipped;
    shipped.Write("MV.HLP", HelpFile({{MenuHelp, {"Shipped menu help."}}}));
    Scenario scenario = workflow::OnDriveD(home);
    scenario.Drive('Z', shipped.Path()).ShippedHelpFile("Z:\\MV.HLP").Keys("y");
    HelpKey(scenario);
    // The home's file is written between two requests of the same run. A program that remembered
    // where it found the help the first time would show the shipped text again.
    scenario.Snapshot("shipped").Keys("\x1b").Do([&home] {
        home.Write("MV.HLP", HelpFile({{MenuHelp, {"The home's own."}}}));
    });
    HelpKey(scenario);
    scenario.Snapshot("own").Keys("\x1b\x1b");
    const Outcome outcome = scenario.Run();
    EXPECT_EQ(TextRows(outcome.At("shipped"))[0], "Shipped menu help.") << outcome.At("shipped").Dump();
    EXPECT_EQ(TextRows(outcome.At("own"))[0], "The home's own.") << "the home's MV.HLP comes first";
}

TEST(HelpFile, AReadOnlyHelpFileServes) {
    TempDirectory home;
    Scenario scenario = WithHelpFile(home, HelpFile({{MenuHelp, {"Read-only help."}}}));
    // The file is already in place when the drive is protected. A program that asked for write
    // access to MV.HLP would be refused here and could not show the text.
    scenario.WriteProtect('D').Keys("y");
    HelpKey(scenario);
    scenario.Snapshot("help").Keys("\x1b\x1b");
    EXPECT_EQ(TextRows(scenario.Run().At("help"))[0], "Read-only help.");
}

// Started by the word processor, whose program is D:\MV.EXE.
Scenario StartedByWordProcessor(const TempDirectory& home) {
    // The program must exist from the start, because closing the help window looks for it. The
    // tests here need only its presence, so two bytes will do.
    home.Write("MV.EXE", {0x4D, 0x5A});
    // The qualifier matters: without it this function would call itself.
    return workflow::StartedByWordProcessor(home);
}

TEST(HelpFile, AfterHelpTheWordProcessorsProgramIsAskedForUntilItIsThere) {
    TempDirectory home;
    home.Write("MV.HLP", HelpFile({{MenuHelp, {"Menu help."}}}));
    Scenario scenario = StartedByWordProcessor(home);
    scenario.Keys("y").Snapshot("menu");
    HelpKey(scenario);
    // The program is removed while the help window is open, so the Esc that closes the help brings
    // up the notice instead of the menu.
    scenario.Do([&home] { std::filesystem::remove(home.File("MV.EXE")); }).Keys("\x1b").Snapshot("notice");
    HelpKey(scenario);
    // This Enter comes while the program is still gone, so the notice must return. Only after the
    // next step puts the file back does Enter lead to the menu.
    scenario.Keys("\x1b\r").Snapshot("refused").Do([&home] { home.Write("MV.EXE", {0x4D, 0x5A}); });
    scenario.Keys("\r").Snapshot("back").Keys("\x1b");
    const Outcome outcome = scenario.Run();
    const Screen& notice = outcome.At("notice");
    ASSERT_TRUE(ShowsCallerNotice(notice)) << notice.Dump();
    EXPECT_EQ(workflow::FieldText(notice, 12, 11, 60), std::string(25, ' ') + "D:\\MV.EXE");
    EXPECT_TRUE(ShowsCallerNotice(outcome.At("refused"))) << "neither Esc nor the help key leaves it";
    EXPECT_FALSE(ShowsHelp(outcome.At("refused")));
    EXPECT_TRUE(SameScreen(outcome.At("menu"), outcome.At("back")));
}

TEST(HelpFile, StartedOnItsOwnTheWordProcessorsProgramIsNeverAskedFor) {
    TempDirectory home;
    // No MV.EXE is put in this home, so if the program were asked for, its notice would stand in
    // "after" and the comparison with the menu would fail.
    Scenario scenario = WithHelpFile(home, HelpFile({{MenuHelp, {"Menu help."}}}));
    scenario.Keys("y").Snapshot("menu");
    HelpKey(scenario);
    scenario.Keys("\x1b").Snapshot("after").Keys("\x1b");
    const Outcome outcome = scenario.Run();
    EXPECT_TRUE(SameScreen(outcome.At("menu"), outcome.At("after")));
}

// A help file's bytes with a little-endian word or double word put in.
std::vector<uint8_t> WithWord(std::vector<uint8_t> bytes, std::size_t at, uint16_t value) {
    // A vector that is too short grows with zeros, so an index can be built from {}. The bytes
    // come by value, which leaves the caller's copy, such as `good`, unchanged.
    if (bytes.size() < at + 2) bytes.resize(at + 2);
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
    return bytes;
}

std::vector<uint8_t> WithDoubleWord(std::vector<uint8_t> bytes, std::size_t at, uint32_t value) {
    // The low word goes first: 100000 is 186A0h, so the bytes from `at` on are A0 86 01 00.
    bytes = WithWord(std::move(bytes), at, static_cast<uint16_t>(value));
    return WithWord(std::move(bytes), at + 2, static_cast<uint16_t>(value >> 16));
}

// One entry for the menu whose text is `text` as it stands (no ending added).
std::vector<uint8_t> RawText(const std::vector<uint8_t>& text) {
    // The index is 8 bytes: its own length at 0, the number at 2 and the offset at 4. The text
    // follows directly, so both the length and the offset are 8.
    std::vector<uint8_t> file = WithDoubleWord(WithWord(WithWord({}, 0, 8), 2, MenuHelp), 4, 8);
    file.insert(file.end(), text.begin(), text.end());
    return file;
}

TEST(HelpFile, AnyContentIsShownWithoutHarm) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        bool known;            // the menu's number is found
        std::string firstRow;  // row 9, when known
    };
    const std::vector<uint8_t> good = HelpFile({{MenuHelp, {"menu"}}});
    std::vector<uint8_t> longIndex = WithWord(good, 0, 0xFFFF);  // an index longer than the file
    std::vector<uint8_t> manyEntries(6000, 0);                   // 999 entries, most past the bytes read
    manyEntries = WithWord(std::move(manyEntries), 0, 6000);
    // Entries are 6 bytes from byte 2 on, so 4796 = 2 + 6 * 799 is the start of one, with its
    // offset in bytes 4798 to 4801. The 6000-byte file holds it whole, so the expected miss comes
    // from where reading stops, not from the end of the file.
    manyEntries = WithDoubleWord(WithWord(std::move(manyEntries), 4796, MenuHelp), 4798, 0);
    // An entry counts when its number lies inside the index length: the first number fills bytes 2
    // and 3, so a length of 4 finds it and 3 does not. Long lines are cut at 39 characters, the
    // width of the text area.
    const std::vector<Case> cases = {
        {"a file of no bytes", {}, false, ""},
        {"one byte", {0x08}, false, ""},
        {"an index length of 0", WithWord(good, 0, 0), false, ""},
        {"an index length of 3 holds no entry", WithWord(good, 0, 3), false, ""},
        {"an index length of 4 holds the first", WithWord(good, 0, 4), true, "menu"},
        {"an index longer than the file", longIndex, true, "menu"},
        {"an entry cut by the end of the bytes read", manyEntries, false, ""},
        {"an offset past the end", WithDoubleWord(good, 4, 100000), true, ""},
        {"an offset beyond what DOS can seek", WithDoubleWord(good, 4, 0x90000000u), false, ""},
        {"a text without its FFh", RawText({'a', '\r', 'b', '\r'}), true, "a"},
        {"a text without a carriage return", RawText(std::vector<uint8_t>(5000, 'x')), true, std::string(39, 'x')},
        {"a line of 100 characters", RawText([] {
             std::vector<uint8_t> t(100, 'y');
             t.push_back('\r');
             t.push_back(0xFF);
             return t;
         }()),
         true, std::string(39, 'y')},
        {"only FFh", RawText({0xFF}), true, ""},
        {"line feeds shown as characters", RawText({'a', '\n', 'b', '\r', 0xFF}), true, "a\nb"},
        {"4800 carriage returns", RawText(std::vector<uint8_t>(4800, '\r')), true, ""},
        {"zeros", RawText(std::vector<uint8_t>(300, 0)), true, std::string(39, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory home;
        Scenario scenario = WithHelpFile(home, c.file);
        scenario.Keys("y").Snapshot("menu");
        HelpKey(scenario);
        scenario.Snapshot("help");
        // Paging both ways makes the program look for line and page ends in texts that may have
        // none.
        scenario.Key(PcKey::GreyPgDn)
            .Key(PcKey::GreyEnd)
            .Key(PcKey::GreyPgUp)
            .Key(PcKey::GreyHome)
            .Key(PcKey::GreyPgDn);
        scenario.Keys("\x1b").Snapshot("after");
        const Outcome outcome = scenario.Run();
        // The single Esc closes the help but not the menu, so a healthy run ends because the keys
        // ran out.
        ASSERT_EQ(outcome.end, Outcome::End::ScriptEnded) << "the program must still be waiting";
        const Screen& help = outcome.At("help");
        if (c.known) {
            ASSERT_TRUE(ShowsHelp(help)) << help.Dump();
            // An empty firstRow is not compared: for an offset past the end, a lone FFh or only
            // carriage returns, the window just has to open.
            if (!c.firstRow.empty()) {
                // The length comes from the std::string, so the row of 39 zero characters is
                // compared in full.
                EXPECT_EQ(help.Text(9, 23, static_cast<int>(c.firstRow.size())), c.firstRow);
            }
            // Nothing is written outside the window's rows, nor left of it.
            const Screen& menu = outcome.At("menu");
            for (int row = 1; row <= 5; ++row) EXPECT_EQ(help.Row(row), menu.Row(row));
            for (int row = 6; row <= 25; ++row) EXPECT_EQ(help.Text(row, 1, 18), menu.Text(row, 1, 18));
            EXPECT_TRUE(SameScreen(outcome.At("menu"), outcome.At("after")));
        } else {
            EXPECT_TRUE(workflow::ShowsMessage(help, "Unknown Help Request")) << help.Dump();
        }
    }
}

// FFh where a line begins ends the text, the first line as well as any
// other: an index entry that points at the end of the text before shows
// an empty text, not the next text's first line.
TEST(HelpFile, AnFfhWhereALineBeginsEndsTheText) {
    struct Case {
        const char* name;
        std::vector<uint8_t> text;
        std::vector<std::string> shown;
    };
    // In the last case the literal is split because a hex escape takes every hex digit after it,
    // and the b would be read as part of it.
    const std::vector<Case> cases = {
        {"at the first line", {0xFF, 'n', 'e', 'x', 't', '\r', 0xFF}, {}},
        {"at the second line", {'a', '\r', 0xFF, 'n', 'e', 'x', 't', '\r', 0xFF}, {"a"}},
        {"inside a line it is a character",
         {'a', 0xFF, 'b', '\r', 0xFF},
         {"a\xFF"
          "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory home;
        Scenario scenario = WithHelpFile(home, RawText(c.text));
        scenario.Keys("y");
        HelpKey(scenario);
        scenario.Snapshot("help").Keys("\x1b\x1b");
        const Outcome outcome = scenario.Run();
        const Screen& help = outcome.At("help");
        ASSERT_TRUE(ShowsHelp(help)) << help.Dump();
        // Page fills up to eleven rows with empty strings, so this also proves that nothing of
        // "next" shows further down.
        EXPECT_EQ(TextRows(help), Page(c.shown, 1)) << help.Dump();
        // The marker must say that no more follows, so the text after the FFh is not counted as
        // another page either.
        EXPECT_EQ(Marker(help), Separator(NoMore));
    }
}

}  // namespace
