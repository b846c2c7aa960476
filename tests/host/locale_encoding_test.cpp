// Which character set a locale gives the terminal's text.
#include "host/locale_encoding.h"

#include <gtest/gtest.h>

#include <clocale>

namespace hosttest {
namespace {

using host::TextEncoding;

TEST(LocaleEncoding, FromTheNameOfTheCharacterSet) {
    const struct {
        const char* codeset;
        TextEncoding encoding;
    } cases[] = {
        {"UTF-8", TextEncoding::Utf8},
        {"utf8", TextEncoding::Utf8},
        {"ISO-8859-1", TextEncoding::Latin1},
        {"iso88591", TextEncoding::Latin1},
        {"ISO-8859-15", TextEncoding::Ascii},  // the euro sign and others where Latin-1 has its own
        {"ANSI_X3.4-1968", TextEncoding::Ascii},
        {"KOI8-R", TextEncoding::Ascii},
        {"", TextEncoding::Ascii},
    };
    for (const auto& c : cases) EXPECT_EQ(host::EncodingOfCodeset(c.codeset), c.encoding) << c.codeset;
}

TEST(LocaleEncoding, FromTheLocaleNameWhenTheLocaleIsNotInstalled) {
    const struct {
        const char* name;
        TextEncoding encoding;
    } cases[] = {
        {"de_DE.UTF-8", TextEncoding::Utf8},
        {"C.utf8", TextEncoding::Utf8},
        {"en_US.ISO-8859-1", TextEncoding::Latin1},
        {"fr_FR.ISO-8859-1@euro", TextEncoding::Latin1},
        {"sv_SE.UTF-8@collation", TextEncoding::Utf8},
        {"C", TextEncoding::Ascii},
        {"POSIX", TextEncoding::Ascii},
        {"en_US", TextEncoding::Ascii},
    };
    for (const auto& c : cases) EXPECT_EQ(host::EncodingOfLocaleName(c.name), c.encoding) << c.name;
}

TEST(LocaleEncoding, LcAllThenLcCtypeThenLang) {
    EXPECT_EQ(host::CtypeLocaleName({"LANG=de_DE.UTF-8", "LC_CTYPE=C", "LC_ALL=en_US.ISO-8859-1"}), "en_US.ISO-8859-1");
    EXPECT_EQ(host::CtypeLocaleName({"LANG=de_DE.UTF-8", "LC_CTYPE=C"}), "C");
    EXPECT_EQ(host::CtypeLocaleName({"LANG=de_DE.UTF-8", "LC_ALL=", "LC_MESSAGES=C"}), "de_DE.UTF-8");
    EXPECT_EQ(host::CtypeLocaleName({"LC_ALLX=fr_FR.UTF-8"}), "C");
    EXPECT_EQ(host::CtypeLocaleName({}), "C");
}

// The C library answers for an installed locale; the process keeps "C"
// afterwards, so no locale's case rules reach code page 437 bytes.
TEST(LocaleEncoding, TheProcessKeepsTheCLocale) {
    EXPECT_EQ(host::ProcessLocaleEncoding({"LC_ALL=C"}), TextEncoding::Ascii);
    EXPECT_EQ(host::ProcessLocaleEncoding({"LC_ALL=C.UTF-8"}), TextEncoding::Utf8);
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
}

}  // namespace
}  // namespace hosttest
