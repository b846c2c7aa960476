// The Name rule and the texts that explain it: the program's table of the
// signs a Name may hold is the rule the save applies and DOS's own, and the
// refused-Name message and every help text that lists the signs list
// exactly those, so that none can drift from the rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "pc/dos/names.h"
#include "printer/printer_name.h"
#include "screen/message_box.h"
#include "tests/common/help_source.h"

namespace {

bool IsLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool InTable(char c) { return std::strchr(mv::NamePunctuation, c) != nullptr; }

// Every printable ASCII sign that is neither a letter nor a digit.
std::vector<char> Signs() {
    std::vector<char> signs;
    for (char c = '!'; c <= '~'; ++c) {
        if (!IsLetterOrDigit(c)) signs.push_back(c);
    }
    return signs;
}

TEST(PrinterNameRule, TheTableIsTheRuleTheSaveAppliesAndDosKeeps) {
    for (char c : Signs()) {
        const std::string name = std::string("A") + c;
        EXPECT_EQ(mv::IsValidPrinterName(name.c_str()), InTable(c)) << "«" << c << "»";
        // The machine's DOS, which makes the file, takes the same signs.
        EXPECT_EQ(pc::IsShortNameCharacter(c), InTable(c)) << "«" << c << "»";
    }
}

// The punctuation the message lists, between "digits, " and ";".
std::string ListedPunctuation() {
    const std::string text = mv::MessageText(mv::MessageNameRefused);
    const std::string before = "digits, ";
    const std::size_t start = text.find(before);
    const std::size_t end = text.find(';');
    if (start == std::string::npos || end == std::string::npos || end < start) return {};
    return text.substr(start + before.size(), end - start - before.size());
}

TEST(PrinterNameRule, TheMessageListsThePunctuationANameMayHold) {
    const std::string listed = ListedPunctuation();
    ASSERT_FALSE(listed.empty()) << mv::MessageText(mv::MessageNameRefused);
    for (char c : Signs()) EXPECT_EQ(listed.find(c) != std::string::npos, InTable(c)) << "«" << c << "»";
    EXPECT_EQ(listed.size(), mv::NamePunctuationCount) << listed;
}

// A line of the help that is a list of signs: at least four blank-separated
// single characters, none a letter or digit.
bool IsSignList(const std::string& line, std::string& signs) {
    std::istringstream words(line);
    std::string word;
    signs.clear();
    while (words >> word) {
        if (word.size() != 1 || IsLetterOrDigit(word[0]) || static_cast<unsigned char>(word[0]) >= 0x80) return false;
        signs += word;
    }
    constexpr std::size_t FewestSigns = 4;
    return signs.size() >= FewestSigns;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct RuleLists {
    std::string taken;
    std::string refused;
    std::vector<std::string> unplaced;  // lists of signs under no known lead-in
};

// The lists of signs in one help text: those after a line ending "any of"
// are what a Name may hold, those after "none of" what it may not.
RuleLists ListsOf(const std::string& text) {
    RuleLists lists;
    std::istringstream lines(text);
    std::string previous;
    std::string line;
    while (std::getline(lines, line)) {
        std::string signs;
        if (IsSignList(line, signs)) {
            if (EndsWith(previous, "any of")) {
                lists.taken += signs;
            } else if (EndsWith(previous, "none of")) {
                lists.refused += signs;
            } else {
                lists.unplaced.push_back(line);
            }
        }
        previous = line;
    }
    return lists;
}

TEST(PrinterNameRule, EveryHelpTextThatListsTheSignsListsTheTable) {
    const std::filesystem::path folder = mvtest::HelpSourcePath(0).parent_path();
    std::vector<std::string> listing;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const int number = std::stoi(entry.path().stem().string());
        const RuleLists lists = ListsOf(mvtest::HelpSourceText(number));
        for (const std::string& line : lists.unplaced) {
            ADD_FAILURE() << number << ": a list of signs neither taken nor refused: «" << line << "»";
        }
        if (lists.taken.empty() && lists.refused.empty()) continue;
        SCOPED_TRACE("help " + std::to_string(number));
        listing.push_back(entry.path().filename().string());
        for (char c : Signs()) {
            const bool taken = lists.taken.find(c) != std::string::npos;
            const bool refused = lists.refused.find(c) != std::string::npos;
            if (InTable(c)) {
                EXPECT_TRUE(taken) << "«" << c << "» may be in a Name but is not listed";
                EXPECT_FALSE(refused) << "«" << c << "» may be in a Name but is listed as refused";
            } else if (c != '.') {  // "no dot" says it in words
                EXPECT_TRUE(refused) << "«" << c << "» is refused but not listed";
                EXPECT_FALSE(taken) << "«" << c << "» is refused but listed as taken";
            }
        }
    }
    // The refused-Name message, the Name prompt and the save's Name dialog
    // each tell the rule, in lists this test reads.
    for (const char* told : {"287.txt", "809.txt", "813.txt"}) {
        EXPECT_NE(std::find(listing.begin(), listing.end(), told), listing.end()) << told << " lists no signs";
    }
    EXPECT_NE(mvtest::HelpSourceText(mv::MessageHelpBase + mv::MessageNameRefused).find("CLOCK$"), std::string::npos)
        << "the one device whose name is no port";
}

TEST(PrinterNameRule, LengthAndDevices) {
    struct Case {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"", false},    {"A", true},     {"ABCDEFGH", true}, {"ABCDEFGHI", false}, {"con", false},
        {"CON1", true}, {"lpt3", false}, {"clock$", false},  {"\x80\xFF", true},  // bytes from 80h up are DOS name
                                                                                  // characters
    };
    for (const Case& c : cases) EXPECT_EQ(mv::IsValidPrinterName(c.name), c.valid) << "«" << c.name << "»";
}

}  // namespace
