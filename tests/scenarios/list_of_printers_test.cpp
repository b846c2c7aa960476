// Modify and the list of printers: the directory prompt, the pages, the
// order of the names, the highlight, and what choosing one loads.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/scenarios/workflow_fixture.h"
#include "tests/support/screen_facts.h"

namespace {

using namespace workflow;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;

// Files NAME01.MVP, NAME02.MVP, ... labelled "Label of NAMEnn".
void WriteNumberedFiles(const TempDirectory& home, int count, const std::string& directory = "") {
    for (int i = 1; i <= count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "NAME%03d", i);
        home.Write(directory + name + std::string(".MVP"), DescriptionImage(std::string("Label of ") + name));
    }
}

// Modify from the menu and the list of `directory` (typed over what is offered).
void ListFromMenu(Scenario& scenario, const std::string& directory) { scenario.Keys("y2").Keys(directory + "\r"); }

std::string EntryName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "NAME%03d.MVP", number);
    return name;
}

TEST(ListOfPrinters, TheDirectoryPromptOffersTheHome) {
    TempDirectory home;
    Scenario scenario = OnDriveD(home);
    scenario.Keys("y2").Snapshot("prompt").Keys("\x1b").Snapshot("after");
    const Outcome outcome = scenario.Run();
    const Screen& prompt = outcome.At("prompt");
    EXPECT_EQ(prompt.Text(10, 33, 18), " List Of Printers ") << prompt.Dump();
    EXPECT_TRUE(prompt.AttributeRun(10, 33, 18, WindowTitle));
    EXPECT_EQ(prompt.Text(12, 23, 35), "Where are the printer descriptions?");
    EXPECT_EQ(FieldText(prompt, 13, 11, 60), "D:\\");
    EXPECT_TRUE(ShowsMenu(outcome.At("after")));
}

TEST(ListOfPrinters, ThirteenFilesFillOnePage) {
    TempDirectory home;
    WriteNumberedFiles(home, 13);
    Scenario scenario = OnDriveD(home);
    ListFromMenu(scenario, "d:");
    scenario.Snapshot("list").Key(host::PcKey::Down).Snapshot("down").Key(host::PcKey::GreyPgDn).Snapshot("pgdn");
    scenario.Keys("\x1b").Snapshot("after");
    const Outcome outcome = scenario.Run();

    const Screen& list = outcome.At("list");
    EXPECT_EQ(list.Text(6, 1, 1), "\xC9") << list.Dump();
    // Centred on column 39, with the pattern as typed.
    EXPECT_EQ(list.Text(6, 28, 22), " Printers in d:\\*.MVP ");
    EXPECT_TRUE(list.AttributeRun(6, 28, 22, WindowTitle));
    EXPECT_EQ(list.Text(6, 27, 1), "\xCD");
    EXPECT_EQ(list.Text(7, 3, 28), "Printer          Description");
    EXPECT_EQ(list.Text(7, 50, 29), "13 Printer Descriptions Found");
    EXPECT_EQ(list.Text(8, 1, 3), "\xCC\xCD\xCD");
    EXPECT_EQ(list.Character(8, 80), 0xB9);
    for (int i = 1; i <= 13; ++i) {
        EXPECT_EQ(list.Text(8 + i, 3, 11), EntryName(i)) << "row " << 8 + i;
        EXPECT_EQ(list.Text(8 + i, 20, 16), "Label of NAME" + EntryName(i).substr(4, 3));
    }
    EXPECT_EQ(list.Text(23, 36, 7), "No More");
    EXPECT_EQ(list.Text(24, 2, 78).find("Use \x18 or \x19 to navigate, Enter to select"), 19u);
    EXPECT_EQ(list.Text(25, 10, 59), " PgUp for previous page, PgDn for next page, Esc to cancel ");
    // The highlight: the first entry in windowTitle, then the second.
    EXPECT_TRUE(list.AttributeRun(9, 3, 11, WindowTitle));
    EXPECT_TRUE(list.AttributeRun(10, 3, 11, WindowText));
    const Screen& down = outcome.At("down");
    EXPECT_TRUE(down.AttributeRun(9, 3, 11, WindowText));
    EXPECT_TRUE(down.AttributeRun(10, 3, 11, WindowTitle));
    // No second page: PgDn changes nothing.
    EXPECT_EQ(outcome.At("pgdn").Text(9, 3, 11), EntryName(1));
    EXPECT_TRUE(outcome.At("pgdn").AttributeRun(10, 3, 11, WindowTitle));
    // Esc in the list: back to the menu, not into the editor.
    EXPECT_TRUE(ShowsMenu(outcome.At("after"))) << outcome.At("after").Dump();
}

