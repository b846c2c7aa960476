// DOS names are code page 437, host names UTF-8: the mapping both ways, the
// case of the code page's letters, and the kernel's services on such names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/dos/code_page.h"
#include "tests/pc/dos_kernel_fixture.h"

namespace dostest {
namespace {

struct MappingCase {
    const char* host;  // UTF-8
    const char* dos;   // code page 437; nullptr: no DOS form
};

TEST(DosCodePage, HostAndDosNamesMapBothWays) {
    const MappingCase cases[] = {
        {"EPSON.MVP", "EPSON.MVP"},
        {"r\xc3\xa9so.mvp", "r\x82so.mvp"},    // é
        {"R\xc3\x89SO.MVP", "R\x90SO.MVP"},    // É
        {"zo\xc3\xab", "zo\x89"},              // ë
        {"\xc3\x87\xc3\xbc", "\x80\x81"},      // Ç ü: the first bytes of the code page
        {"\xe2\x95\x94\xc2\xa0", "\xC9\xFF"},  // ╔ and the no-break space, the last byte
        {"\xce\xb1\xcf\x83", "\xE0\xE5"},      // α σ
        {"\xe2\x82\xa7", "\x9E"},              // ₧, three bytes of UTF-8
        {"\xe6\x97\xa5", nullptr},             // a character code page 437 lacks
        {"\xc3\xb8", nullptr},                 // ø: none either (only a look-alike)
        {"r\x82so", nullptr},                  // a code-page byte is not UTF-8
        {"\xc3", nullptr},                     // cut short
        {"\xc0\xa9", nullptr},                 // an overlong form
        {"\xed\xa0\x80", nullptr},             // a surrogate
        {"\xf4\x90\x80\x80", nullptr},         // past U+10FFFF
        {"\xf0\x9f\x98\x80", nullptr},         // a valid character outside the code page
    };
    for (const MappingCase& c : cases) {
        std::string dos = "left over";
        const bool mapped = pc::DosTextOf(c.host, dos);
        if (c.dos == nullptr) {
            EXPECT_FALSE(mapped) << c.host;
            EXPECT_EQ(dos, "") << c.host;
            continue;
        }
        EXPECT_TRUE(mapped) << c.host;
        EXPECT_EQ(dos, c.dos) << c.host;
        EXPECT_EQ(pc::HostTextOf(c.dos), c.host) << c.host;
    }
}

TEST(DosCodePage, EveryByteComesBackThroughItsHostForm) {
    for (int byte = 1; byte < 256; ++byte) {
        const std::string dos(1, static_cast<char>(byte));
        std::string back;
        ASSERT_TRUE(pc::DosTextOf(pc::HostTextOf(dos), back)) << byte;
        EXPECT_EQ(back, dos) << byte;
    }
}

TEST(DosCodePage, CaseOfTheLettersThatHaveACapital) {
    const struct {
        char small;
        char capital;
    } pairs[] = {{'a', 'A'},       {'z', 'Z'},       {'\x81', '\x9A'}, {'\x82', '\x90'}, {'\x84', '\x8E'},
                 {'\x86', '\x8F'}, {'\x87', '\x80'}, {'\x91', '\x92'}, {'\x94', '\x99'}, {'\xA4', '\xA5'}};
    for (const auto& pair : pairs) {
        EXPECT_EQ(pc::DosUpperCase(pair.small), pair.capital) << int(static_cast<uint8_t>(pair.small));
        EXPECT_EQ(pc::DosLowerCase(pair.capital), pair.small) << int(static_cast<uint8_t>(pair.capital));
        EXPECT_TRUE(pc::EqualIgnoringCase(std::string(1, pair.small), std::string(1, pair.capital)));
    }
    // Letters without a capital in the code page, and signs, stay as they are.
    for (char unchanged : {'\x83', '\x8A', '\xE1', '\x9B', '1', '_'}) {
        EXPECT_EQ(pc::DosUpperCase(unchanged), unchanged);
        EXPECT_EQ(pc::DosLowerCase(unchanged), unchanged);
    }
    EXPECT_FALSE(pc::EqualIgnoringCase("\x8A", "E"));  // è is not E
    EXPECT_FALSE(pc::EqualIgnoringCase("EPSON", "EPSON "));
}

class DosCodePageKernel : public DosKernelTest {};

// A directory of UTF-8 names, among them one that is not UTF-8 and one with
// no code-page-437 form: the search shows the others in upper case, open
// finds them in either case, and the two DOS cannot name are never touched.
TEST_F(DosCodePageKernel, SearchOpenCreateRenameAndAttributesUseTheMapping) {
    disk.WriteText("MV/r\xc3\xa9so.mvp", "reso");
    disk.WriteText("MV/Zo\xc3\xab.mvp", "zoe");
    disk.WriteText("MV/R\x82SO.MVP", "raw");         // not UTF-8
    disk.WriteText("MV/\xe6\x97\xa5.MVP", "other");  // no DOS form

    std::vector<std::string> found;
    pc::DiskTransferArea area;
    for (auto result = Dos().FindFirst("C:\\MV\\*.MVP", 0, area); result.ok(); result = Dos().FindNext(area)) {
        found.emplace_back(area.name);
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"R\x90SO.MVP", "ZO\x89.MVP"}));

