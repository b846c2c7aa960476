// Disk errors met by the whole program, from the scripted host's faults: a
// save onto a read-only file system, into a drive whose directory is
// missing and onto a failing disk; the window's answers and what the save
// does after each.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenarios/menu_screen_checks.h"
#include "tests/scenarios/workflow_fixture.h"
#include "tests/support/help_file_image.h"
#include "tests/support/screen_facts.h"

namespace {

using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;
using workflow::CreateFromMenu;
using workflow::NameAndLeave;
using workflow::OnDriveD;
using workflow::ResetImage;
using workflow::ShowsCriticalError;
using workflow::ShowsDirectoryPrompt;
using workflow::ShowsMenu;
using workflow::ShowsMessage;

bool ShowsAnywhere(const Screen& screen, const std::string& text) {
    for (int row = 1; row <= 25; ++row) {
        if (screen.Row(row).find(text) != std::string::npos) return true;
    }
    return false;
}

// The description EPSON, created and saved to the directory offered: the
// window, if any, is on the screen at the snapshot "window".
void SaveEpson(Scenario& scenario) {
    CreateFromMenu(scenario);
    NameAndLeave(scenario, "epson");
    scenario.Keys("y\r").Snapshot("window");
}

// Drive E: on `bad`, a disk whose writes fail, and EPSON created and saved
// there: the window is on the screen at the snapshot "window".
Scenario SaveEpsonOntoFailingDisk(const TempDirectory& home, const TempDirectory& bad) {
    Scenario scenario = OnDriveD(home);
    scenario.Drive('E', bad.Path()).FailingDisk('E');
    CreateFromMenu(scenario);
    NameAndLeave(scenario, "epson");
    scenario.Keys("y").Keys("E:\\\r").Snapshot("window");
    return scenario;
}

// The image of EPSON as saved: the reset record (the Name is not in it).
std::vector<uint8_t> EpsonImage() { return ResetImage(); }

TEST(CriticalErrorScenario, AReadOnlyFileSystemEscCancelsTheSaveWithoutASecondMessage) {
    TempDirectory home;
    const std::vector<uint8_t> old = workflow::DescriptionImage("The old one");
    home.Write("EPSON.MVP", old);
    Scenario scenario = OnDriveD(home);
    scenario.WriteProtect('D');
    SaveEpson(scenario);
    // Esc: the save fails and its message is skipped; the prompt comes back.
    // A missing directory then gets its message: the skip was used up.
    scenario.Keys("\x1b").Snapshot("prompt").Keys("D:\\NOPE\r").Snapshot("next message");
    scenario.Keys("\x1b\x1b").Snapshot("menu");
    const Outcome outcome = scenario.Run();

    const Screen& window = outcome.At("window");
    EXPECT_TRUE(ShowsCriticalError(window, "DOS Reports A Disk Error On Drive D:", "Disk is write protected"))
        << window.Dump();
    EXPECT_FALSE(window.CursorVisible());
    EXPECT_TRUE(ShowsDirectoryPrompt(outcome.At("prompt"))) << outcome.At("prompt").Dump();
    EXPECT_TRUE(ShowsMessage(outcome.At("next message"), "The directory you requested cannot be found"))
        << outcome.At("next message").Dump();
    EXPECT_TRUE(ShowsMenu(outcome.At("menu"))) << outcome.At("menu").Dump();
    EXPECT_EQ(outcome.bells, 1u);
    EXPECT_EQ(home.Read("EPSON.MVP"), old);
    EXPECT_EQ(home.Names(), (std::vector<std::string>{"EPSON.MVP"}));
}

TEST(CriticalErrorScenario, RetryAfterTheFileSystemIsWritableAgainSaves) {
    struct Case {
        const char* name;
        PcKey key;
        uint8_t modifiers;
    };
    const Case retries[] = {{"r", PcKey::R, 0}, {"R", PcKey::R, host::ModShift}, {"Ins", PcKey::GreyIns, 0}};
    for (const Case& c : retries) {
        TempDirectory home;
        home.Write("EPSON.MVP", workflow::DescriptionImage("The old one"));
        Scenario scenario = OnDriveD(home);
        scenario.WriteProtect('D');
        SaveEpson(scenario);
        scenario.LiftFaults().Key(c.key, c.modifiers).Snapshot("after");
        const Outcome outcome = scenario.Run();

        EXPECT_TRUE(
            ShowsCriticalError(outcome.At("window"), "DOS Reports A Disk Error On Drive D:", "Disk is write protected"))
            << c.name << "\n"
            << outcome.At("window").Dump();
        EXPECT_TRUE(ShowsMenu(outcome.At("after"))) << c.name << "\n" << outcome.At("after").Dump();
        EXPECT_EQ(home.Read("EPSON.MVP"), EpsonImage()) << c.name;
        EXPECT_EQ(home.Names(), (std::vector<std::string>{"EPSON.MVP"})) << c.name;
    }
}

TEST(CriticalErrorScenario, ARetryThatMeetsTheFaultAgainOpensTheWindowAgain) {
    TempDirectory home;
    Scenario scenario = OnDriveD(home);
    scenario.WriteProtect('D');
    SaveEpson(scenario);
    scenario.Keys("R").Snapshot("again").Keys("\x1b").Snapshot("prompt");
    const Outcome outcome = scenario.Run();

    EXPECT_TRUE(
        ShowsCriticalError(outcome.At("again"), "DOS Reports A Disk Error On Drive D:", "Disk is write protected"))
        << outcome.At("again").Dump();
    EXPECT_EQ(outcome.bells, 2u);
    EXPECT_TRUE(ShowsDirectoryPrompt(outcome.At("prompt"))) << outcome.At("prompt").Dump();
    EXPECT_TRUE(home.Names().empty());
}

TEST(CriticalErrorScenario, ADriveWhoseDirectoryIsMissingIsNotReadyUntilItIsThere) {
    TempDirectory home;
    TempDirectory disks;
    const std::string floppy = disks.File("floppy");
    Scenario scenario = OnDriveD(home);
    scenario.Drive('A', floppy);
    CreateFromMenu(scenario);
    NameAndLeave(scenario, "epson");
    // The directory test of the prompt meets the drive first.
    scenario.Keys("y").Keys("A:\\\r").Snapshot("window");
    scenario.Keys("r").Snapshot("again");
    scenario.Do([floppy] { std::filesystem::create_directory(floppy); }).Keys("r").Snapshot("after");
    const Outcome outcome = scenario.Run();

    EXPECT_TRUE(ShowsCriticalError(outcome.At("window"), "DOS Reports A Disk Error On Drive A:", "Drive not ready"))
        << outcome.At("window").Dump();
    EXPECT_TRUE(ShowsCriticalError(outcome.At("again"), "DOS Reports A Disk Error On Drive A:", "Drive not ready"));
    EXPECT_TRUE(ShowsMenu(outcome.At("after"))) << outcome.At("after").Dump();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(floppy)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, (std::vector<std::string>{"EPSON.MVP"}));
}

