// The Change Entry Mode window, its number prompt, the menu line that names
// the mode, and MV.SYS written back when the word processor started us.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "screen/permanent_choices_block.h"
#include "tests/scenarios/workflow_fixture.h"
#include "tests/support/screen_facts.h"

namespace {

using namespace workflow;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;

constexpr int ChoiceRow = 22;
constexpr int ChoiceColumn = 36;

std::string MenuLine3(const Screen& screen) { return FieldText(screen, 11, 5, 60); }

TEST(EntryMode, TheWindow) {
    TempDirectory home;
    Scenario scenario = OnDriveD(home);
    scenario.Keys("y3").Snapshot("window").Keys("\x1b");
    const Outcome outcome = scenario.Run();
    const Screen& window = outcome.At("window");
    EXPECT_EQ(window.Text(10, 31, 19), " Change Entry Mode ") << window.Dump();
    EXPECT_TRUE(window.AttributeRun(10, 31, 19, WindowTitle));
    EXPECT_EQ(window.Text(13, 30, 19), "1) Hexadecimal mode");
    EXPECT_EQ(window.Text(19, 8, 37), "ASCII character you want to generate.");
    EXPECT_TRUE(window.AttributeRun(19, 8, 37, WindowText));
    EXPECT_EQ(window.Text(21, 15, 54), "Enter your choice of an entry mode on the line below :");
    EXPECT_TRUE(window.AttributeRun(21, 15, 54, WindowEmphasis));
    EXPECT_TRUE(window.AttributeRun(23, 16, 49, WindowEmphasis));
    // The field shows the mode in use; the legend falls on the bottom edge.
    EXPECT_EQ(window.Text(ChoiceRow, ChoiceColumn, 5), "1    ");
    EXPECT_TRUE(window.AttributeRun(ChoiceRow, ChoiceColumn, 5, InputField));
    EXPECT_EQ(window.Character(24, 16), ' ');
    EXPECT_EQ(window.Character(24, 17), 0x1A);
    EXPECT_EQ(window.Text(5, 1, 80), std::string(80, ' '));
    EXPECT_TRUE(window.AttributeRun(5, 1, 80, WindowFrame));
}

// What typing `typed` and Enter in the number prompt gives: the message, if
// any (then Esc closes it and Esc cancels), or the mode named in the menu.
struct NumberCase {
    const char* typed;
    const char* message;
    const char* mode;
};

TEST(EntryMode, TheNumberPrompt) {
    const NumberCase cases[] = {
        {"3", "", "ASCII"},
        {"2", "", "Decimal"},
        {"1", "", "Hexadecimal"},
        {" 2 ", "", "Decimal"},  // blanks skipped
        {"2x", "", "Decimal"},   // other characters skipped
        {"a3b", "", "ASCII"},
        {"0", "Your number is outside of the allowable range", nullptr},
        {"4", "Your number is outside of the allowable range", nullptr},
        {"99999", "Your number is outside of the allowable range", nullptr},
        {"32769", "Your number is outside of the allowable range", nullptr},
        {"x", "No number was entered", nullptr},
        {"\b", "No number was entered", nullptr},  // the 1 shown removed: an empty line
        {" ", "No number was entered", nullptr},
    };
    for (const NumberCase& c : cases) {
        TempDirectory home;
        Scenario scenario = OnDriveD(home);
        scenario.Keys("y3").Keys(std::string(c.typed) + "\r").Snapshot("after");
        if (c.mode == nullptr) scenario.Keys("\x1b").Snapshot("prompt").Keys("\x1b").Snapshot("menu");
        const Outcome outcome = scenario.Run();
        SCOPED_TRACE(std::string("typed «") + c.typed + "»");
        if (c.mode != nullptr) {
            EXPECT_TRUE(ShowsMenu(outcome.At("after"))) << outcome.At("after").Dump();
            EXPECT_EQ(MenuLine3(outcome.At("after")), std::string("3) Change current entry mode from ") + c.mode);
            continue;
        }
        EXPECT_TRUE(ShowsMessage(outcome.At("after"), c.message)) << outcome.At("after").Dump();
        // The prompt again, with the text as it was left.
        const Screen& prompt = outcome.At("prompt");
        EXPECT_EQ(prompt.Text(10, 31, 19), " Change Entry Mode ") << prompt.Dump();
        std::string left = c.typed[0] == '\b' ? "" : c.typed;
        while (!left.empty() && left.back() == ' ') left.pop_back();
        EXPECT_EQ(FieldText(prompt, ChoiceRow, ChoiceColumn, 5), left);
        EXPECT_EQ(MenuLine3(outcome.At("menu")), "3) Change current entry mode from Hexadecimal");
    }
}

TEST(EntryMode, AMovedCursorKeepsTheNumberShown) {
    TempDirectory home;
    Scenario scenario = OnDriveD(home);
    // Left first: the 1 stays, and the 2 goes in front of it, giving 21.
    scenario.Keys("y3").Key(host::PcKey::Left).Keys("2\r").Snapshot("message").Keys("\x1b\x1b");
    const Outcome outcome = scenario.Run();
    EXPECT_TRUE(ShowsMessage(outcome.At("message"), "Your number is outside of the allowable range"))
        << outcome.At("message").Dump();
}

// How the program was started and what MV.SYS held, against what the
// window shows, what the menu names after the keys, and MV.SYS afterwards:
// written, with the new mode and the other choices it held, only when the
// word processor started us and a mode was chosen with Enter.
TEST(EntryMode, MvSysIsWrittenOnlyWhenStartedByTheWordProcessorAndOnAChoice) {
    const std::vector<uint8_t> defaults(mv::DefaultPermanentChoices,
                                        mv::DefaultPermanentChoices + facts::ChoicesFileBytes);
    auto withMode = [](std::vector<uint8_t> choices, uint8_t mode) {
        choices[facts::CurrentEntryModeOffset] = mode;
        return choices;
    };
    // An MV.SYS in Decimal mode with a double-click time of its own.
    std::vector<uint8_t> decimal = withMode(defaults, 2);
    decimal[offsetof(mv::PermanentChoicesBlock, DoubleClickTicks)] = 5;
    // The built-in block on 25 rows: HighResolution stays 0.
    const std::vector<uint8_t> defaultsInAscii = withMode(defaults, 3);
    const std::vector<uint8_t> decimalInAscii = withMode(decimal, 3);
    const struct {
        const char* name;
        bool byWordProcessor;
        const std::vector<uint8_t>* before;  // nullptr: no MV.SYS
        const char* keys;                    // in the window
        const char* shown;                   // the field when the window opens
        const char* mode;                    // named in the menu afterwards
        const std::vector<uint8_t>* after;   // nullptr: still no MV.SYS
    } cases[] = {
        {"word processor, no MV.SYS, ASCII chosen", true, nullptr, "3\r", "1", "ASCII", &defaultsInAscii},
        {"word processor, MV.SYS in Decimal, ASCII chosen", true, &decimal, "3\r", "2", "ASCII", &decimalInAscii},
        {"word processor, MV.SYS in Decimal, 1 typed and Esc", true, &decimal, "1\x1b", "2", "Decimal", &decimal},
        {"word processor, no MV.SYS, 3 typed and Esc", true, nullptr, "3\x1b", "1", "Hexadecimal", nullptr},
        {"stand-alone, no MV.SYS, Decimal chosen", false, nullptr, "2\r", "1", "Decimal", nullptr},
        {"stand-alone, MV.SYS in Decimal, ASCII chosen", false, &decimal, "3\r", "2", "ASCII", &decimal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory home;
        if (c.before != nullptr) home.Write("MV.SYS", *c.before);
        Scenario scenario = c.byWordProcessor ? StartedByWordProcessor(home) : OnDriveD(home);
        scenario.Keys("y3").Snapshot("window").Keys(c.keys).Snapshot("menu");
        const Outcome outcome = scenario.Run();
        EXPECT_EQ(outcome.At("window").Text(ChoiceRow, ChoiceColumn, 1), c.shown) << outcome.At("window").Dump();
        EXPECT_EQ(MenuLine3(outcome.At("menu")), std::string("3) Change current entry mode from ") + c.mode)
            << outcome.At("menu").Dump();
        if (c.after == nullptr) {
            EXPECT_TRUE(home.Names().empty());
            continue;
        }
        EXPECT_EQ(home.Names(), std::vector<std::string>{"MV.SYS"});
        EXPECT_EQ(home.Read("MV.SYS"), *c.after);
    }
}

TEST(EntryMode, CodesShowInTheNewMode) {
    TempDirectory home;
    home.Write("EPSON.MVP", DescriptionImage("Epson"));  // Initialize 1B 40
    Scenario scenario = OnDriveD(home);
    scenario.Keys("y2\r\r").Snapshot("hexadecimal").Keys("\x1b");
    scenario.Keys("3").Keys("2\r").Keys("2\r\r").Snapshot("decimal").Keys("\x1b");
    const Outcome outcome = scenario.Run();
    EXPECT_EQ(outcome.At("hexadecimal").Text(12, 23, 5), "1B 40") << outcome.At("hexadecimal").Dump();
    EXPECT_EQ(outcome.At("decimal").Text(12, 23, 5), "27 64") << outcome.At("decimal").Dump();
}

TEST(EntryMode, AChangeThatCannotBeKeptIsReportedAndHoldsForTheRun) {
    // Started by the word processor, MV.SYS cannot take the change: on a
    // full disk, or because the MV.SYS there could not be read at start-up
    // (the scripted host refuses it, as a file of mode 0200 is refused to
    // anyone but root), when writing the block would put the defaults over
    // the choices it holds. The user is told that MV.SYS was not written;
    // the new mode holds for the run all the same, and whatever MV.SYS there
    // was stays as it was, with nothing beside it.
    std::vector<uint8_t> hexadecimal(mv::DefaultPermanentChoices,
                                     mv::DefaultPermanentChoices + facts::ChoicesFileBytes);
    std::vector<uint8_t> choicesOfItsOwn = hexadecimal;
    for (std::size_t i = 0; i < choicesOfItsOwn.size(); i += 7) choicesOfItsOwn[i] ^= 0x5A;
    enum class Fault { FullDisk, UnreadableChoices };
    const struct {
        const char* what;
        Fault fault;
        const std::vector<uint8_t>* stored;  // nullptr: no MV.SYS
    } cases[] = {
        {"full disk, an MV.SYS there", Fault::FullDisk, &hexadecimal},
        {"full disk, no MV.SYS", Fault::FullDisk, nullptr},
        {"an MV.SYS that cannot be read", Fault::UnreadableChoices, &choicesOfItsOwn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDirectory home;
        if (c.stored != nullptr) home.Write("MV.SYS", *c.stored);
        Scenario scenario = StartedByWordProcessor(home);
        if (c.fault == Fault::FullDisk) scenario.FullDisk('D');
        if (c.fault == Fault::UnreadableChoices) scenario.Unreadable(home.File("MV.SYS"));
        scenario.Keys("y3").Keys("2\r").Snapshot("message").Keys("\x1b").Snapshot("menu");
        scenario.Keys("3").Snapshot("again").Keys("\x1b");
        const Outcome outcome = scenario.Run();

        EXPECT_TRUE(ShowsMessage(outcome.At("message"), "The new entry mode could not be written to MV.SYS"))
            << outcome.At("message").Dump();
        EXPECT_EQ(MenuLine3(outcome.At("menu")), "3) Change current entry mode from Decimal")
            << outcome.At("menu").Dump();
        EXPECT_EQ(outcome.At("again").Text(ChoiceRow, ChoiceColumn, 1), "2") << outcome.At("again").Dump();
        if (c.stored != nullptr) {
            EXPECT_EQ(home.Read("MV.SYS"), *c.stored);
            EXPECT_EQ(home.Names(), std::vector<std::string>{"MV.SYS"});
        } else {
            EXPECT_TRUE(home.Names().empty());
        }
    }
}

}  // namespace
