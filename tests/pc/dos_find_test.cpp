// Directory searches: host order, 8.3 names in upper case, attributes,
// names equal but for case, long directories, and search states that can
// no longer be trusted.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "pc/dos/timestamp.h"
#include "tests/pc/dos_kernel_fixture.h"

namespace dostest {
namespace {

using pc::DiskTransferArea;
using pc::DosResult;

// Runs directory searches over host directories and compares what DOS shows with what the host
// lists. A search lives in a DiskTransferArea: FindFirst puts the first match and the search state
// there, and FindNext takes the same area, goes on from that state and overwrites the match, until
// an error ends the search. The host's order is not fixed, so expected orders are taken from
// files.List. The later tests hand in stale, copied and garbage areas, since the state lies in
// memory that the program can change.
class DosFind : public DosKernelTest {
protected:
    // Every name a search finds, first to last.
    std::vector<std::string> FindAll(const char* pattern, uint8_t attributes = 0) {
        std::vector<std::string> names;
        DiskTransferArea area;
        // Any error ends the loop, so a search that cannot start gives the same empty list as one
        // without matches.
        for (DosResult<uint16_t> found = Dos().FindFirst(pattern, attributes, area); found.ok();
             found = Dos().FindNext(area)) {
            // The name is copied out at once because the next call writes over it.
            names.emplace_back(area.name);
        }
        return names;
    }

    // The names of `directory` in the host's order, as DOS shows them.
    std::vector<std::string> HostOrder(const std::string& directory, const std::set<std::string>& wanted) {
        std::vector<host::DirectoryEntry> listing;
        EXPECT_EQ(files.List(disk.Path() + "/" + directory, listing), 0);
        std::vector<std::string> names;
        for (const host::DirectoryEntry& entry : listing) {
            // Names are kept as the host spells them; a caller that compares them with DOS names
            // puts them through Upper first.
            if (wanted.count(entry.name) != 0) names.push_back(entry.name);
        }
        return names;
    }
};

std::string Upper(std::string text) {
    // The mapping comes from pc::DosUpperCase and not from the C library, whose result depends on
    // the locale.
    for (char& character : text) character = pc::DosUpperCase(character);
    return text;
}

TEST_F(DosFind, FindsTheValidNamesInTheHostsOrderInUpperCase) {
    // Only the first three may be found. The others have another extension, eleven characters
    // before the dot, two dots, a space, or an extension of four letters.
    for (const char* name :
         {"epson.mvp", "IBM2.MVP", "Ace.Mvp", "notes.txt", "toolongname.mvp", "a.b.mvp", "my printer.mvp", "x.mvpp"}) {
        disk.WriteText(std::string("MV/") + name, "d");
    }
    // This name fits the pattern, but a search with attributes 0 must leave directories out.
    disk.MakeDirectory("MV/SUB.MVP");
    std::vector<std::string> expected;
    for (const std::string& name : HostOrder("MV", {"epson.mvp", "IBM2.MVP", "Ace.Mvp"})) {
        expected.push_back(Upper(name));
    }
    EXPECT_EQ(FindAll("C:\\MV\\*.MVP"), expected);
    EXPECT_EQ(FindAll("c:/mv/*.mvp"), expected);

    files.reverseListing = true;
    // The expectation is turned round together with the listing, which shows that names come in
    // the host's order and are not sorted.
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(FindAll("C:\\MV\\*.MVP"), expected);

    // Once the search has ended it stays ended.
    DiskTransferArea area;
    ASSERT_TRUE(Dos().FindFirst("C:\\MV\\EPSON.MVP", 0, area).ok());
    EXPECT_STREQ(area.name, "EPSON.MVP");
    EXPECT_EQ(Dos().FindNext(area).error, pc::kDosNoMoreFiles);
    EXPECT_EQ(Dos().FindNext(area).error, pc::kDosNoMoreFiles);
}

TEST_F(DosFind, PatternsWithoutADotFindNamesWithoutAnExtension) {
    disk.WriteText("README", "r");
    disk.WriteText("EPSON.MVP", "e");
    // A pattern without a dot asks for an empty extension, so "*" means the same as "*." and does
    // not find EPSON.MVP.
    EXPECT_EQ(FindAll("C:\\*"), std::vector<std::string>{"README"});
    EXPECT_EQ(FindAll("C:\\*."), std::vector<std::string>{"README"});
    EXPECT_EQ(FindAll("C:\\README"), std::vector<std::string>{"README"});
    EXPECT_EQ(FindAll("C:\\EPSON"), std::vector<std::string>{});
    // The dot in "*.*" need not be in the name: README is found as well.
    EXPECT_EQ(FindAll("C:\\*.*").size(), 2u);
}

TEST_F(DosFind, TheAreaTellsAttributeSizeAndTimeOfEachName) {
    disk.WriteText("MV/EPSON.MVP", std::string(1024, 'e'));
    disk.WriteText("MV/LOCKED.MVP", "12345");
    disk.MakeReadOnly("MV/LOCKED.MVP");
    std::tm local{};
    local.tm_year = 2023 - 1900;
    local.tm_mon = 4;  // May
    local.tm_mday = 17;
    local.tm_hour = 13;
    local.tm_min = 45;
    local.tm_sec = 31;
    // The value -1 lets mktime work out whether summer time applies, so that 13:45:31 is the local
    // clock time, which is what DOS stores.
    local.tm_isdst = -1;
    // The two entries are the access time and the modification time.
    const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (disk.Path() + "/MV/EPSON.MVP").c_str(), times, 0), 0);