TEST(CriticalErrorScenario, AFailingDiskCancelledLeavesNoPartOfTheFile) {
    TempDirectory home;
    TempDirectory bad;
    Scenario scenario = SaveEpsonOntoFailingDisk(home, bad);
    scenario.Keys("\x1b").Snapshot("prompt");
    const Outcome outcome = scenario.Run();

    EXPECT_TRUE(ShowsCriticalError(outcome.At("window"), "DOS Reports A Disk Error On Drive E:", "General write error"))
        << outcome.At("window").Dump();
    EXPECT_TRUE(ShowsDirectoryPrompt(outcome.At("prompt"))) << outcome.At("prompt").Dump();
    EXPECT_TRUE(bad.Names().empty());
}

// A description already on the failing disk: the new one goes to a
// temporary file first, so the old one is whole after any answer, and a
// mended disk gets the new one whole.
TEST(CriticalErrorScenario, AnOldDescriptionOnAFailingDiskStaysWholeWhateverTheAnswer) {
    struct Case {
        const char* name;
        bool mend;            // the disk is mended before the last answer
        const char* answers;  // the keys given to the window(s)
        bool saved;
    };
    const Case cases[] = {
        {"Esc", false, "\x1b", false},
        {"R, R, then Esc", false, "RR\x1b", false},
        {"mended, then r", true, "r", true},
    };
    for (const Case& c : cases) {
        TempDirectory home;
        TempDirectory bad;
        const std::vector<uint8_t> old = workflow::DescriptionImage("The old one");
        bad.Write("EPSON.MVP", old);
        Scenario scenario = SaveEpsonOntoFailingDisk(home, bad);
        if (c.mend) scenario.LiftFaults();
        scenario.Keys(c.answers).Snapshot("after");
        const Outcome outcome = scenario.Run();

        EXPECT_TRUE(
            ShowsCriticalError(outcome.At("window"), "DOS Reports A Disk Error On Drive E:", "General write error"))
            << c.name << "\n"
            << outcome.At("window").Dump();
        if (c.saved) {
            EXPECT_TRUE(ShowsMenu(outcome.At("after"))) << c.name << "\n" << outcome.At("after").Dump();
            EXPECT_EQ(bad.Read("EPSON.MVP"), EpsonImage()) << c.name;
        } else {
            EXPECT_TRUE(ShowsDirectoryPrompt(outcome.At("after"))) << c.name << "\n" << outcome.At("after").Dump();
            EXPECT_EQ(bad.Read("EPSON.MVP"), old) << c.name;
        }
        EXPECT_EQ(bad.Names(), (std::vector<std::string>{"EPSON.MVP"})) << c.name;
        EXPECT_EQ(outcome.bells, std::string(c.answers).size()) << c.name;
    }
}