    for (const char* asked : {"C:\\MV\\R\x90SO.MVP", "C:\\mv\\r\x82so.mvp", "C:\\MV\\r\x90SO.mvp"}) {
        const auto opened = Dos().Open(asked, pc::kAccessRead);
        ASSERT_TRUE(opened.ok()) << asked;
        char bytes[8] = {};
        EXPECT_EQ(Dos().Read(opened.value, bytes, sizeof bytes).value, 4);
        EXPECT_STREQ(bytes, "reso");
        EXPECT_TRUE(Dos().Close(opened.value).ok());
    }
    EXPECT_TRUE(Dos().GetFileAttributes("C:\\MV\\ZO\x89.MVP").ok());
    // è has no capital: ZOE is another name.
    EXPECT_EQ(Dos().GetFileAttributes("C:\\MV\\ZOE.MVP").error, pc::kDosFileNotFound);

    // A create in upper case truncates the existing file, never a second one.
    WriteThroughDos("C:\\MV\\R\x90SO.MVP", "new");
    EXPECT_EQ(disk.ReadText("MV/r\xc3\xa9so.mvp"), "new");
    // A new name takes its UTF-8 form on the host.
    WriteThroughDos("C:\\MV\\CR\x8AME.MVP", "cream");
    EXPECT_EQ(disk.ReadText("MV/CR\xc3\xa8ME.MVP"), "cream");
    ASSERT_TRUE(Dos().Rename("C:\\MV\\CR\x8AME.MVP", "C:\\MV\\\x9A.MVP").ok());
    EXPECT_EQ(disk.ReadText("MV/\xc3\x9c.MVP"), "cream");

    // The names DOS cannot hold are as they were.
    EXPECT_EQ(disk.ReadText("MV/R\x82SO.MVP"), "raw");
    EXPECT_EQ(disk.ReadText("MV/\xe6\x97\xa5.MVP"), "other");
}

// Directory names on the way follow the same mapping.
TEST_F(DosCodePageKernel, TheCurrentDirectoryInCodePage437) {
    disk.WriteText("home/zo\xc3\xab/prn/EPSON.MVP", "e");
    settings.currentDirectory = "\\HOME\\ZO\x89\\PRN";
    char directory[64] = {};
    ASSERT_TRUE(Dos().GetCurrentDirectory(0, directory).ok());
    EXPECT_STREQ(directory, "HOME\\ZO\x89\\PRN");
    EXPECT_TRUE(Dos().GetFileAttributes("EPSON.MVP").ok());
}

}  // namespace
}  // namespace dostest