    DiskTransferArea area;
    ASSERT_TRUE(Dos().FindFirst("C:\\MV\\EPSON.MVP", 0, area).ok());
    EXPECT_EQ(area.attribute, pc::kAttributeArchive);
    EXPECT_EQ(area.size, 1024u);
    // The odd second is lost: 31 / 2 gives 15, which reads back as 30. The whole word is 26624 +
    // 1440 + 15 = 28079.
    EXPECT_EQ(area.time, (13 << 11) | (45 << 5) | 15);  // seconds in steps of two
    // 2023 - 1980 gives 43. Months count from 1 here but from 0 in tm, so May is 5 and not 4.
    EXPECT_EQ(area.date, (43 << 9) | (5 << 5) | 17);    // years from 1980

    ASSERT_TRUE(Dos().FindFirst("C:\\MV\\LOCKED.MVP", 0, area).ok());  // read-only files are normal files
    EXPECT_EQ(area.attribute, pc::kAttributeArchive | pc::kAttributeReadOnly);
    EXPECT_EQ(area.size, 5u);
    EXPECT_STREQ(area.name, "LOCKED.MVP");
}

TEST(DosTimestamp, DatesDosCannotShowAreHeldAtItsLimits) {
    // Time 0 lies before 1980 in every time zone, so it is raised to the first date there is: year
    // 0, month 1, day 1, packed as 33.
    EXPECT_EQ(pc::PackDosTimestamp(0).date, (0 << 9) | (1 << 5) | 1);  // 1970: 1 January 1980
    EXPECT_EQ(pc::PackDosTimestamp(0).time, 0);
    std::tm late{};
    late.tm_year = 2200 - 1900;
    late.tm_mday = 1;
    late.tm_isdst = -1;
    const pc::DosTimestamp last = pc::PackDosTimestamp(std::mktime(&late));
    // The year field has seven bits, so it ends at 127, which is 2107. The year 2200 is held at
    // the last day of that year.
    EXPECT_EQ(last.date, (127 << 9) | (12 << 5) | 31);
    // The last time is 23:59:58, as 29 steps of two seconds make 58.
    EXPECT_EQ(last.time, (23 << 11) | (59 << 5) | 29);
}

TEST_F(DosFind, DirectoriesAreFoundOnlyWhenAskedFor) {
    disk.WriteText("FILE.TXT", "f");
    disk.MakeDirectory("SUB");
    EXPECT_EQ(FindAll("C:\\*.*", 0), std::vector<std::string>{"FILE.TXT"});
    // The directory bit adds directories to the normal files; it does not replace them.
    std::vector<std::string> both = FindAll("C:\\*.*", pc::kAttributeDirectory);
    std::sort(both.begin(), both.end());
    EXPECT_EQ(both, (std::vector<std::string>{"FILE.TXT", "SUB"}));
    DiskTransferArea area;
    ASSERT_TRUE(Dos().FindFirst("C:\\SUB", pc::kAttributeDirectory, area).ok());
    EXPECT_EQ(area.attribute, pc::kAttributeDirectory);
    EXPECT_EQ(area.size, 0u);
    // The volume label alone: the drives have none.
    EXPECT_EQ(Dos().FindFirst("C:\\*.*", pc::kAttributeVolumeLabel, area).error, pc::kDosNoMoreFiles);
    // Together with the directory bit, the label bit no longer limits the search to labels, so
    // FILE.TXT and SUB are both found.
    EXPECT_EQ(FindAll("C:\\*.*", pc::kAttributeVolumeLabel | pc::kAttributeDirectory).size(), 2u);
}