TEST(CriticalErrorScenario, AFailingDiskMendedAndRetriedGetsTheWholeFile) {
    TempDirectory home;
    TempDirectory bad;
    Scenario scenario = SaveEpsonOntoFailingDisk(home, bad);
    scenario.LiftFaults().Keys("r").Snapshot("after");
    const Outcome outcome = scenario.Run();

    EXPECT_TRUE(ShowsCriticalError(outcome.At("window"), "DOS Reports A Disk Error On Drive E:", "General write error"))
        << outcome.At("window").Dump();
    EXPECT_TRUE(ShowsMenu(outcome.At("after"))) << outcome.At("after").Dump();
    EXPECT_EQ(bad.Read("EPSON.MVP"), EpsonImage());
    EXPECT_EQ(bad.Names(), (std::vector<std::string>{"EPSON.MVP"}));
}

TEST(CriticalErrorScenario, TheHelpKeyShowsHelp308AndTheWindowStaysUntilAnswered) {
    TempDirectory home;
    home.Write("MV.HLP", mvtest::HelpFileImage({{308, {"A disk or device error.", "R retries, Esc cancels."}}}));
    Scenario scenario = OnDriveD(home);
    scenario.WriteProtect('D');
    SaveEpson(scenario);
    scenario.Key(PcKey::H, host::ModCtrl).Snapshot("help").Keys("\x1b").Snapshot("window again");
    scenario.LiftFaults().Keys("r").Snapshot("after");
    const Outcome outcome = scenario.Run();

    const Screen& help = outcome.At("help");
    EXPECT_EQ(help.Text(9, 23, 23), "A disk or device error.") << help.Dump();
    EXPECT_EQ(help.Text(10, 23, 23), "R retries, Esc cancels.");
    EXPECT_EQ(outcome.At("window again").Cells(), outcome.At("window").Cells()) << outcome.At("window again").Dump();
    EXPECT_TRUE(ShowsMenu(outcome.At("after"))) << outcome.At("after").Dump();
    EXPECT_EQ(home.Read("EPSON.MVP"), EpsonImage());
}

// The home on a drive whose directory is missing: the start-up's first
// file, MV.SYS, already meets the window (the handler comes before any file
// is touched), and so does the help file kept for the window. Cancelled,
// the start-up goes on with its defaults; no message of its own follows, so
// the next message box, an unrelated one, is the one skipped, and only that
// one.
TEST(CriticalErrorScenario, CancelledAtStartUpTheNextUnrelatedMessageIsSkippedOnce) {
    TempDirectory disks;
    TempDirectory work;
    Scenario scenario;
    scenario.Drive('A', disks.File("floppy")).Drive('D', work.Path()).CurrentDirectory('D', "\\");
    scenario.Environment("MV=A:\\");
    // The window's opening chirp first measures its delay against the clock.
    scenario.Ticks(20).Snapshot("choices").Keys("\x1b").Snapshot("help file").Keys("\x1b").Snapshot("opening");
    scenario.Keys("y2").Keys("D:\\NOPE\r").Snapshot("skipped").Keys("D:\\NOPE\r").Snapshot("shown");
    scenario.Keys("\x1b\x1b").Snapshot("menu");
    const Outcome outcome = scenario.Run();

    for (const char* name : {"choices", "help file"}) {
        EXPECT_TRUE(ShowsCriticalError(outcome.At(name), "DOS Reports A Disk Error On Drive A:", "Drive not ready"))
            << name << "\n"
            << outcome.At(name).Dump();
    }
    EXPECT_TRUE(ShowsAnywhere(outcome.At("opening"), facts::OpeningQuestion)) << outcome.At("opening").Dump();
    EXPECT_FALSE(ShowsAnywhere(outcome.At("opening"), "DOS Critical Error"));
    const Screen& skipped = outcome.At("skipped");
    EXPECT_NE(skipped.Text(10, 33, 16), " Message To You ") << skipped.Dump();
    EXPECT_TRUE(ShowsAnywhere(skipped, "Where are the printer descriptions?")) << skipped.Dump();
    EXPECT_TRUE(ShowsMessage(outcome.At("shown"), "The directory you requested cannot be found"))
        << outcome.At("shown").Dump();
    EXPECT_TRUE(ShowsMenu(outcome.At("menu"))) << outcome.At("menu").Dump();
    EXPECT_FALSE(std::filesystem::exists(disks.File("floppy")));
}

