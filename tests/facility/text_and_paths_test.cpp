// The facility's text and path helpers: copies that never pass their
// buffer nor read past their limit, upper case and comparison of a..z only,
// and a directory joined with a name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "text_and_files/text_and_paths.h"

namespace {

constexpr char Guard = '#';

// A buffer of `size` bytes followed by guard bytes that must stay as they are.
struct GuardedBuffer {
    explicit GuardedBuffer(std::size_t size, const char* start = "") : size(size), bytes(size + 8, Guard) {
        std::memcpy(bytes.data(), start, std::strlen(start) + 1);
    }
    char* data() { return bytes.data(); }
    std::string text() const { return std::string(bytes.data()); }
    void ExpectGuardsIntact() const {
        for (std::size_t i = size; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], Guard) << "byte " << i;
    }
    std::size_t size;
    std::vector<char> bytes;
};

TEST(TextCopy, CopyIsCutToTheBufferAndAlwaysEnded) {
    struct Case {
        const char* source;
        std::size_t size;
        const char* expected;
    };
    const Case cases[] = {
        {"MV.SYS", 10, "MV.SYS"},  // room to spare
        {"MV.SYS", 7, "MV.SYS"},   // exactly the text and its NUL
        {"MV.SYS", 6, "MV.SY"},    // one short: cut
        {"MV.SYS", 1, ""},         // room for the NUL only
        {"", 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " into " + std::to_string(c.size));
        GuardedBuffer buffer(c.size, "");
        mv::CopyBounded(buffer.data(), c.size, c.source);
        EXPECT_EQ(buffer.text(), c.expected);
        buffer.ExpectGuardsIntact();
    }
}

TEST(TextCopy, ReadsNoFurtherThanItCanKeep) {
    // A record field full to its end with no NUL after it: exactly as many
    // bytes on the heap, so that a read past them is an error under the
    // address sanitizer.
    std::vector<char> field = {'E', 'P', 'S', 'O', 'N'};
    char shown[6] = {};
    mv::CopyBounded(shown, field.data());
    EXPECT_STREQ(shown, "EPSON");
}

TEST(TextCopy, AppendIsCutAndAFullOrUnendedBufferIsLeftAlone) {
    struct Case {
        const char* start;
        const char* added;
        std::size_t size;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\PRN", "\\", 10, "C:\\PRN\\"},
        {"C:\\PRN", "\\IBM.MVP", 10, "C:\\PRN\\IB"},  // cut to the buffer
        {"C:\\PRN", "\\", 7, "C:\\PRN"},              // already full
        {"", "ABC", 3, "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + c.added);
        GuardedBuffer buffer(c.size, c.start);
        mv::AppendBounded(buffer.data(), c.size, c.added);
        EXPECT_EQ(buffer.text(), c.expected);
        buffer.ExpectGuardsIntact();
    }

    // No NUL within the buffer: nothing is written, inside or beyond it.
    GuardedBuffer unended(4);
    std::memset(unended.data(), 'X', 4);
    mv::AppendBounded(unended.data(), 4, "Y");
    EXPECT_EQ(std::string(unended.data(), 4), "XXXX");
    unended.ExpectGuardsIntact();
}

TEST(TextCase, OnlyTheLettersAToZChange) {
    // The neighbours of both alphabets, and code-page-437 letters above 7Fh
    // (a with diaeresis, e with acute), which DOS leaves as they are.
    char text[] = "@az[`{\x84\x82 mv.sys";
    mv::UpperCaseText(text);
    EXPECT_STREQ(text, "@AZ[`{\x84\x82 MV.SYS");
    EXPECT_EQ(mv::UpperCase('\xE1'), '\xE1');
}

TEST(TextCase, ComparisonIgnoresTheCaseOfLettersOnly) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"clock$", "CLOCK$", true},
        {"Lpt1", "LPT1", true},
        {"", "", true},
        {"CON", "CONX", false},
        {"CONX", "CON", false},
        {"", "A", false},
        {"@", "`", false},  // 40h and 60h differ by the case bit
                            // but are no letters
        {"[", "{", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(mv::EqualIgnoringCase(c.a, c.b), c.equal);
    }
}

TEST(PathJoin, ASeparatorIsAddedOnlyWhereNoneEndsTheDirectory) {
    struct Case {
        const char* directory;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\PRN", "IBM.MVP", "C:\\PRN\\IBM.MVP"},
        {"C:\\PRN\\", "IBM.MVP", "C:\\PRN\\IBM.MVP"},  // the user typed the backslash
        {"C:\\", "MV.SYS", "C:\\MV.SYS"},              // the root keeps its one backslash
        {"\\", "MV.HLP", "\\MV.HLP"},
        {"", "MV.HLP", "\\MV.HLP"},    // no directory: the root
        {"A:", "*.MVP", "A:\\*.MVP"},  // a bare drive
        // A slash is a separator as the backslash is: a directory typed in
        // the host's form gets no backslash after its own slash.
        {"/home/ana/prn/", "IBM.MVP", "/home/ana/prn/IBM.MVP"},
        {"/home/ana/prn", "IBM.MVP", "/home/ana/prn\\IBM.MVP"},
        {"C:\\PRN/", "IBM.MVP", "C:\\PRN/IBM.MVP"},
        {"C:/home\\ana/", "IBM.MVP", "C:/home\\ana/IBM.MVP"},
        {"/", "MV.SYS", "/MV.SYS"},
        {"C:/", "MV.SYS", "C:/MV.SYS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.directory) + " + " + c.name);
        GuardedBuffer buffer(mv::DosPathBytes);
        EXPECT_TRUE(mv::JoinDirectoryAndName(buffer.data(), buffer.size, c.directory, c.name));
        EXPECT_EQ(buffer.text(), c.expected);
    }
    EXPECT_TRUE(mv::EndsWithSeparator("C:\\"));
    EXPECT_FALSE(mv::EndsWithSeparator("C:"));
    EXPECT_FALSE(mv::EndsWithSeparator(""));
    EXPECT_TRUE(mv::EndsWithSeparator("/"));
}

TEST(PathJoin, TheLastSeparatorIsASlashOrABackslash) {
    struct Case {
        const char* path;
        int expected;  // its index, or -1 for none
    };
    const Case cases[] = {
        {"D:\\MV\\EPSON.MVP", 5}, {"/home/ana/EPSON.MVP", 9}, {"D:\\MV/EPSON.MVP", 5},
        {"D:/MV\\EPSON.MVP", 5},  {"EPSON.MVP", -1},          {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string path = c.path;
        const char* last = mv::LastSeparator(path.data());
        EXPECT_EQ(last == nullptr ? -1 : static_cast<int>(last - path.data()), c.expected);
    }
}

TEST(PathJoin, APathThatDoesNotFitIsCutAndSaidSo) {
    // "C:\PRN\MV.SYS" is 13 characters: 14 bytes hold it, 13 do not.
    struct Case {
        std::size_t size;
        bool whole;
        const char* expected;
    };
    const Case cases[] = {
        {14, true, "C:\\PRN\\MV.SYS"},
        {13, false, "C:\\PRN\\MV.SY"},
        {7, false, "C:\\PRN"},  // no room even for the separator
        {4, false, "C:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        GuardedBuffer buffer(c.size);
        EXPECT_EQ(mv::JoinDirectoryAndName(buffer.data(), c.size, "C:\\PRN", "MV.SYS"), c.whole);
        EXPECT_EQ(buffer.text(), c.expected);
        buffer.ExpectGuardsIntact();
    }
}

}  // namespace
