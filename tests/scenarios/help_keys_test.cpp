// The keys a screen's help names against the legends the screen draws: the
// help of a prompt or a code entry names exactly the keys of its legends;
// the help of a screen whose legend shows only some of its keys (the menu,
// the editor) names at least those; the help of a dialog that tells only
// the keys that end its entry names no key its legends do not show.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/help_source.h"
#include "tests/scenarios/workflow_fixture.h"

namespace {

using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;
using KeyNames = std::set<std::string>;

// The names of keys as the legends and the help texts write them.
const KeyNames Vocabulary = {"←",     "→",   "↑",       "↓",    "Home", "End", "Ins", "Del",    "Backspace",
                             "Enter", "Esc", "Alt+Esc", "PgUp", "PgDn", "Y",   "N",   "Ctrl+H", "Tab"};

// The key names among the words of `text` (words end at blanks, commas,
// slashes, parentheses and full stops; "Alt+Esc" is one word).
KeyNames KeyNamesIn(const std::string& text) {
    KeyNames names;
    std::string word;
    const auto end = [&] {
        if (Vocabulary.count(word) != 0) names.insert(word);
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == ',' || c == '/' || c == '(' || c == ')' || c == '.' || c == ':') {
            end();
        } else {
            word += c;
        }
    }
    end();
    return names;
}

// A screen row as UTF-8, its arrows (code page 437 18h to 1Bh) as the help
// writes them; other cells beyond ASCII end a word.
std::string RowText(const Screen& screen, int row) {
    std::string text;
    for (unsigned char c : screen.Row(row)) {
        switch (c) {
            case 0x18:
                text += "↑";
                break;
            case 0x19:
                text += "↓";
                break;
            case 0x1A:
                text += "→";
                break;
            case 0x1B:
                text += "←";
                break;
            default:
                text += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : ' ';
                break;
        }
    }
    return text;
}

// The keys of the screen's rows that hold each of `markers`; a marker on
// no row is reported.
KeyNames LegendKeys(const Screen& screen, const std::vector<std::string>& markers) {
    KeyNames keys;
    for (const std::string& marker : markers) {
        bool found = false;
        for (int row = 1; row <= screen.Rows(); ++row) {
            if (screen.Find(row, marker) == 0) continue;
            const KeyNames inRow = KeyNamesIn(RowText(screen, row));
            keys.insert(inRow.begin(), inRow.end());
            found = true;
        }
        EXPECT_TRUE(found) << "no legend «" << marker << "»\n" << screen.Dump();
    }
    return keys;
}

// The keys a help text names in its key lists: the lines after one that
// ends in "KEYS", to the next empty line, each naming its keys before the
// first two blanks (a line that starts with a blank goes on with the one
// before).
KeyNames HelpKeys(int number) {
    KeyNames keys;
    std::istringstream lines(mvtest::HelpSourceText(number));
    std::string line;
    bool inList = false;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            inList = false;
        } else if (line.ends_with("KEYS")) {
            inList = true;
        } else if (inList && line[0] != ' ') {
            const KeyNames named = KeyNamesIn(line.substr(0, line.find("  ")));
            keys.insert(named.begin(), named.end());
        }
    }
    return keys;
}

std::string Listed(const KeyNames& keys) {
    std::string text;
    for (const std::string& key : keys) text += " " + key;
    return text;
}

enum class Match : uint8_t {
    Exactly,         // the help names the legends' keys and no others
    AllOfTheLegend,  // and maybe keys the legends leave out
    OnlyTheLegend,   // some of the legends' keys, and no others
};

struct ScreenCase {
    int help;
    std::function<void(Scenario&, const TempDirectory&)> reach;
    std::vector<std::string> legends;  // a text of each legend row
    Match match;
};

std::function<void(Scenario&, const TempDirectory&)> Typed(const std::string& keys) {
    return [keys](Scenario& scenario, const TempDirectory&) { scenario.Keys(keys); };
}

std::function<void(Scenario&, const TempDirectory&)> CodeEntry(char mode) {
    return [mode](Scenario& scenario, const TempDirectory&) {
        scenario.Keys(std::string("y3") + mode + "\r1");
        for (int i = 0; i < 3; ++i) scenario.Key(PcKey::Down);  // Initialize
        scenario.Keys("\r");
    };
}

TEST(HelpKeys, EachHelpNamesTheKeysItsScreensLegendShows) {
    const std::string lineEditor = "Backspace";
    const std::string entry = "Press Enter to accept";
    const std::vector<ScreenCase> cases = {
        {800, Typed("y"), {"arrow keys", "Press Enter to select"}, Match::AllOfTheLegend},
        {801, Typed(""), {"(Y/N)"}, Match::Exactly},
        {804, Typed("y1"), {"PgUp and PgDn", "Enter to make"}, Match::AllOfTheLegend},
        {805, CodeEntry('2'), {lineEditor}, Match::Exactly},
        {806, CodeEntry('3'), {lineEditor}, Match::Exactly},
        {807, CodeEntry('1'), {lineEditor}, Match::Exactly},
        {808,
         [](Scenario& s, const TempDirectory&) { s.Keys("y1").Key(PcKey::Down).Keys("\r"); },
         {lineEditor, entry},
         Match::Exactly},
        {809, Typed("y1\r"), {lineEditor, entry}, Match::Exactly},
        {810,
         [](Scenario& s, const TempDirectory&) { s.Keys("y1").Key(PcKey::GreyPgDn).Key(PcKey::GreyPgDn).Keys("\r"); },
         {lineEditor, entry},
         Match::Exactly},
        {816,
         [](Scenario& s, const TempDirectory& home) {
             home.Write("EPSON.MVP", workflow::ResetImage());
             s.Keys("y2\r");
         },
         {"to navigate", "PgUp for previous page"},
         Match::Exactly},
        {812, Typed("y1\repson\r\x1by"), {lineEditor, entry}, Match::OnlyTheLegend},
        {813,
         [](Scenario& s, const TempDirectory&) { s.Keys("y1").Key(PcKey::Down).Keys("\rlabel\r\x1by\r"); },
         {lineEditor, entry},
         Match::OnlyTheLegend},
        {814, Typed("y2"), {lineEditor, entry}, Match::OnlyTheLegend},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE("help " + std::to_string(c.help));
        TempDirectory home;
        Scenario scenario = workflow::OnDriveD(home);
        c.reach(scenario, home);
        scenario.Snapshot("screen");
        const Outcome outcome = scenario.Run();
        const KeyNames shown = LegendKeys(outcome.At("screen"), c.legends);
        const KeyNames named = HelpKeys(c.help);
        ASSERT_FALSE(shown.empty()) << outcome.At("screen").Dump();
        ASSERT_FALSE(named.empty()) << "help " << c.help << " has no list of keys";
        if (c.match != Match::OnlyTheLegend) {
            for (const std::string& key : shown) {
                EXPECT_EQ(named.count(key), 1u) << key << " is on the legend but not in the help:" << Listed(named);
            }
        }
        if (c.match != Match::AllOfTheLegend) {
            for (const std::string& key : named) {
                EXPECT_EQ(shown.count(key), 1u) << key << " is in the help but not on the legend:" << Listed(shown);
            }
        }
    }
}

}  // namespace