TEST(ListOfPrinters, FourteenFilesMakeTwoPages) {
    TempDirectory home;
    WriteNumberedFiles(home, 14);
    Scenario scenario = OnDriveD(home);
    ListFromMenu(scenario, "d:");
    scenario.Snapshot("first");
    scenario.Key(host::PcKey::GreyPgDn).Snapshot("second");
    scenario.Key(host::PcKey::Down).Key(host::PcKey::GreyPgDn).Snapshot("still second");
    scenario.Key(host::PcKey::GreyPgUp).Snapshot("back");
    scenario.Key(host::PcKey::Up).Key(host::PcKey::GreyPgUp).Snapshot("still first").Keys("\x1b");
    const Outcome outcome = scenario.Run();

    const Screen& first = outcome.At("first");
    EXPECT_EQ(first.Text(23, 36, 6), " More ") << first.Dump();
    EXPECT_TRUE(first.AttributeRun(23, 36, 6, WindowFrame | Blink));
    EXPECT_EQ(first.Text(7, 50, 29), "14 Printer Descriptions Found");
    EXPECT_EQ(first.Text(21, 3, 11), EntryName(13));

    const Screen& second = outcome.At("second");
    EXPECT_EQ(second.Text(9, 3, 11), EntryName(14)) << second.Dump();
    EXPECT_EQ(second.Text(10, 3, 11), std::string(11, ' '));
    EXPECT_EQ(second.Text(23, 36, 7), "No More");
    EXPECT_TRUE(second.AttributeRun(9, 3, 11, WindowTitle));
    // Down past the last entry and PgDn on the last page do nothing.
    EXPECT_EQ(outcome.At("still second").Text(9, 3, 11), EntryName(14));
    EXPECT_TRUE(outcome.At("still second").AttributeRun(9, 3, 11, WindowTitle));

    const Screen& back = outcome.At("back");
    EXPECT_EQ(back.Text(9, 3, 11), EntryName(1)) << back.Dump();
    EXPECT_EQ(back.Text(23, 36, 6), " More ");
    EXPECT_TRUE(outcome.At("still first").AttributeRun(9, 3, 11, WindowTitle));
}

TEST(ListOfPrinters, APageHoldsTheRowsOfTheScreenBelowTwelve) {
    struct RowsCase {
        uint16_t rows;
        int perPage;
    };
    for (const RowsCase c : {RowsCase{25, 13}, RowsCase{43, 31}, RowsCase{50, 38}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows");
        TempDirectory home;
        WriteNumberedFiles(home, c.perPage + 1);
        Scenario scenario = OnDriveD(home);
        // 43 rows are an EGA's, 50 a VGA's (a VGA found in 43 rows uses 25).
        scenario.Adapter(c.rows == 43 ? pc::AdapterKind::Ega : pc::AdapterKind::Vga, c.rows);
        ListFromMenu(scenario, "d:");
        scenario.Snapshot("first").Key(host::PcKey::GreyPgDn).Snapshot("second").Keys("\x1b");
        const Outcome outcome = scenario.Run();

        const Screen& first = outcome.At("first");
        ASSERT_EQ(first.Rows(), c.rows);
        const int last = 8 + c.perPage;
        EXPECT_EQ(first.Text(last, 3, 11), EntryName(c.perPage)) << first.Dump();
        EXPECT_EQ(first.Text(last + 1, 3, 11), std::string(11, ' '));
        EXPECT_EQ(first.Text(c.rows - 2, 36, 6), " More ");
        EXPECT_EQ(first.Character(c.rows, 1), 0xC8);
        EXPECT_EQ(first.Text(c.rows, 10, 59), " PgUp for previous page, PgDn for next page, Esc to cancel ");
        EXPECT_NE(first.Text(c.rows - 1, 2, 78).find("Enter to select"), std::string::npos);
        EXPECT_EQ(outcome.At("second").Text(9, 3, 11), EntryName(c.perPage + 1));
        EXPECT_EQ(outcome.At("second").Text(c.rows - 2, 36, 7), "No More");
    }
}

TEST(ListOfPrinters, NamesComeInByteOrderWhateverTheDirectoryOrder) {
    TempDirectory home;
    for (const char* name : {"IBM2.MVP", "EPSON.MVP", "A_B.MVP", "ACE.MVP", "A1.MVP", "A.MVP", "AB.MVP"}) {
        home.Write(name, DescriptionImage(name));
    }
    home.Write("README.TXT", {0});
    for (const bool reversed : {false, true}) {
        Scenario scenario = OnDriveD(home);
        if (reversed) scenario.ReverseDirectoryOrder('D');
        ListFromMenu(scenario, "d:");
        scenario.Snapshot("list").Keys("\x1b");
        const Outcome outcome = scenario.Run();
        const Screen& list = outcome.At("list");
        // "." (2Eh) before "1" (31h) before "B" (42h) before "_" (5Fh).
        const std::vector<std::string> expected = {"A.MVP",   "A1.MVP",    "AB.MVP",  "ACE.MVP",
                                                   "A_B.MVP", "EPSON.MVP", "IBM2.MVP"};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(FieldText(list, static_cast<int>(9 + i), 3, 12), expected[i]) << list.Dump();
        }
        EXPECT_EQ(FieldText(list, 16, 3, 12), "");
        EXPECT_EQ(list.Text(7, 50, 28), "7 Printer Descriptions Found");
    }
}

