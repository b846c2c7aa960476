// The Name rule and the texts that explain it: the characters the
// refused-Name message and its help list are exactly those a Name may hold
// besides letters and digits, so that neither can drift from the rule.
#include <gtest/gtest.h>

#include <string>

#include "printer/save_dialog.h"
#include "screen/message_box.h"
#include "tests/common/help_source.h"

namespace {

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
    for (char c = '!'; c <= '~'; ++c) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) continue;
        const std::string name = std::string("A") + c;
        EXPECT_EQ(mv::IsValidPrinterName(name.c_str()), listed.find(c) != std::string::npos) << "«" << c << "»";
    }
}

// The text of `source` between `from` and `to`, both left out; empty when
// either is missing.
std::string Between(const std::string& source, const std::string& from, const std::string& to) {
    const std::size_t start = source.find(from);
    if (start == std::string::npos) return {};
    const std::size_t end = source.find(to, start + from.size());
    if (end == std::string::npos) return {};
    return source.substr(start + from.size(), end - start - from.size());
}

TEST(PrinterNameRule, TheMessagesHelpListsTheTakenAndTheRefusedPunctuation) {
    const std::string help = mvtest::HelpSourceText(mv::MessageHelpBase + mv::MessageNameRefused);
    const std::string taken = Between(help, "any of", "- no blank");
    const std::string refused = Between(help, "none of", "- not the name");
    ASSERT_FALSE(taken.empty()) << help;
    ASSERT_FALSE(refused.empty()) << help;
    for (char c = '!'; c <= '~'; ++c) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) continue;
        const std::string name = std::string("A") + c;
        if (mv::IsValidPrinterName(name.c_str())) {
            EXPECT_NE(taken.find(c), std::string::npos) << "«" << c << "» is taken but not listed";
            EXPECT_EQ(refused.find(c), std::string::npos) << "«" << c << "» is taken but listed as refused";
        } else if (c != '.') {  // "no dot" says it in words
            EXPECT_NE(refused.find(c), std::string::npos) << "«" << c << "» is refused but not listed";
        }
    }
    EXPECT_NE(help.find("CLOCK$"), std::string::npos) << "the one device whose name is no port";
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