TEST_F(DosFind, OfNamesEqualButForCaseOnlyTheFirstIsFound) {
    disk.WriteText("Name.Txt", "1");
    disk.WriteText("NAME.TXT", "22");
    disk.WriteText("name.txt", "333");
    const std::vector<std::string> order = HostOrder("", {"Name.Txt", "NAME.TXT", "name.txt"});
    // All three files show as NAME.TXT, so their sizes of 1, 2 and 3 bytes are what tells which
    // one was found.
    const uint32_t firstSize = order.front() == "Name.Txt" ? 1 : order.front() == "NAME.TXT" ? 2 : 3;
    DiskTransferArea area;
    ASSERT_TRUE(Dos().FindFirst("C:\\*.TXT", 0, area).ok());
    EXPECT_STREQ(area.name, "NAME.TXT");
    EXPECT_EQ(area.size, firstSize);
    EXPECT_EQ(Dos().FindNext(area).error, pc::kDosNoMoreFiles);
    // A name without wildcards is looked up, and finds the same one.
    ASSERT_TRUE(Dos().FindFirst("C:\\name.TXT", 0, area).ok());
    EXPECT_STREQ(area.name, "NAME.TXT");
    // The preference for the upper-case form when a file is opened does not hold here: the host's
    // first entry wins, whichever spelling it has.
    EXPECT_EQ(area.size, firstSize);
    EXPECT_EQ(Dos().FindNext(area).error, pc::kDosNoMoreFiles);

    // The first one wins even when the search would not show it.
    disk.MakeDirectory("Dup");
    disk.WriteText("DUP", "file");
    // The order is turned only if the file DUP would come first, so that the directory Dup is
    // ahead in either case.
    files.reverseListing = HostOrder("", {"Dup", "DUP"}).front() != "Dup";
    // Dup comes first but is a directory that was not asked for. It still hides the later file of
    // the same name, so nothing is found.
    EXPECT_EQ(FindAll("C:\\DUP", 0), std::vector<std::string>{});
    ASSERT_TRUE(Dos().FindFirst("C:\\DUP", pc::kAttributeDirectory, area).ok());
    EXPECT_EQ(area.attribute, pc::kAttributeDirectory);
}

TEST_F(DosFind, LongDirectoriesAreFoundWhole) {
    // With 300 names, a position held in a single byte would wrap after 255 and either repeat
    // names or stop early.
    for (int i = 0; i < 300; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "P%03d.MVP", i);
        disk.WriteText(std::string("MANY/") + name, "p");
    }
    const std::vector<std::string> found = FindAll("C:\\MANY\\*.MVP");
    EXPECT_EQ(found.size(), 300u);
    // The count alone would miss a name found twice in place of another; the set shows that all
    // 300 differ.
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()).size(), 300u);
}

TEST_F(DosFind, SearchesThatFindNothingOrCannotStart) {
    disk.WriteText("MV/EPSON.MVP", "e");
    disk.WriteText("FILE", "f");
    DiskTransferArea area;
    // A directory that exists but yields no match gives "no more files", and a bad directory part
    // gives "path not found". A last part that cannot be an 8.3 name, such as A.B.C, gives "file
    // not found".
    const struct {
        const char* pattern;
        uint16_t error;
    } cases[] = {
        {"C:\\MV\\*.TXT", pc::kDosNoMoreFiles},  {"C:\\MV\\", pc::kDosNoMoreFiles},  // no name to look for
        {"C:\\", pc::kDosNoMoreFiles},           {"C:\\NODIR\\*.MVP", pc::kDosPathNotFound},
        {"C:\\NODIR\\", pc::kDosPathNotFound},   {"C:\\FILE\\*.*", pc::kDosPathNotFound},
        {"C:\\MV\\A.B.C", pc::kDosFileNotFound}, {"C:\\*\\*.MVP", pc::kDosPathNotFound},
        {"Q:\\*.*", pc::kDosPathNotFound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Dos().FindFirst(c.pattern, 0, area).error, c.error) << c.pattern;
        // The one area serves all rows, so a failed FindFirst must also leave it in a state from
        // which FindNext finds nothing.
        EXPECT_EQ(Dos().FindNext(area).error, pc::kDosNoMoreFiles) << c.pattern;
    }
}