TEST(ListOfPrinters, OnlyTwoHundredAndFiftyFiveAreTaken) {
    TempDirectory home;
    WriteNumberedFiles(home, 260);
    Scenario scenario = OnDriveD(home);
    ListFromMenu(scenario, "d:");
    scenario.Snapshot("list");
    for (int page = 1; page < 20; ++page) scenario.Key(host::PcKey::GreyPgDn);
    scenario.Snapshot("last").Keys("\x1b");
    const Outcome outcome = scenario.Run();

    const Screen& list = outcome.At("list");
    EXPECT_EQ(list.Text(7, 50, 30), "255 Printer Descriptions Found") << list.Dump();
    // Sorted, whichever 255 the search gave first.
    for (int row = 9; row < 21; ++row) EXPECT_LT(list.Text(row, 3, 12), list.Text(row + 1, 3, 12));
    // 255 = 19 pages of 13 and 8 on the twentieth.
    const Screen& last = outcome.At("last");
    EXPECT_NE(FieldText(last, 16, 3, 12), "") << last.Dump();
    EXPECT_EQ(FieldText(last, 17, 3, 12), "");
    EXPECT_EQ(last.Text(23, 36, 7), "No More");
}

TEST(ListOfPrinters, FromEnterToTheFirstPageALongDirectoryIsReadOnce) {
    // The search reads the directory's names once; the labels are read by
    // their names (in upper, lower or any case: as the search showed them),
    // the directory by its own, and the next page reads no names at all.
    TempDirectory home;
    constexpr int kOtherFiles = 400;
    constexpr int kDescriptions = 20;
    for (int i = 0; i < kOtherFiles; ++i) home.Write("MV/F" + std::to_string(i) + ".TXT", {});
    WriteNumberedFiles(home, kDescriptions, "MV/");
    home.Write("MV/lower.mvp", DescriptionImage("In lower case"));
    home.Write("MV/Mixed.Mvp", DescriptionImage("In mixed case"));
    Scenario scenario = OnDriveD(home);
    scenario.Keys("y2").Keys("d:\\mv").Snapshot("typed").Keys("\r").Snapshot("list");
    scenario.Key(host::PcKey::GreyPgDn).Snapshot("second page").Keys("\x1b");
    const Outcome outcome = scenario.Run();

    const Screen& list = outcome.At("list");
    EXPECT_EQ(list.Text(7, 50, 29), "22 Printer Descriptions Found") << list.Dump();
    EXPECT_EQ(list.Text(9, 3, 9), "LOWER.MVP");
    EXPECT_EQ(list.Text(9, 20, 13), "In lower case");
    EXPECT_EQ(list.Text(10, 3, 9), "MIXED.MVP");
    EXPECT_EQ(list.Text(10, 20, 13), "In mixed case");
    EXPECT_EQ(outcome.At("second page").Text(9, 3, 11), EntryName(12)) << outcome.At("second page").Dump();
    const auto namesRead = [&outcome](const char* snapshot) { return outcome.directoryNamesRead.at(snapshot); };
    EXPECT_EQ(namesRead("list") - namesRead("typed"), static_cast<uint32_t>(kOtherFiles + kDescriptions + 2));
    EXPECT_EQ(namesRead("second page"), namesRead("list"));
}

