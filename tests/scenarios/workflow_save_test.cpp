// The save dialog of Create and Modify: the question, the directory prompt,
// the Name dialog and the file written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/scenarios/workflow_fixture.h"
#include "tests/support/screen_facts.h"

namespace {

using namespace workflow;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::TempDirectory;

// 59 characters, which just fits the 60 columns ShowsMessage compares: no blank on the left, one
// on the right. With a text of more than 60 the unsigned subtraction there would wrap around.
const std::string NameRefusedText = "A Name: 1-8 letters, digits, !#$%&'()-@^_`{}~; not a device";

TEST(WorkflowSave, NoQuestionWithoutAChange) {
    TempDirectory home;
    Scenario scenario = OnDriveD(home);
    CreateFromMenu(scenario);
    // Esc comes straight after Create, with no key for the Name in between; even an empty Name
    // entered would count as a change and bring up the question.
    scenario.Snapshot("editor").Keys("\x1b").Snapshot("after");
    const Outcome outcome = scenario.Run();
    EXPECT_TRUE(ShowsEditor(outcome.At("editor"))) << outcome.At("editor").Dump();
    EXPECT_TRUE(ShowsMenu(outcome.At("after"))) << outcome.At("after").Dump();
    EXPECT_TRUE(home.Names().empty());
}

TEST(WorkflowSave, TheQuestionAndNoWritesNothing) {
    TempDirectory home;
    Scenario scenario = OnDriveD(home);
    CreateFromMenu(scenario);
    NameAndLeave(scenario, "");  // an empty Name accepted: a change all the same
    scenario.Snapshot("question").Keys("n").Snapshot("after");
    const Outcome outcome = scenario.Run();

    const mvtest::Screen& question = outcome.At("question");
    EXPECT_EQ(question.Text(10, 29, 24), " Save This Description? ") << question.Dump();
    EXPECT_TRUE(question.AttributeRun(10, 29, 24, WindowTitle));
    EXPECT_EQ(question.Text(12, 18, 48), "Should this printer description be saved ? (Y/N)");
    // The lower half block of the PC character set, blinking as a cursor. The question fills
    // columns 18 to 65, so one blank stands between it and the block.
    EXPECT_EQ(question.Character(12, 67), 0xDC);
    EXPECT_EQ(question.Attribute(12, 67), WindowText | Blink);
    EXPECT_EQ(question.Text(5, 1, 80), std::string(80, ' '));  // below the title window, cleared
    EXPECT_TRUE(ShowsMenu(outcome.At("after")));
    EXPECT_TRUE(home.Names().empty());
}

TEST(WorkflowSave, EscAtTheDirectoryPromptWritesNothing) {
    TempDirectory home;
    Scenario scenario = OnDriveD(home);
    CreateFromMenu(scenario);
    NameAndLeave(scenario, "epson");
    // The "y" answers the save question and opens the directory prompt; Esc there drops the whole
    // save and leads to the menu, not back to the question.
    scenario.Keys("y").Snapshot("directory").Keys("\x1b").Snapshot("after");
    const Outcome outcome = scenario.Run();

    const mvtest::Screen& directory = outcome.At("directory");
    EXPECT_EQ(directory.Text(12, 15, 51), facts::SaveDirectoryQuestion) << directory.Dump();
    EXPECT_EQ(directory.Text(14, 16, 49), facts::EntryLegend);
    // The product's home is offered first.
    EXPECT_EQ(FieldText(directory, 13, 11, 60), "D:\\");
    EXPECT_TRUE(directory.AttributeRun(13, 11, 60, InputField));
    EXPECT_TRUE(ShowsMenu(outcome.At("after")));
    EXPECT_TRUE(home.Names().empty());
}

TEST(WorkflowSave, ATypedDirectoryIsConfirmedInUpperCaseAndOfferedNextTime) {
    TempDirectory home;
    MakeDirectory(home, "MV");
    Scenario scenario = OnDriveD(home);
    CreateFromMenu(scenario);
    NameAndLeave(scenario, "epson");
    // The typed text takes the place of the offered "D:\" instead of being added to it, so no keys
    // are needed to clear the field.
    scenario.Keys("y").Keys("d:\\mv\r").Snapshot("saved");
    // Only "1" this time: the opening question was answered at the start, so CreateFromMenu with
    // its "y" would not fit here.
    scenario.Keys("1");
    NameAndLeave(scenario, "ace");
    scenario.Keys("y").Snapshot("offered").Keys("\x1b");
    const Outcome outcome = scenario.Run();

    EXPECT_TRUE(ShowsMenu(outcome.At("saved"))) << outcome.At("saved").Dump();
    // Stops the test if the file is missing, since the next check reads it.
    ASSERT_TRUE(home.Exists("MV/EPSON.MVP"));
    // A new description saved at once is the reset record, byte for byte.
    EXPECT_EQ(home.Read("MV/EPSON.MVP"), ResetImage());
    EXPECT_EQ(FieldText(outcome.At("offered"), 13, 11, 60), "D:\\MV");
    EXPECT_FALSE(home.Exists("MV/ACE.MVP"));
}

// "a:" typed without a backslash saves in the root of A: and is offered next time as "A:\", the
// form it was completed to.
TEST(WorkflowSave, ABareDriveIsItsRoot) {
    TempDirectory home;
    TempDirectory floppy;
    Scenario scenario = OnDriveD(home);
    scenario.Drive('A', floppy.Path());
    CreateFromMenu(scenario);
    NameAndLeave(scenario, "epson");
    scenario.Keys("y").Keys("a:\r");
    scenario.Keys("1");
    NameAndLeave(scenario, "ace");
    scenario.Keys("y").Snapshot("offered").Keys("\x1b");
    const Outcome outcome = scenario.Run();

    EXPECT_EQ(floppy.Names(), std::vector<std::string>{"EPSON.MVP"});
    EXPECT_EQ(FieldText(outcome.At("offered"), 13, 11, 60), "A:\\");
}

TEST(WorkflowSave, ATrailingSlashIsASeparatorAsABackslashIs) {
    // The directory as typed: with a slash at its end (the host's form),
    // a backslash, both kinds within it, or the root in either form. The
    // file lands in it and the directory is offered next time as confirmed.
    struct Case {
        const char* typed;
        const char* saved;    // the file, relative to drive D:
        const char* offered;  // the next prompt's text
    };
    // Confirming changes only the case of the letters; the separators stay as typed, so
    // "d:/mv\prn/" comes back as "D:/MV\PRN/". The rows without a drive letter land on D:, the
    // drive the scenario runs on.
    const Case cases[] = {
        {"d:/mv/", "MV/EPSON.MVP", "D:/MV/"},
        {"/mv/", "MV/EPSON.MVP", "/MV/"},
        {"d:\\mv\\", "MV/EPSON.MVP", "D:\\MV\\"},
        {"d:/mv\\prn/", "MV/PRN/EPSON.MVP", "D:/MV\\PRN/"},
        {"d:\\mv/prn", "MV/PRN/EPSON.MVP", "D:\\MV/PRN"},
        {"/", "EPSON.MVP", "/"},
        {"d:/", "EPSON.MVP", "D:/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TempDirectory home;
        // Creates MV as well as MV/PRN, so one call serves the rows of either depth and those for
        // the root.
        MakeDirectory(home, "MV/PRN");
        Scenario scenario = OnDriveD(home);
        CreateFromMenu(scenario);
        NameAndLeave(scenario, "epson");
        scenario.Keys("y").Keys(std::string(c.typed) + "\r").Snapshot("saved");
        scenario.Keys("1");
        NameAndLeave(scenario, "ace");
        scenario.Keys("y").Snapshot("offered").Keys("\x1b");
        const Outcome outcome = scenario.Run();

        EXPECT_TRUE(ShowsMenu(outcome.At("saved"))) << outcome.At("saved").Dump();
        EXPECT_EQ(home.Read(c.saved), ResetImage());
        EXPECT_EQ(FieldText(outcome.At("offered"), 13, 11, 60), c.offered);
    }
}

TEST(WorkflowSave, AMissingDirectoryShowsTheMessageAndThePromptAgain) {
    TempDirectory home;
    Scenario scenario = OnDriveD(home);
    CreateFromMenu(scenario);
    NameAndLeave(scenario, "epson");
    // The first Esc only closes the message box; the snapshot after it must show the prompt again,
    // with the entry still in its field.
    scenario.Keys("y").Keys("d:\\nothere\r").Snapshot("message").Keys("\x1b").Snapshot("again");
    // A bare drive that is not there: the prompt comes back with the backslash added.
    scenario.Keys("q:\r").Snapshot("drive message").Keys("\x1b").Snapshot("drive again").Keys("\x1b");
    const Outcome outcome = scenario.Run();

    const mvtest::Screen& message = outcome.At("message");
    EXPECT_TRUE(ShowsMessage(message, "The directory you requested cannot be found")) << message.Dump();
    EXPECT_TRUE(message.AttributeRun(12, 11, 60, MessageText));
    // The upper left corner of a double-line frame, one column before the 60 columns of the
    // message text.
    EXPECT_EQ(message.Character(10, 10), 0xC9);
    EXPECT_EQ(message.Attribute(10, 10), MessageFrame);
    EXPECT_TRUE(message.AttributeRun(10, 33, 16, MessageTitle));
    EXPECT_EQ(message.Text(15, 30, 23), " Press Esc to continue ");
    EXPECT_TRUE(message.AttributeRun(15, 30, 23, MessagePrompt));

    const mvtest::Screen& again = outcome.At("again");
    EXPECT_EQ(again.Text(12, 15, 51), facts::SaveDirectoryQuestion) << again.Dump();
    // Still in lower case: an entry is turned to upper case only once its directory has been
    // found. The same holds for "q:\" below, which has gained its backslash but not a capital.
    EXPECT_EQ(FieldText(again, 13, 11, 60), "d:\\nothere");
    EXPECT_TRUE(ShowsMessage(outcome.At("drive message"), "The directory you requested cannot be found"));
    EXPECT_EQ(FieldText(outcome.At("drive again"), 13, 11, 60), "q:\\");
    EXPECT_TRUE(home.Names().empty());
}

TEST(WorkflowSave, ADoubledSeparatorAtTheEndNamesNoDirectory) {
    // DOS takes one separator after a directory, not two: such a path is
    // not there, so the save is not tried in it.
    const char* const typed[] = {"d:\\mv\\\\", "d:/mv//", "d:\\mv\\/", "d:\\\\", "\\\\", "//"};
    for (const char* text : typed) {
        SCOPED_TRACE(text);
        TempDirectory home;
        // MV does exist, and "d:\mv\" with a single separator is accepted in the test above, so
        // the doubled separator alone is what makes these paths fail.
        MakeDirectory(home, "MV");
        Scenario scenario = OnDriveD(home);
        CreateFromMenu(scenario);
        NameAndLeave(scenario, "epson");
        scenario.Keys("y").Keys(std::string(text) + "\r").Snapshot("message").Keys("\x1b").Snapshot("again");
        scenario.Keys("\x1b");
        const Outcome outcome = scenario.Run();

        EXPECT_TRUE(ShowsMessage(outcome.At("message"), "The directory you requested cannot be found"))
            << outcome.At("message").Dump();
        EXPECT_EQ(FieldText(outcome.At("again"), 13, 11, 60), text);
        // Both places are looked at because the entries aim at both: "d:\mv\\" at MV, "d:\\" at
        // the root. A file in either would mean that the save had been tried.
        EXPECT_EQ(home.Names(), std::vector<std::string>{"MV"});
        EXPECT_TRUE(home.Names("MV").empty());
    }
}

TEST(WorkflowSave, ADirectoryDeeperThanDosHoldsIsNotFound) {
    // From a current directory of 54 characters, «GGG\HHHHHHHH» is 67
    // deep: past the 64 DOS holds, so no file can be saved in it. GGG
    // itself (58) takes one.
    const std::string current = "\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF";
    const std::string host = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/";
    TempDirectory home;
    MakeDirectory(home, host + "GGG/HHHHHHHH");
    Scenario scenario = OnDriveD(home);
    scenario.CurrentDirectory('D', current);
    CreateFromMenu(scenario);
    NameAndLeave(scenario, "epson");
    scenario.Keys("y").Keys("ggg\\hhhhhhhh\r").Snapshot("message").Keys("\x1b").Snapshot("again");
    scenario.Keys("ggg\r").Snapshot("saved");  // the first character typed replaces the text
    const Outcome outcome = scenario.Run();

    EXPECT_TRUE(ShowsMessage(outcome.At("message"), "The directory you requested cannot be found"))
        << outcome.At("message").Dump();
    EXPECT_EQ(FieldText(outcome.At("again"), 13, 11, 60), "ggg\\hhhhhhhh");
    EXPECT_TRUE(ShowsMenu(outcome.At("saved"))) << outcome.At("saved").Dump();
    EXPECT_EQ(home.Read(host + "GGG/EPSON.MVP"), ResetImage());
    EXPECT_TRUE(home.Names(host + "GGG/HHHHHHHH").empty());
}

TEST(WorkflowSave, TheNameDialogTakesOnlyANameThatCanBeAFileName) {
    TempDirectory home;
    Scenario scenario = OnDriveD(home);
    CreateFromMenu(scenario);
    NameAndLeave(scenario, "");
    // The directory is accepted as offered before the dialog appears: the Name is asked for after
    // the directory, and only because the editor left it empty.
    scenario.Keys("y\r").Snapshot("dialog");
    // Each refused: the message says what a Name may hold; after Esc the
    // dialog is there again with the entry; nothing is written.
    const std::vector<std::string> refused = {"", "a.b", "a b", "a\\b", "a/b", "a:b", "a*", "con", "lpt1"};
    // All the refused names go through one dialog in a single run. The snapshots are numbered so
    // that the second loop, after Run, finds the two screens belonging to each name.
    for (std::size_t i = 0; i < refused.size(); ++i) {
        scenario.Keys(refused[i] + "\r").Snapshot("message " + std::to_string(i));
        scenario.Keys("\x1b").Snapshot("refused " + std::to_string(i));
    }
    // A Name at the limit of 8 characters, with a hyphen and an underscore, both allowed. It also
    // shows that the dialog still takes a good Name after nine refusals, without asking for the
    // directory again.
    scenario.Keys("ep-son_1\r").Snapshot("saved");
    const Outcome outcome = scenario.Run();

    const mvtest::Screen& dialog = outcome.At("dialog");
    EXPECT_EQ(dialog.Text(10, 34, 14), " Printer Name ") << dialog.Dump();
    EXPECT_TRUE(dialog.AttributeRun(10, 34, 14, WindowTitle));
    EXPECT_EQ(dialog.Text(11, 22, 38), "The printer description MUST BE NAMED!");
    EXPECT_TRUE(dialog.AttributeRun(11, 22, 38, WindowTitle));
    EXPECT_EQ(dialog.Text(12, 17, 48), "Enter the name of the printer on the line below.");
    EXPECT_EQ(dialog.Text(14, 16, 49), facts::EntryLegend);
    EXPECT_TRUE(dialog.AttributeRun(13, 37, 8, InputField));
    EXPECT_EQ(FieldText(dialog, 13, 37, 8), "");
    for (std::size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE("name «" + refused[i] + "»");
        const mvtest::Screen& message = outcome.At("message " + std::to_string(i));
        EXPECT_TRUE(ShowsMessage(message, NameRefusedText)) << message.Dump();
        const mvtest::Screen& screen = outcome.At("refused " + std::to_string(i));
        EXPECT_EQ(screen.Text(10, 34, 14), " Printer Name ") << screen.Dump();
        // The field holds this entry alone, as typed: "a b" has replaced the "a.b" refused before
        // it. A Name becomes upper case only in the file written, here EP-SON_1.MVP.
        EXPECT_EQ(FieldText(screen, 13, 37, 8), refused[i]);
    }
    EXPECT_TRUE(ShowsMenu(outcome.At("saved")));
    EXPECT_EQ(home.Names(), std::vector<std::string>{"EP-SON_1.MVP"});
}

TEST(WorkflowSave, EscInTheNameDialogWritesNothing) {
    TempDirectory home;
    Scenario scenario = OnDriveD(home);
    CreateFromMenu(scenario);
    NameAndLeave(scenario, "");
    // Esc here goes past the directory prompt that came before and straight to the menu.
    scenario.Keys("y\r").Keys("\x1b").Snapshot("after");
    const Outcome outcome = scenario.Run();
    EXPECT_TRUE(ShowsMenu(outcome.At("after"))) << outcome.At("after").Dump();
    EXPECT_TRUE(home.Names().empty());
}

TEST(WorkflowSave, ANameGivenInTheEditorThatCannotBeAFileNameIsExplainedThenAskedFor) {
    // The editor's Name line takes any text; the save refuses one that no
    // file can have, says first what a Name may hold, then asks for one.
    // After Esc at the prompt nothing is written.
    const struct {
        const char* given;
        const char* retyped;  // "" for Esc at the prompt
        std::vector<std::string> saved;
    } cases[] = {
        {"my.fx", "myfx", {"MYFX.MVP"}},
        {"..", "ibm", {"IBM.MVP"}},
        {"prn", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        TempDirectory home;
        Scenario scenario = OnDriveD(home);
        CreateFromMenu(scenario);
        NameAndLeave(scenario, c.given);
        scenario.Keys("y\r").Snapshot("message").Keys("\x1b").Snapshot("dialog");
        scenario.Keys(*c.retyped == '\0' ? std::string("\x1b") : std::string(c.retyped) + "\r").Snapshot("after");
        const Outcome outcome = scenario.Run();

        const mvtest::Screen& message = outcome.At("message");
        EXPECT_TRUE(ShowsMessage(message, NameRefusedText)) << message.Dump();
        const mvtest::Screen& dialog = outcome.At("dialog");
        EXPECT_EQ(dialog.Text(10, 34, 14), " Printer Name ") << dialog.Dump();
        EXPECT_EQ(dialog.Text(11, 22, 38), "The printer description MUST BE NAMED!");
        EXPECT_EQ(FieldText(dialog, 13, 37, 8), "");
        EXPECT_TRUE(ShowsMenu(outcome.At("after"))) << outcome.At("after").Dump();
        EXPECT_EQ(home.Names(), c.saved);
    }
}

TEST(WorkflowSave, AFailedSaveIsReportedAndTheDirectoryPromptReturns) {
    TempDirectory home;
    home.Write("FILE.TXT", {1, 2, 3});
    Scenario scenario = OnDriveD(home);
    CreateFromMenu(scenario);
    NameAndLeave(scenario, "epson");
    // The path names a file: it exists, but nothing can be saved in it.
    scenario.Keys("y").Keys("d:\\file.txt\r").Snapshot("failed").Keys("\x1b").Snapshot("prompt");
    scenario.Keys("d:\\\r").Snapshot("saved");
    const Outcome outcome = scenario.Run();

    EXPECT_TRUE(ShowsMessage(outcome.At("failed"), "The printer description could not be saved"))
        << outcome.At("failed").Dump();
    const mvtest::Screen& prompt = outcome.At("prompt");
    EXPECT_EQ(prompt.Text(12, 15, 51), facts::SaveDirectoryQuestion) << prompt.Dump();
    EXPECT_EQ(FieldText(prompt, 13, 11, 60), "D:\\FILE.TXT");
    EXPECT_TRUE(ShowsMenu(outcome.At("saved")));
    EXPECT_EQ(home.Read("FILE.TXT"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(home.Read("EPSON.MVP"), ResetImage());
    EXPECT_EQ(home.Names(), (std::vector<std::string>{"EPSON.MVP", "FILE.TXT"}));
}

TEST(WorkflowSave, AFullDiskIsReportedAndThePromptComesBack) {
    // A full disk is no critical error: the write moves what fits, the save
    // sees the short count and says so; the old file stays whole and no
    // part of the new one is left.
    TempDirectory home;
    // A label and contents unlike those of the record being saved, so the comparison at the end
    // tells an untouched file from one that was overwritten, even in part.
    const std::vector<uint8_t> old = DescriptionImage("The old one");
    home.Write("EPSON.MVP", old);
    Scenario scenario = OnDriveD(home);
    scenario.FullDisk('D');
    CreateFromMenu(scenario);
    NameAndLeave(scenario, "epson");
    // One Esc closes the message and the next leaves the prompt. The snapshot between them proves
    // that the user could have named another directory.
    scenario.Keys("y\r").Snapshot("failed").Keys("\x1b").Snapshot("prompt").Keys("\x1b").Snapshot("after");
    const Outcome outcome = scenario.Run();

    EXPECT_TRUE(ShowsMessage(outcome.At("failed"), "The printer description could not be saved"))
        << outcome.At("failed").Dump();
    const mvtest::Screen& prompt = outcome.At("prompt");
    EXPECT_EQ(prompt.Text(12, 15, 51), facts::SaveDirectoryQuestion) << prompt.Dump();
    EXPECT_TRUE(ShowsMenu(outcome.At("after")));
    EXPECT_EQ(outcome.bells, 0u);  // no critical-error window beeped
    EXPECT_EQ(home.Read("EPSON.MVP"), old);
    // The full listing also catches a file left behind under some other name, which reading
    // EPSON.MVP alone would miss.
    EXPECT_EQ(home.Names(), (std::vector<std::string>{"EPSON.MVP"}));
}

TEST(WorkflowSave, APipeOfTheNameIsReportedAndLeftAsItWas) {
    // A pipe (or a device) under the description's name, or a link to one,
    // is no file to save over: the save is refused and the pipe stays.
    const struct {
        const char* name;
        bool linked;  // EPSON.MVP a link to the pipe in another directory
    } cases[] = {{"a pipe", false}, {"a link to a pipe", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory home;
        // Made in both cases, though only the linked one uses it, so that the listing of the home
        // expected at the end is the same for both.
        home.MakeDirectory("PIPES");
        const std::string pipe = c.linked ? home.File("PIPES/printer") : home.File("EPSON.MVP");
        // Nothing reads from this pipe, so a save that simply opened it for writing would wait for
        // a reader and the scenario would hang.
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
        if (c.linked) {
            // The target is relative and is resolved from the directory that holds the link, the
            // home, so it leads to PIPES/printer there.
            ASSERT_EQ(::symlink("PIPES/printer", home.File("EPSON.MVP").c_str()), 0);
        }
        Scenario scenario = OnDriveD(home);
        CreateFromMenu(scenario);
        NameAndLeave(scenario, "epson");
        // Two Esc in a row: one for the message, one for the directory prompt that returns after
        // it.
        scenario.Keys("y\r").Snapshot("failed").Keys("\x1b\x1b").Snapshot("after");
        const Outcome outcome = scenario.Run();

        EXPECT_TRUE(ShowsMessage(outcome.At("failed"), "The printer description could not be saved"))
            << outcome.At("failed").Dump();
        EXPECT_TRUE(ShowsMenu(outcome.At("after")));
        struct stat special {};
        // Looks at the pipe by its own path, not through the link, and asks for its type: a
        // regular file put in its place would exist too.
        EXPECT_TRUE(::stat(pipe.c_str(), &special) == 0 && S_ISFIFO(special.st_mode));
        EXPECT_EQ(home.Names(), (std::vector<std::string>{"EPSON.MVP", "PIPES"}));
        // The linked pipe is the one entry PIPES may hold; a second would be something the refused
        // save had left next to the link's target.
        EXPECT_EQ(home.Names("PIPES").size(), c.linked ? 1u : 0u);
    }
}

}  // namespace