TEST_F(DosFind, AnAreaThatCannotBeTrustedEndsTheSearch) {
    disk.WriteText("A.MVP", "a");
    disk.WriteText("B.MVP", "b");
    disk.WriteText("C.MVP", "c");
    DiskTransferArea fresh;
    EXPECT_EQ(Dos().FindNext(fresh).error, pc::kDosNoMoreFiles);  // never started

    // The fixed seed gives the same bytes on every run, so a failing trial can be repeated by its
    // number.
    std::mt19937 random(1234);
    for (int trial = 0; trial < 2000; ++trial) {
        DiskTransferArea garbage;
        for (uint8_t& byte : garbage.searchState) byte = static_cast<uint8_t>(random());
        // No search has been started in this test so far, so whatever the random bytes say, none
        // of them may lead to a match.
        EXPECT_EQ(Dos().FindNext(garbage).error, pc::kDosNoMoreFiles) << trial;
    }

    // A copy of an area whose search goes on elsewhere sees it go on; once
    // ended, every copy is ended.
    DiskTransferArea area;
    ASSERT_TRUE(Dos().FindFirst("C:\\*.MVP", 0, area).ok());
    const DiskTransferArea copy = area;
    ASSERT_TRUE(Dos().FindNext(area).ok());
    ASSERT_TRUE(Dos().FindNext(area).ok());
    // FindFirst gave one of the three names and the two calls above gave the others, so this call
    // ends the search.
    EXPECT_EQ(Dos().FindNext(area).error, pc::kDosNoMoreFiles);
    // FindNext writes to the area it is given, so the const copy is copied once more.
    DiskTransferArea late = copy;
    EXPECT_EQ(Dos().FindNext(late).error, pc::kDosNoMoreFiles);

    // The program wrote over the state of a search that goes on: the
    // overwritten copy ends, the other goes on.
    ASSERT_TRUE(Dos().FindFirst("C:\\*.MVP", 0, area).ok());
    DiskTransferArea overwritten = area;
    // Byte 0 is left as it was, so a check of the first byte alone would not notice the change.
    std::memset(overwritten.searchState + 1, 'X', 11);
    EXPECT_EQ(Dos().FindNext(overwritten).error, pc::kDosNoMoreFiles);
    EXPECT_TRUE(Dos().FindNext(area).ok());
}

TEST_F(DosFind, TheOldestOfTooManyOpenSearchesIsPushedOut) {
    disk.WriteText("A.MVP", "a");
    disk.WriteText("B.MVP", "b");
    disk.WriteText("ONLY.TXT", "o");
    // One more search than there are slots, each with a second match to come, so that every one of
    // them is still open after FindFirst.
    std::vector<DiskTransferArea> areas(pc::kSearchSlots + 1);
    for (DiskTransferArea& area : areas) ASSERT_TRUE(Dos().FindFirst("C:\\*.MVP", 0, area).ok());
    EXPECT_EQ(Dos().FindNext(areas.front()).error, pc::kDosNoMoreFiles);  // its slot went to the last
    // Only the oldest search may be lost; each of the others must still find its second name.
    for (std::size_t i = 1; i < areas.size(); ++i) EXPECT_TRUE(Dos().FindNext(areas[i]).ok()) << i;

    // A search with one name takes no slot: it cannot push a longer one out.
    DiskTransferArea longer;
    ASSERT_TRUE(Dos().FindFirst("C:\\*.MVP", 0, longer).ok());
    // None of these searches is carried on afterwards, so a slot taken for one would stay taken
    // and press on the longer search.
    for (int i = 0; i < 20; ++i) {
        DiskTransferArea single;
        ASSERT_TRUE(Dos().FindFirst("C:\\ONLY.TXT", 0, single).ok());
    }
    EXPECT_TRUE(Dos().FindNext(longer).ok());
}

}  // namespace
}  // namespace dostest