// The notice in the " List Of Printers " window: its two lines as the 60
// cells of rows 12 and 13, the legend, and the menu after any key.
void ExpectListNotice(const Outcome& outcome, const std::string& row12, const std::string& row13) {
    const Screen& notice = outcome.At("notice");
    EXPECT_EQ(notice.Text(10, 33, 18), " List Of Printers ") << notice.Dump();
    EXPECT_EQ(notice.Text(12, 11, 60), row12);
    EXPECT_TRUE(notice.AttributeRun(12, 11, 60, WindowTitle));
    EXPECT_EQ(notice.Text(13, 11, 60), row13);
    EXPECT_EQ(notice.Text(14, 27, 27), facts::AnyKeyLegend);
    EXPECT_TRUE(ShowsMenu(outcome.At("after"))) << outcome.At("after").Dump();
}

TEST(ListOfPrinters, NothingFoundShowsTheNoticeAndGoesBackToTheMenu) {
    TempDirectory home;
    MakeDirectory(home, "EMPTY");
    Scenario scenario = OnDriveD(home);
    ListFromMenu(scenario, "d:\\empty");
    scenario.Snapshot("notice").Keys("x").Snapshot("after");
    const Outcome outcome = scenario.Run();

    const std::string nothing = "No printer descriptions were found!";
    const std::string pattern = "d:\\empty\\*.MVP";
    ExpectListNotice(outcome, std::string(12, ' ') + nothing + std::string(13, ' '),
                     std::string(23, ' ') + pattern + std::string(23, ' '));
}

// A directory this user may not list (the scripted host refuses it, as
// mode 0311 would): the notice says it cannot be read rather than that
// there is nothing in it, and nothing in it changes.
TEST(ListOfPrinters, ADirectoryThatCannotBeListedIsSaidToBeUnreadable) {
    TempDirectory home;
    const std::vector<uint8_t> image = DescriptionImage("Epson FX-80");
    home.Write("LOCKED/EPSON.MVP", image);
    Scenario scenario = OnDriveD(home);
    scenario.Unreadable(home.File("LOCKED"));
    ListFromMenu(scenario, "d:\\locked");
    scenario.Snapshot("notice").Keys("x").Snapshot("after");
    const Outcome outcome = scenario.Run();

    const std::string unreadable = "This directory cannot be read!";
    const std::string pattern = "d:\\locked\\*.MVP";
    ExpectListNotice(outcome, std::string(15, ' ') + unreadable + std::string(15, ' '),
                     std::string(22, ' ') + pattern + std::string(23, ' '));
    EXPECT_EQ(home.Read("LOCKED/EPSON.MVP"), image);
    EXPECT_EQ(home.Names("LOCKED"), std::vector<std::string>{"EPSON.MVP"});
}

TEST(ListOfPrinters, ALongPatternKeepsItsEndAndTheFrame) {
    // A 60-character directory: D:\ and six directories of eight letters, then XYZ.
    const std::string directory = "D:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\XYZ";
    ASSERT_EQ(directory.size(), 60u);
    const std::string hostDirectory = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/XYZ";
    TempDirectory home;
    MakeDirectory(home, hostDirectory);
    const std::string emptyDirectory = directory.substr(0, 57) + "EMP";
    MakeDirectory(home, "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/EMP");
    home.Write(hostDirectory + "/ONE.MVP", DescriptionImage("One"));

    Scenario scenario = OnDriveD(home);
    ListFromMenu(scenario, directory);
    scenario.Snapshot("list").Keys("\x1b");
    scenario.Keys("2").Keys(emptyDirectory + "\r").Snapshot("notice").Keys("x");
    const Outcome outcome = scenario.Run();

    const Screen& list = outcome.At("list");
    EXPECT_EQ(list.Character(6, 1), 0xC9) << list.Dump();
    EXPECT_EQ(list.Character(6, 80), 0xBB);
    // " Printers in " + the pattern's last 64 characters + " ": 78 cells from column 2.
    const std::string pattern = directory + "\\*.MVP";
    EXPECT_EQ(list.Text(6, 2, 78), " Printers in " + pattern.substr(pattern.size() - 64) + " ");
    EXPECT_EQ(list.Text(7, 50, 28), "1 Printer Descriptions Found");

    const Screen& notice = outcome.At("notice");
    const std::string longPattern = emptyDirectory + "\\*.MVP";
    EXPECT_EQ(notice.Text(13, 11, 60), longPattern.substr(longPattern.size() - 60)) << notice.Dump();
    EXPECT_EQ(notice.Character(13, 10), 0xBA);
    EXPECT_EQ(notice.Character(13, 71), 0xBA);
}

