// The Name rule and the message that explains it: the characters the
// refused-Name message lists are exactly those a Name may hold besides
// letters and digits, so that the message cannot drift from the rule.
#include <gtest/gtest.h>

#include <string>

#include "printer/save_dialog.h"
#include "screen/message_box.h"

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