// The screen saver, one tick of delay (1024 ticks), does not start while
// the window waits nor while help 308 is shown from it: its buffer holds
// the window's band then. Back at the menu it starts as usual.
TEST(CriticalErrorScenario, TheScreenSaverStaysOffInTheWindowAndItsHelp) {
    TempDirectory home;
    home.Write("MV.SYS", menucheck::ChoicesWithWord(menucheck::SaverDelayOffset, 1));
    home.Write("MV.HLP", mvtest::HelpFileImage({{308, {"A disk or device error."}}}));
    Scenario scenario = OnDriveD(home);
    scenario.WriteProtect('D');
    SaveEpson(scenario);
    scenario.Ticks(2000).Snapshot("window later");
    scenario.Key(PcKey::H, host::ModCtrl).Snapshot("help").Ticks(2000).Snapshot("help later");
    scenario.Keys("\x1b").Snapshot("window again").LiftFaults().Keys("r").Snapshot("menu");
    scenario.Ticks(1024).Snapshot("saver");
    const Outcome outcome = scenario.Run();

    EXPECT_EQ(outcome.At("window later").Cells(), outcome.At("window").Cells()) << outcome.At("window later").Dump();
    EXPECT_EQ(outcome.At("help").Text(9, 23, 23), "A disk or device error.") << outcome.At("help").Dump();
    EXPECT_EQ(outcome.At("help later").Cells(), outcome.At("help").Cells()) << outcome.At("help later").Dump();
    EXPECT_EQ(outcome.At("window again").Cells(), outcome.At("window").Cells()) << outcome.At("window again").Dump();
    EXPECT_TRUE(ShowsMenu(outcome.At("menu"))) << outcome.At("menu").Dump();
    EXPECT_TRUE(ShowsAnywhere(outcome.At("saver"), " Screen Saver Active ")) << outcome.At("saver").Dump();
    EXPECT_EQ(home.Read("EPSON.MVP"), EpsonImage());
}

// The help file on a drive that goes missing, asked for by the help key
// that ends the screen saver: the window comes over the saver, whose
// buffer holds the menu. The help key there shows help 308 although the
// viewer is already open; after Esc, the Can't Find notice and the drive
// made ready again, the help and then the menu come back whole.
TEST(CriticalErrorScenario, HelpFromTheSaverOnADriveNotReadyGivesTheMenuBackWhole) {
    TempDirectory home;
    TempDirectory disks;
    home.Write("MV.SYS", menucheck::ChoicesWithWord(menucheck::SaverDelayOffset, 1));
    disks.Write("shipped/MV.HLP",
                mvtest::HelpFileImage({{308, {"A disk or device error."}}, {800, {"The main menu."}}}));
    const std::string ready = disks.File("shipped");
    const std::string missing = disks.File("taken out");
    Scenario scenario = OnDriveD(home);
    scenario.Drive('Z', ready).ShippedHelpFile("Z:\\MV.HLP");
    scenario.Keys("y").Snapshot("menu").Do([&] { std::filesystem::rename(ready, missing); });
    scenario.Ticks(1100).Snapshot("saver").Key(PcKey::H, host::ModCtrl).Snapshot("window");
    scenario.Key(PcKey::H, host::ModCtrl).Snapshot("its help").Keys("\x1b").Snapshot("window again");
    scenario.Keys("\x1b").Snapshot("notice").Do([&] { std::filesystem::rename(missing, ready); });
    scenario.Keys("\r").Snapshot("help").Keys("\x1b").Snapshot("after").Keys("\x1b");
    const Outcome outcome = scenario.Run();

    EXPECT_TRUE(ShowsAnywhere(outcome.At("saver"), " Screen Saver Active ")) << outcome.At("saver").Dump();
    EXPECT_TRUE(ShowsCriticalError(outcome.At("window"), "DOS Reports A Disk Error On Drive Z:", "Drive not ready"))
        << outcome.At("window").Dump();
    EXPECT_EQ(outcome.At("its help").Text(9, 23, 23), "A disk or device error.") << outcome.At("its help").Dump();
    EXPECT_EQ(outcome.At("window again").Cells(), outcome.At("window").Cells()) << outcome.At("window again").Dump();
    EXPECT_TRUE(ShowsAnywhere(outcome.At("notice"), " Can't Find MV.HLP ")) << outcome.At("notice").Dump();
    EXPECT_EQ(outcome.At("help").Text(9, 23, 14), "The main menu.") << outcome.At("help").Dump();
    EXPECT_EQ(outcome.At("after").Cells(), outcome.At("menu").Cells()) << outcome.At("after").Dump();
}