TEST(ListOfPrinters, ChoosingAFileLoadsItWithItsNameAndDirectoryAsTyped) {
    TempDirectory home;
    home.Write("MV/ACE.MVP", DescriptionImage("The ace printer"));
    home.Write("MV/EPSON.MVP", DescriptionImage("Epson FX-80"));
    Scenario scenario = OnDriveD(home);
    ListFromMenu(scenario, "d:\\mv");
    scenario.Key(host::PcKey::Down).Keys("\r").Snapshot("editor");
    scenario.Keys("\x1b").Snapshot("menu").Keys("2").Snapshot("offered").Keys("\x1b");
    const Outcome outcome = scenario.Run();

    const Screen& editor = outcome.At("editor");
    ASSERT_TRUE(ShowsEditor(editor)) << editor.Dump();
    EXPECT_EQ(editor.Text(7, 13, 5), "EPSON");
    EXPECT_EQ(editor.Text(8, 13, 11), "Epson FX-80");
    // Leaving without a change asks nothing.
    EXPECT_TRUE(ShowsMenu(outcome.At("menu")));
    EXPECT_EQ(FieldText(outcome.At("offered"), 13, 11, 60), "d:\\mv");
}

TEST(ListOfPrinters, AFileInTheRootLeavesTheBareDrive) {
    TempDirectory home;
    TempDirectory floppy;
    floppy.Write("EPSON.MVP", DescriptionImage("Epson"));
    Scenario scenario = OnDriveD(home);
    scenario.Drive('A', floppy.Path());
    ListFromMenu(scenario, "a:");
    scenario.Keys("\r\x1b").Keys("2").Snapshot("offered").Keys("\r").Snapshot("list").Keys("\x1b");
    const Outcome outcome = scenario.Run();
    EXPECT_EQ(FieldText(outcome.At("offered"), 13, 11, 60), "a:");
    EXPECT_EQ(outcome.At("list").Text(9, 3, 9), "EPSON.MVP") << outcome.At("list").Dump();
}

