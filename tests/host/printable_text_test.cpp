// Outside text written to the user's terminal: control characters spelt
// out, everything else (UTF-8 included) as it is.
#include <gtest/gtest.h>

#include <string>

#include "host/printable_text.h"

namespace hosttest {
namespace {

TEST(PrintableText, ControlCharactersAreSpeltOutAndTheRestKept) {
    struct Case {
        std::string text;
        std::string printable;
    };
    const Case cases[] = {
        {"", ""},
        {"MVINST_MOUSE=maybe", "MVINST_MOUSE=maybe"},
        {"/home/zo\xC3\xAB/prn", "/home/zo\xC3\xAB/prn"},
        {"a\x1b[2Jb", "a\\x1B[2Jb"},
        {std::string("\0\x01\x1f", 3), "\\x00\\x01\\x1F"},
        {"del\x7f", "del\\x7F"},
        {"line\nnext\r\t", "line\\x0Anext\\x0D\\x09"},
        {"back\\slash", "back\\slash"},
    };
    for (const Case& c : cases) EXPECT_EQ(host::PrintableText(c.text), c.printable) << c.printable;
}

}  // namespace
}  // namespace hosttest
