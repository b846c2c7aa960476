// 8.3 names as a directory search shows them, and DOS's wildcard matching.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pc/dos/names.h"

namespace {

struct ShortNameCase {
    const char* hostName;
    const char* shown;  // nullptr: not a DOS name, never found
};

TEST(DosNames, HostNamesBecomeUpperCaseShortNamesOrAreNotFound) {
    const ShortNameCase cases[] = {
        {"epson.mvp", "EPSON.MVP"},
        {"MV.SYS", "MV.SYS"},
        {"README", "README"},              // no extension
        {"ABCDEFGH.IJK", "ABCDEFGH.IJK"},  // the full 8 + 3
        {"a-b_c$~1.x!", "A-B_C$~1.X!"},    // DOS's punctuation
        {"{x}@#%&'.()", "{X}@#%&'.()"},
        {"ABCDEFGHI.TXT", nullptr},          // nine name characters
        {"ABC.TEXT", nullptr},               // four extension characters
        {"a.b.c", nullptr},                  // a second dot
        {"FOO.", nullptr},                   // a dot without an extension
        {".profile", nullptr},               // no name before the dot
        {"my file.txt", nullptr},            // a blank
        {"a+b.txt", nullptr},                // reserved punctuation
        {"r\xc3\xa9so.mvp", "R\x90SO.MVP"},  // UTF-8 \u00e9 is 82h, its capital 90h
        {"cr\xc3\xa8me", "CR\x8AME"},        // \u00e8 has no capital in code page 437
        {"r\x82so.mvp", nullptr},            // not UTF-8
        {"\xe6\x97\xa5.txt", nullptr},       // no code-page-437 form
        {"", nullptr},
    };
    for (const ShortNameCase& c : cases) {
        char shown[pc::kShortNameBytes];
        const bool valid = pc::MakeShortName(c.hostName, shown);
        if (c.shown == nullptr) {
            EXPECT_FALSE(valid) << c.hostName;
            EXPECT_STREQ(shown, "") << c.hostName;
        } else {
            EXPECT_TRUE(valid) << c.hostName;
            EXPECT_STREQ(shown, c.shown) << c.hostName;
        }
    }
}

TEST(DosNames, TheElevenCharacterFormAndBack) {
    const struct {
        const char* fcb;
        const char* name;
    } cases[] = {
        {"EPSON   MVP", "EPSON.MVP"}, {"README     ", "README"},         {"ABCDEFGHIJK", "ABCDEFGH.IJK"},
        {"A       B  ", "A.B"},       {"R\x90SO    MVP", "R\x90SO.MVP"},
    };
    for (const auto& c : cases) {
        pc::FcbName fcb;
        std::memcpy(fcb.text, c.fcb, pc::kFcbLength);
        char name[pc::kShortNameBytes];
        pc::FcbToShortName(fcb, name);
        EXPECT_STREQ(name, c.name) << c.fcb;
        EXPECT_EQ(std::string(pc::ShortNameToFcb(name).text, pc::kFcbLength), c.fcb) << "and back: " << c.name;
    }
}

TEST(DosNames, SearchTemplatesAsDosBuildsThem) {
    const struct {
        const char* pattern;
        const char* fcb;
    } cases[] = {
        {"*.MVP", "????????MVP"},
        {"*.*", "???????????"},
        {"*", "????????   "},  // no dot: a blank extension
        {"*.", "????????   "},
        {"EPSON.MVP", "EPSON   MVP"},
        {"epson", "EPSON      "},
        {"A*B.C*D", "A???????C??"},            // what follows a star in its field is dropped
        {"LONGFILENAME.TEXT", "LONGFILETEX"},  // beyond the field's width is dropped
        {"?.M?", "?       M? "},
        {".MVP", "        MVP"},
    };
    for (const auto& c : cases) {
        pc::FcbName fcb;
        ASSERT_TRUE(pc::MakeSearchTemplate(c.pattern, fcb)) << c.pattern;
        EXPECT_EQ(std::string(fcb.text, pc::kFcbLength), c.fcb) << c.pattern;
    }
    pc::FcbName refused;
    EXPECT_FALSE(pc::MakeSearchTemplate("A.B.C", refused));
    EXPECT_FALSE(pc::MakeSearchTemplate("A+B.*", refused));
    EXPECT_FALSE(pc::MakeSearchTemplate("A\x01.*", refused));
}

TEST(DosNames, WildcardMatchingOnTheElevenCharacterForm) {
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.MVP", "EPSON.MVP", true},     {"*.mvp", "EPSON.MVP", true},  // the pattern is upper-cased
        {"*.MVP", "EPSON.MV", false},     {"*.MVP", "EPSON", false},         {"*", "README", true},
        {"*", "EPSON.MVP", false},  // "*" alone finds only names without an extension
        {"*.*", "README", true},          {"*.*", "EPSON.MVP", true},        {"*.", "README", true},
        {"*.", "EPSON.MVP", false},       {"EPSON", "EPSON", true},          {"EPSON", "EPSON.MVP", false},
        {"EPS?N.MVP", "EPSON.MVP", true}, {"EPSON?.MVP", "EPSON.MVP", true},  // "?" also matches the blank padding
        {"EP?.MVP", "EPSON.MVP", false},  {"E*X.MVP", "EPSON.MVP", true},     // the X after the star is dropped
        {"IBM?.*", "IBM2.MVP", true},     {"IBM?.*", "IBMPRO.MVP", false},
    };
    for (const auto& c : cases) {
        pc::FcbName pattern;
        ASSERT_TRUE(pc::MakeSearchTemplate(c.pattern, pattern));
        EXPECT_EQ(pc::MatchesTemplate(pattern, pc::ShortNameToFcb(c.name)), c.matches)
            << c.pattern << " against " << c.name;
    }
}

}  // namespace