TEST(ListOfPrinters, ATrailingSlashIsASeparatorAsABackslashIs) {
    // The directory as typed, in the host's form or DOS's, and the root in
    // either: the list shows the file, and choosing it offers its directory
    // next time without the last separator (the root keeps its own).
    struct Case {
        const char* typed;
        const char* title;    // the list's top edge
        const char* offered;  // the next prompt's text
    };
    const Case cases[] = {
        {"d:/mv/", " Printers in d:/mv/*.MVP ", "d:/mv"},
        {"/mv/", " Printers in /mv/*.MVP ", "/mv"},
        {"d:\\mv\\", " Printers in d:\\mv\\*.MVP ", "d:\\mv"},
        {"d:/mv\\prn/", " Printers in d:/mv\\prn/*.MVP ", "d:/mv\\prn"},
        {"/", " Printers in /*.MVP ", "/"},
        {"d:/", " Printers in d:/*.MVP ", "d:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TempDirectory home;
        home.Write("EPSON.MVP", DescriptionImage("Epson in the root"));
        home.Write("MV/EPSON.MVP", DescriptionImage("Epson in MV"));
        home.Write("MV/PRN/EPSON.MVP", DescriptionImage("Epson in PRN"));
        Scenario scenario = OnDriveD(home);
        ListFromMenu(scenario, c.typed);
        scenario.Snapshot("list").Keys("\r").Snapshot("editor");
        scenario.Keys("\x1b").Keys("2").Snapshot("offered").Keys("\x1b");
        const Outcome outcome = scenario.Run();

        const Screen& list = outcome.At("list");
        const std::string title = c.title;
        EXPECT_EQ(list.Text(6, 39 - static_cast<int>(title.size()) / 2, static_cast<int>(title.size())), title)
            << list.Dump();
        EXPECT_EQ(list.Text(9, 3, 9), "EPSON.MVP");
        EXPECT_TRUE(ShowsEditor(outcome.At("editor"))) << outcome.At("editor").Dump();
        EXPECT_EQ(FieldText(outcome.At("offered"), 13, 11, 60), c.offered);
    }
}

TEST(ListOfPrinters, PlainAttributesForTheHighlightOnAMonochromeScreen) {
    TempDirectory home;
    WriteNumberedFiles(home, 2);
    Scenario scenario = OnDriveD(home);
    scenario.Adapter(pc::AdapterKind::Monochrome);
    ListFromMenu(scenario, "d:");
    scenario.Snapshot("list").Keys("\x1b");
    const Outcome outcome = scenario.Run();
    EXPECT_TRUE(outcome.At("list").AttributeRun(9, 3, 11, 0x70)) << outcome.At("list").Dump();
    EXPECT_EQ(outcome.At("list").Attribute(10, 3), 0x07);  // never highlighted: windowText
}

TEST(ListOfPrinters, AMissingDirectoryShowsTheMessage) {
    TempDirectory home;
    Scenario scenario = OnDriveD(home);
    ListFromMenu(scenario, "d:\\nothere");
    scenario.Snapshot("message").Keys("\x1b").Snapshot("again").Keys("\x1b").Snapshot("after");
    const Outcome outcome = scenario.Run();
    EXPECT_TRUE(ShowsMessage(outcome.At("message"), "The directory you requested cannot be found"))
        << outcome.At("message").Dump();
    EXPECT_EQ(FieldText(outcome.At("again"), 13, 11, 60), "d:\\nothere");
    EXPECT_TRUE(ShowsMenu(outcome.At("after")));
}

// Directories typed that name no directory DOS can list, although the host
// holds descriptions there: each is no directory at all (the message and the
// prompt again with the text as typed), not one with nothing in it.
TEST(ListOfPrinters, WhatNamesNoDirectoryIsSaidSo) {
    struct Case {
        const char* what;
        std::string file;              // written under the home
        std::string currentDirectory;  // on D:
        std::string typed;
    };
    const Case cases[] = {
        {"a doubled separator at the end", "MV/EPSON.MVP", "\\", "d:\\mv\\\\"},
        // 67 characters deep from the current directory: DOS cannot reach it.
        {"deeper than DOS holds", "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGG/HHHHHHHH/EPSON.MVP",
         "\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF", "ggg\\hhhhhhhh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDirectory home;
        home.Write(c.file, DescriptionImage("Found"));
        Scenario scenario = OnDriveD(home);
        scenario.CurrentDirectory('D', c.currentDirectory);
        ListFromMenu(scenario, c.typed);
        scenario.Snapshot("message").Keys("\x1b").Snapshot("again").Keys("\x1b");
        const Outcome outcome = scenario.Run();
        EXPECT_TRUE(ShowsMessage(outcome.At("message"), "The directory you requested cannot be found"))
            << outcome.At("message").Dump();
        EXPECT_EQ(FieldText(outcome.At("again"), 13, 11, 60), c.typed);
    }
}

// A description this user may not read (the scripted host refuses it, as a
// file of mode 0200 would be refused to anyone but root) beside a readable
// one and a short one. The list says so in the label's place; choosing it
// tells the user and changes nothing: no Name, no directory, no file.
TEST(ListOfPrinters, AFileThatCannotBeReadIsListedAsSuchAndChoosingItChangesNothing) {
    TempDirectory home;
    home.Write("MV/EPSON.MVP", DescriptionImage("Epson FX-80"));
    const std::vector<uint8_t> locked = DescriptionImage("The locked one");
    home.Write("MV/LOCKED.MVP", locked);
    std::vector<uint8_t> shortFile = DescriptionImage("");
    shortFile.resize(100);
    home.Write("MV/SHORT.MVP", shortFile);
    Scenario scenario = OnDriveD(home);
    scenario.Unreadable(home.File("MV/LOCKED.MVP"));
    ListFromMenu(scenario, "d:\\mv");
    scenario.Snapshot("list").Key(host::PcKey::Down).Keys("\r").Snapshot("message");
    scenario.Keys("\x1b").Snapshot("menu").Keys("2").Snapshot("offered");
    // A short file is still loaded: what it lacks reads as zeros.
    scenario.Keys("d:\\mv\r").Key(host::PcKey::Down).Key(host::PcKey::Down).Keys("\r").Snapshot("short");
    scenario.Keys("\x1b");
    const Outcome outcome = scenario.Run();

    const Screen& list = outcome.At("list");
    EXPECT_EQ(list.Text(9, 3, 9), "EPSON.MVP") << list.Dump();
    EXPECT_EQ(list.Text(9, 20, 11), "Epson FX-80");
    EXPECT_EQ(list.Text(10, 3, 10), "LOCKED.MVP");
    EXPECT_EQ(list.Text(10, 20, 26), "(this file cannot be read)");
    EXPECT_TRUE(list.AttributeRun(10, 20, 26, WindowText));
    EXPECT_EQ(list.Text(11, 3, 9), "SHORT.MVP");
    EXPECT_EQ(list.Text(11, 20, 26), std::string(26, ' '));  // no label, but readable

    EXPECT_TRUE(ShowsMessage(outcome.At("message"), "This printer description cannot be read"))
        << outcome.At("message").Dump();
    EXPECT_TRUE(ShowsMenu(outcome.At("menu"))) << outcome.At("menu").Dump();
    // The directory was not taken from the refused file.
    EXPECT_EQ(FieldText(outcome.At("offered"), 13, 11, 60), "D:\\");

    const Screen& loaded = outcome.At("short");
    ASSERT_TRUE(ShowsEditor(loaded)) << loaded.Dump();
    EXPECT_EQ(loaded.Text(7, 13, 5), "SHORT");
    EXPECT_EQ(loaded.Text(8, 13, 12), "Not labeled!");

    EXPECT_EQ(home.Read("MV/LOCKED.MVP"), locked);
    EXPECT_EQ(home.Names("MV"), (std::vector<std::string>{"EPSON.MVP", "LOCKED.MVP", "SHORT.MVP"}));
}

TEST(ListOfPrinters, ADiskThatFailsToReadAsksOnceForTheLabelAndOnceForTheLoad) {
    // A disk whose reads fail: the critical-error window for the label,
    // cancelled, leaves the label's place saying so; the window again when
    // the file is chosen. Cancelled, it is the only word (the list's own
    // message would say the same) and nothing is loaded; retried once the
    // disk is mended, the file loads.
    for (const bool mended : {false, true}) {
        SCOPED_TRACE(mended ? "mended and retried" : "cancelled");
        TempDirectory home;
        TempDirectory bad;
        const std::vector<uint8_t> image = DescriptionImage("Epson FX-80");
        bad.Write("EPSON.MVP", image);
        Scenario scenario = OnDriveD(home);
        scenario.Drive('E', bad.Path()).FailingDisk('E');
        ListFromMenu(scenario, "e:");
        scenario.Snapshot("label window").Keys("\x1b").Snapshot("list").Keys("\r").Snapshot("load window");
        if (mended) scenario.LiftFaults();
        scenario.Keys(mended ? "r" : "\x1b").Snapshot("after").Keys("\x1b");
        const Outcome outcome = scenario.Run();

        for (const char* window : {"label window", "load window"}) {
            const Screen& screen = outcome.At(window);
            EXPECT_EQ(screen.Text(10, 30, 20), " DOS Critical Error ") << window << screen.Dump();
            EXPECT_NE(screen.Row(13).find("General read error"), std::string::npos) << window;
        }
        EXPECT_EQ(outcome.At("list").Text(9, 20, 26), "(this file cannot be read)") << outcome.At("list").Dump();
        const Screen& after = outcome.At("after");
        if (mended) {
            ASSERT_TRUE(ShowsEditor(after)) << after.Dump();
            EXPECT_EQ(after.Text(7, 13, 5), "EPSON");
            EXPECT_EQ(after.Text(8, 13, 11), "Epson FX-80");
        } else {
            EXPECT_TRUE(ShowsMenu(after)) << after.Dump();
        }
        EXPECT_EQ(bad.Read("EPSON.MVP"), image);
        EXPECT_EQ(bad.Names(), std::vector<std::string>{"EPSON.MVP"});
    }
}

}  // namespace
