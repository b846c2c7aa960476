// Every screen of the program asks for a help text that the shipped MV.HLP
// holds: the help key on each shows that screen's own text, never
// "Unknown Help Request". The same for the twenty general topics.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/scenarios/help_fixture.h"
#include "tests/support/help_source.h"

namespace {

using namespace helpcheck;
using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;

// The directory of the program under test, taken from the environment variable MVINST_BINARY.
// Without the variable the path is empty, and the shipped help file is then looked for relative to
// the current directory.
std::filesystem::path BuildDirectory() {
    const char* binary = std::getenv("MVINST_BINARY");
    return binary == nullptr ? std::filesystem::path() : std::filesystem::path(binary).parent_path();
}

// Home on drive D: without a help file of its own; the shipped one, in the
// build directory, serves as drive Z:.
Scenario WithShippedHelp(const TempDirectory& home) {
    Scenario scenario = workflow::OnDriveD(home);
    // The drive has to point at the build directory for the path Z:\MV.HLP to lead to the shipped
    // file.
    scenario.Drive('Z', BuildDirectory().string()).ShippedHelpFile("Z:\\MV.HLP");
    return scenario;
}

void Down(Scenario& scenario, int times) {
    for (int i = 0; i < times; ++i) scenario.Key(PcKey::Down);
}

// One screen, the number of the help text it must ask for, and the way to get there. The function
// receives the home directory as well, because some screens appear only when certain files are
// there.
struct ScreenCase {
    const char* name;
    int help;
    std::function<void(Scenario&, const TempDirectory&)> reach;
};

TEST(HelpOnEveryScreen, EachScreenShowsItsOwnText) {
    // The text is captured by value: the returned function is kept in the table and called long
    // after the argument is gone.
    const auto keys = [](const std::string& text) {
        return [text](Scenario& scenario, const TempDirectory&) { scenario.Keys(text); };
    };
    // Reaches code entry in a given mode. "y3" opens the entry mode window, the digit and Enter
    // set the mode, "1" opens the editor, and three steps down lead to Initialize, the first item
    // that takes codes.
    const auto codeEntry = [](const std::string& mode) {
        return [mode](Scenario& scenario, const TempDirectory&) {
            scenario.Keys("y3" + mode + "\r1");
            Down(scenario, 3);
            scenario.Keys("\r");
        };
    };
    // The key strings read from the opening screen onwards: "y" goes to the main menu, and the
    // next digit is a menu choice, such as "1" for the editor.
    const std::vector<ScreenCase> cases = {
        {"the opening screen", 801, keys("")},
        {"the main menu", 800, keys("y")},
        {"the editor", 804, keys("y1")},
        {"the Name prompt", 809, keys("y1\r")},
        {"the label prompt", 808,
         [](Scenario& s, const TempDirectory&) {
             s.Keys("y1");
             Down(s, 1);
             s.Keys("\r");
         }},
        {"Hexadecimal code entry", 807, codeEntry("1")},
        {"Decimal code entry", 805, codeEntry("2")},
        {"ASCII code entry", 806, codeEntry("3")},
        {"the pc name prompt", 810,
         [](Scenario& s, const TempDirectory&) { s.Keys("y1").Key(PcKey::GreyPgDn).Key(PcKey::GreyPgDn).Keys("\r"); }},
        {"the entry mode", 803, keys("y3")},
        {"No number was entered", 191, keys("y3x\r")},
        {"a number out of range", 192, keys("y39\r")},
        {"the save question", 811, keys("y1\repson\r\x1b")},
        {"the save directory", 812, keys("y1\repson\r\x1by")},
        {"a directory that cannot be found", 187, keys("y1\repson\r\x1byd:\\nothere\r")},
        {"the Name asked for at the save", 813,
         [](Scenario& s, const TempDirectory&) {
             // The label alone is changed, so there is something to save but no Name to save it
             // under. After "y" and the directory accepted with Enter, the program has to ask for
             // one.
             s.Keys("y1");
             Down(s, 1);
             s.Keys("\rlabel\r\x1by\r");
         }},
        {"the list's directory", 814, keys("y2")},
        {"no descriptions found", 815, keys("y2\r")},
        {"the list of printers", 816,
         [](Scenario& s, const TempDirectory& home) {
             // The file is written before the scenario runs, so the search finds one description
             // and shows the list instead of the notice that there are none.
             home.Write("EPSON.MVP", workflow::ResetImage());
             s.Keys("y2\r");
         }},
        {"a Name a file cannot have", 287,
         [](Scenario& s, const TempDirectory&) {
             // The same way as to the Name asked for at the save, and then "a.b", whose dot cannot
             // be part of a Name.
             s.Keys("y1");
             Down(s, 1);
             s.Keys("\rlabel\r\x1by\ra.b\r");
         }},
        {"a save that fails", 284,
         [](Scenario& s, const TempDirectory& home) {
             // The save directory typed below is this plain file, so nothing can be saved in it.
             home.Write("FILE.TXT", {1, 2, 3});
             s.Keys("y1\repson\r\x1byd:\\file.txt\r");
         }},
        {"a description that cannot be read", 285,
         [](Scenario& s, const TempDirectory& home) {
             // The file is found and listed, but reading it is refused. The second Enter picks it
             // from the list and brings up the error.
             home.Write("LOCKED.MVP", workflow::ResetImage());
             s.Unreadable(home.File("LOCKED.MVP")).Keys("y2\r\r");
         }},
        {"an entry mode that cannot be kept", 286,
         [](Scenario& s, const TempDirectory& home) {
             home.Write("MV.EXE", {});  // the word processor's program, found again after help
             // Started by the word processor, the program writes a new entry mode to MV.SYS, and
             // the full disk makes that write fail.
             s.Environment("MVPRINT=1").Arguments({"D:\\MV.EXE", ""}).FullDisk('D').Keys("y32\r");
         }},
        {"the return's Can't Find notice", 802,
         [](Scenario& s, const TempDirectory&) {
             // MV.EXE is named in the arguments but is not written to the home directory, so the
             // return to the word processor cannot find it.
             s.Environment("MVPRINT=1").Arguments({"D:\\MV.EXE", ""}).Keys("y4");
         }},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory home;
        // Each case gets a fresh home and scenario, so no file or changed setting from one screen
        // reaches the next.
        Scenario scenario = WithShippedHelp(home);
        c.reach(scenario, home);
        scenario.Snapshot("screen");
        HelpKey(scenario);
        // Esc closes the help window, and the last snapshot shows what it gives back.
        scenario.Snapshot("help").Keys("\x1b").Snapshot("after");
        const Outcome outcome = scenario.Run();
        const Screen& help = outcome.At("help");
        ASSERT_TRUE(ShowsHelp(help)) << help.Dump();
        // The first line identifies the text. It is compared with the one FirstHelpLine gives for
        // the expected number, so another screen's text fails here even though a help window is
        // open.
        EXPECT_EQ(TextRows(help)[0], mvtest::FirstHelpLine(c.help)) << help.Dump();
        // At the return's notice the word processor's program is missing,
        // so after help its own notice asks for it: that screen differs.
        if (c.help != 802) {
            EXPECT_TRUE(SameScreen(outcome.At("screen"), outcome.At("after")));
        }
    }
}

TEST(HelpOnEveryScreen, EachGeneralTopicShowsItsText) {
    for (int topic = 1; topic <= 20; ++topic) {
        SCOPED_TRACE("topic " + std::to_string(topic));
        TempDirectory home;
        // A second, empty directory serves as drive Z:, so the help file can be missing first and
        // be put there between two keys.
        TempDirectory shipped;
        // The shipped file is not there at first: the request given up at
        // its Can't Find notice leaves HelpContext 0.
        Scenario scenario = workflow::OnDriveD(home);
        scenario.Drive('Z', shipped.Path()).ShippedHelpFile("Z:\\MV.HLP").Keys("y");
        HelpKey(scenario);
        // The copy is made while the scenario runs, after the Esc and before the second request.
        // It refers to the directory object above, which lives until the end of the loop's pass.
        scenario.Keys("\x1b").Do(
            [&shipped] { std::filesystem::copy_file(BuildDirectory() / "MV.HLP", shipped.File("MV.HLP")); });
        // With the file in place and no screen's own text asked for, this request opens the list
        // of topics.
        HelpKey(scenario);
        // The first page of the list holds topics 1 to 11, and PgDn leads to topic 12.
        if (topic > 11) scenario.Key(PcKey::GreyPgDn);
        // Steps from the first topic of the page: topic 11 takes 10, topic 12 takes none and topic
        // 20 takes 8.
        Down(scenario, topic > 11 ? topic - 12 : topic - 1);
        scenario.Keys("\r").Snapshot("topic").Keys("\x1b\x1b");
        const Outcome outcome = scenario.Run();
        const Screen& shown = outcome.At("topic");
        ASSERT_TRUE(ShowsHelp(shown)) << shown.Dump();
        // The general topics are numbered from 700, so topic 1 is text 700 and topic 20 is text
        // 719.
        EXPECT_EQ(TextRows(shown)[0], mvtest::FirstHelpLine(699 + topic)) << shown.Dump();
    }
}

}  // namespace
