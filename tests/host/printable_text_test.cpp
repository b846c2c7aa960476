// Outside text written to the user's terminal: every control (C0, DEL, C1 as
// bytes and as UTF-8) and every byte that is not UTF-8 spelt out, printable
// UTF-8 kept as it is.
#include <gtest/gtest.h>

#include <string>

#include "host/printable_text.h"

namespace hosttest {
namespace {

// Sends a table of strings through host::PrintableText and compares each result byte for byte. A
// spelt byte is a backslash, an x and two capital hex digits, so 1Bh becomes \x1B, and a refused
// sequence is spelt one byte at a time. Several rows stand on either side of a limit: C2 9F is
// spelt but C2 A0 kept, F4 8F BF BF kept but F4 90 80 80 spelt.
TEST(PrintableText, ControlsAndBytesThatAreNotUtf8AreSpeltOutAndTheRestKept) {
    struct Case {
        const char* what;
        std::string text;
        std::string printable;
    };
    // Some literals are split in two because a C++ \x escape takes in every hex digit that
    // follows: \x9b directly before 31m would be read as one number. The row with NUL passes a
    // length of 4, since a C string would end at its first byte.
    const Case cases[] = {
        {"nothing", "", ""},
        {"plain ASCII", "MVINST_MOUSE=maybe", "MVINST_MOUSE=maybe"},
        {"C0: an SGR", "a\x1b[31mb", "a\\x1B[31mb"},
        {"C0: an OSC ended by BEL", "\x1b]0;title\x07", "\\x1B]0;title\\x07"},
        {"C0: NUL and the edges", std::string("\0\x01\x1f ", 4), "\\x00\\x01\\x1F "},
        {"C0: line ends and tab", "line\nnext\r\t", "line\\x0Anext\\x0D\\x09"},
        {"DEL", "del\x7f~", "del\\x7F~"},
        {"C1 bytes: CSI, the first and the last",
         "\x9b"
         "31m\x80\x9f",
         "\\x9B31m\\x80\\x9F"},
        {"C1 in UTF-8: CSI, NEL, the first and the last",
         "\xc2\x9b"
         "2J\xc2\x85\xc2\x80\xc2\x9f",
         "\\xC2\\x9B2J\\xC2\\x85\\xC2\\x80\\xC2\\x9F"},
        {"lone continuation byte", "a\xa9z", "a\\xA9z"},
        {"sequence cut short by the end", "ab\xe2\x94", "ab\\xE2\\x94"},
        {"sequence cut short by ASCII",
         "\xe2\x94"
         "A",
         "\\xE2\\x94A"},
        {"lead byte that no UTF-8 has", "\xff\xfe\xf8", "\\xFF\\xFE\\xF8"},
        {"overlong slash and overlong NUL", "\xc0\xaf\xe0\x80\x80", "\\xC0\\xAF\\xE0\\x80\\x80"},
        {"overlong CSI", "\xe0\x82\x9b", "\\xE0\\x82\\x9B"},
        {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"Latin-1 byte", "/home/zo\xeb/prn", "/home/zo\\xEB/prn"},
        {"printable UTF-8: the first after C1, e-acute, e-diaeresis", "\xc2\xa0\xc3\xa9\xc3\xab",
         "\xc2\xa0\xc3\xa9\xc3\xab"},
        {"printable UTF-8: box drawing, CJK, beyond the BMP", "\xe2\x95\x94\xe6\x96\x87\xf0\x9f\x96\xa8",
         "\xe2\x95\x94\xe6\x96\x87\xf0\x9f\x96\xa8"},
        {"the last character", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"a control among printable UTF-8", "\xc3\xa9\x1b\xc3\xa9", "\xc3\xa9\\x1B\xc3\xa9"},
        {"backslash: a DOS path as DOS writes it", "C:\\HOME\\ANA\\X", "C:\\HOME\\ANA\\X"},
        {"backslash before x: spelt, so that \\x starts only a spelt byte", "C:\\xy\\x1B", "C:\\x5Cxy\\x5Cx1B"},
        {"backslash at the end", "dir\\", "dir\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(host::PrintableText(c.text), c.printable) << c.what;
}

}  // namespace
}  // namespace hosttest