// A failing disk read: the labels of the list of printers and the loading
// of a description meet "General read error" on the drive.
Scenario ListOnFailingDisk(const TempDirectory& home, const TempDirectory& bad) {
    bad.Write("EPSON.MVP", workflow::DescriptionImage("Epson label"));
    bad.Write("HP.MVP", workflow::DescriptionImage("HP label"));
    Scenario scenario = OnDriveD(home);
    scenario.Drive('E', bad.Path()).FailingDisk('E');
    scenario.Keys("y2").Keys("E:\\\r");
    return scenario;
}

const char* const ReadError = "General read error";
const char* const DriveE = "DOS Reports A Disk Error On Drive E:";

TEST(CriticalErrorScenario, AListOnAFailingDiskAsksForEachLabelAndAMendedDiskGivesIt) {
    TempDirectory home;
    TempDirectory bad;
    Scenario scenario = ListOnFailingDisk(home, bad);
    // EPSON's label: cancelled. HP's: the disk mended, then R.
    scenario.Snapshot("first").Keys("\x1b").Snapshot("second").LiftFaults().Keys("R").Snapshot("list");
    scenario.Keys("\x1b").Snapshot("menu");
    const Outcome outcome = scenario.Run();

    EXPECT_TRUE(ShowsCriticalError(outcome.At("first"), DriveE, ReadError)) << outcome.At("first").Dump();
    EXPECT_TRUE(ShowsCriticalError(outcome.At("second"), DriveE, ReadError)) << outcome.At("second").Dump();
    const Screen& list = outcome.At("list");
    EXPECT_EQ(list.Text(9, 3, 44), "EPSON.MVP        (this file cannot be read) ") << list.Dump();
    EXPECT_EQ(list.Text(10, 3, 44), "HP.MVP           HP label                   ") << list.Dump();
    EXPECT_TRUE(ShowsMenu(outcome.At("menu"))) << outcome.At("menu").Dump();
    EXPECT_EQ(outcome.bells, 2u);
}

TEST(CriticalErrorScenario, ALoadCancelledOnAFailingDiskGoesBackWithoutItsMessage) {
    TempDirectory home;
    TempDirectory bad;
    Scenario scenario = ListOnFailingDisk(home, bad);
    // Both labels cancelled, then EPSON chosen: its load meets the disk too.
    scenario.Keys("\x1b\x1b").Snapshot("list").Keys("\r").Snapshot("load").Keys("\x1b").Snapshot("back");
    // The load's own message was the one skipped: the next one shows.
    scenario.Keys("2D:\\NOPE\r").Snapshot("next message").Keys("\x1b\x1b").Snapshot("menu");
    const Outcome outcome = scenario.Run();

    EXPECT_TRUE(ShowsAnywhere(outcome.At("list"), "HP.MVP           (this file cannot be read)"))
        << outcome.At("list").Dump();
    EXPECT_TRUE(ShowsCriticalError(outcome.At("load"), DriveE, ReadError)) << outcome.At("load").Dump();
    EXPECT_TRUE(ShowsMenu(outcome.At("back"))) << outcome.At("back").Dump();
    EXPECT_FALSE(ShowsAnywhere(outcome.At("back"), " Message To You "));
    EXPECT_TRUE(ShowsMessage(outcome.At("next message"), "The directory you requested cannot be found"))
        << outcome.At("next message").Dump();
    EXPECT_TRUE(ShowsMenu(outcome.At("menu"))) << outcome.At("menu").Dump();
    EXPECT_EQ(bad.Read("EPSON.MVP"), workflow::DescriptionImage("Epson label"));
}

}  // namespace
