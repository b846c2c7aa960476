// Directory searches: host order, 8.3 names in upper case, attributes,
// names equal but for case, long directories, search states that can no
// longer be trusted, and the directory read as a stream: pushed out,
// changed or failing in the middle of a search.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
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

constexpr uint8_t kDriveC = 2;  // the critical-error call's drive number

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

    // The names of `directory` among `wanted`, in the host's order.
    std::vector<std::string> HostOrder(const std::string& directory, const std::set<std::string>& wanted) {
        std::vector<std::string> names;
        for (const std::string& name : StreamedNames(files, disk.Path() + "/" + directory)) {
            if (wanted.count(name) != 0) names.push_back(name);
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
    const uint32_t firstSize = order.front() == "Name.Txt" ? 1 : order.front() == "NAME.TXT" ? 2 : 3;
    DiskTransferArea area;
    ASSERT_TRUE(Dos().FindFirst("C:\\*.TXT", 0, area).ok());
    EXPECT_STREQ(area.name, "NAME.TXT");
    EXPECT_EQ(area.size, firstSize);
    EXPECT_EQ(Dos().FindNext(area).error, pc::kDosNoMoreFiles);

    // The first one wins even when the search would not show it.
    disk.MakeDirectory("Dup");
    disk.WriteText("DUP", "file");
    files.reverseListing = HostOrder("", {"Dup", "DUP"}).front() != "Dup";
    EXPECT_EQ(FindAll("C:\\DU?", 0), std::vector<std::string>{});
    ASSERT_TRUE(Dos().FindFirst("C:\\DU?", pc::kAttributeDirectory, area).ok());
    EXPECT_EQ(area.attribute, pc::kAttributeDirectory);
}

TEST_F(DosFind, ANameWithoutWildcardsIsTheOneItsPathLeadsTo) {
    // As a path is looked up: the name as given, then in upper case, then
    // in lower case, whatever the host's order; the open finds the same.
    disk.WriteText("Name.Txt", "1");
    disk.WriteText("NAME.TXT", "22");
    disk.WriteText("name.txt", "333");
    const struct {
        const char* pattern;
        uint32_t size;
    } cases[] = {{"C:\\Name.Txt", 1}, {"C:\\nAmE.tXt", 2}, {"C:\\NAME.TXT", 2}, {"C:\\name.txt", 3}};
    for (const auto& c : cases) {
        DiskTransferArea area;
        ASSERT_TRUE(Dos().FindFirst(c.pattern, 0, area).ok()) << c.pattern;
        EXPECT_STREQ(area.name, "NAME.TXT") << c.pattern;
        EXPECT_EQ(area.size, c.size) << c.pattern;
        EXPECT_EQ(Dos().FindNext(area).error, pc::kDosNoMoreFiles) << c.pattern;
        const pc::DosResult<uint16_t> opened = Dos().Open(c.pattern, pc::kAccessRead);
        ASSERT_TRUE(opened.ok()) << c.pattern;
        EXPECT_EQ(Dos().Seek(opened.value, 0, pc::kSeekFromEnd).value, c.size) << "the file the open finds";
        EXPECT_TRUE(Dos().Close(opened.value).ok());
    }
    EXPECT_EQ(files.namesRead, 0) << "each was there in a usual case";

    // A directory is what its name leads to, and a search for files alone
    // does not show it.
    disk.MakeDirectory("DUP");
    disk.WriteText("dup", "file");
    EXPECT_EQ(FindAll("C:\\DUP", 0), std::vector<std::string>{});
    EXPECT_EQ(FindAll("C:\\DUP", pc::kAttributeDirectory), std::vector<std::string>{"DUP"});
    EXPECT_EQ(FindAll("C:\\dup", 0), std::vector<std::string>{"DUP"});

    // In no usual case: the first in the host's order, read up to it.
    disk.WriteText("MIX/Other.Txt", "o");
    disk.WriteText("MIX/Mixed.Txt", "1");
    disk.WriteText("MIX/mIXED.tXT", "22");
    for (const bool reversed : {false, true}) {
        files.reverseListing = reversed;
        const std::vector<std::string> order = HostOrder("MIX", {"Other.Txt", "Mixed.Txt", "mIXED.tXT"});
        const auto first =
            std::find_if(order.begin(), order.end(), [](const std::string& name) { return name != "Other.Txt"; });
        const int readUpToIt = static_cast<int>(first - order.begin()) + 1;
        files.namesRead = 0;
        DiskTransferArea area;
        ASSERT_TRUE(Dos().FindFirst("C:\\MIX\\MIXED.TXT", 0, area).ok());
        EXPECT_EQ(area.size, *first == "Mixed.Txt" ? 1u : 2u) << reversed;
        EXPECT_EQ(files.namesRead, readUpToIt) << "read no further than the first";
        EXPECT_EQ(files.openStreams, 0);
    }
    // None there at all: the whole directory is read, and a name no 8.3
    // name can hold reads none of it.
    files.namesRead = 0;
    EXPECT_EQ(FindAll("C:\\MIX\\MISSING.TXT"), std::vector<std::string>{});
    EXPECT_EQ(files.namesRead, 3);
    files.namesRead = 0;
    EXPECT_EQ(FindAll("C:\\MIX\\MIX ED.TXT"), std::vector<std::string>{});
    EXPECT_EQ(files.namesRead, 0);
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
    std::vector<DiskTransferArea> areas(pc::kSearchSlots + 1);
    for (DiskTransferArea& area : areas) ASSERT_TRUE(Dos().FindFirst("C:\\*.MVP", 0, area).ok());
    EXPECT_EQ(files.openStreams, static_cast<int>(pc::kSearchSlots)) << "the one pushed out was closed";
    EXPECT_EQ(Dos().FindNext(areas.front()).error, pc::kDosNoMoreFiles);  // its slot went to the last
    for (std::size_t i = 1; i < areas.size(); ++i) {
        EXPECT_TRUE(Dos().FindNext(areas[i]).ok()) << i;
        EXPECT_EQ(Dos().FindNext(areas[i]).error, pc::kDosNoMoreFiles) << i;
    }
    EXPECT_EQ(files.openStreams, 0) << "a search that reached the end closed its directory";

    // A search that finds nothing, or one name without wildcards, takes no
    // slot: it cannot push a longer one out.
    DiskTransferArea longer;
    ASSERT_TRUE(Dos().FindFirst("C:\\*.MVP", 0, longer).ok());
    for (int i = 0; i < 20; ++i) {
        DiskTransferArea single;
        ASSERT_TRUE(Dos().FindFirst("C:\\ONLY.TXT", 0, single).ok());
        EXPECT_EQ(Dos().FindFirst("C:\\*.NOT", 0, single).error, pc::kDosNoMoreFiles);
    }
    EXPECT_EQ(files.openStreams, 1);
    EXPECT_TRUE(Dos().FindNext(longer).ok());
}

TEST_F(DosFind, ASearchPushedOutInTheMiddleEndsAndTheOthersGoOn) {
    for (const char* name : {"A.MVP", "B.MVP", "C.MVP", "D.MVP"}) disk.WriteText(name, "m");
    const std::vector<std::string> all = FindAll("C:\\*.MVP");
    ASSERT_EQ(all.size(), 4u);
    DiskTransferArea interrupted;
    ASSERT_TRUE(Dos().FindFirst("C:\\*.MVP", 0, interrupted).ok());
    ASSERT_TRUE(Dos().FindNext(interrupted).ok());
    EXPECT_STREQ(interrupted.name, all[1].c_str());
    // Each newer search uses its slot after the interrupted one last did:
    // the interrupted one is the oldest when the table is full.
    std::vector<DiskTransferArea> newer(pc::kSearchSlots);
    for (DiskTransferArea& area : newer) ASSERT_TRUE(Dos().FindFirst("C:\\*.MVP", 0, area).ok());
    EXPECT_EQ(Dos().FindNext(interrupted).error, pc::kDosNoMoreFiles);
    EXPECT_EQ(Dos().FindNext(interrupted).error, pc::kDosNoMoreFiles);
    for (DiskTransferArea& area : newer) {
        std::vector<std::string> rest;
        for (pc::DosResult<uint16_t> found = Dos().FindNext(area); found.ok(); found = Dos().FindNext(area)) {
            rest.emplace_back(area.name);
        }
        EXPECT_EQ(rest, std::vector<std::string>(all.begin() + 1, all.end()));
    }
    EXPECT_EQ(files.openStreams, 0);
}

TEST_F(DosFind, ADirectoryChangedDuringASearchIsReadAsItIsThen) {
    for (const char* name : {"A.MVP", "B.MVP", "C.MVP", "D.MVP"}) disk.WriteText(name, "m");
    const std::vector<std::string> order = HostOrder("", {"A.MVP", "B.MVP", "C.MVP", "D.MVP"});
    DiskTransferArea area;
    ASSERT_TRUE(Dos().FindFirst("C:\\*.MVP", 0, area).ok());
    std::vector<std::string> found{area.name};
    ASSERT_EQ(found.front(), order.front());
    // The name given comes back in another case (where the stream has not
    // been yet), one not reached goes, and a new one comes.
    ASSERT_EQ(std::rename(disk.File(order.front()).c_str(), disk.File("a.Mvp").c_str()), 0);
    ASSERT_EQ(std::remove(disk.File(order.back()).c_str()), 0);
    disk.WriteText("E.MVP", "new");
    for (pc::DosResult<uint16_t> next = Dos().FindNext(area); next.ok(); next = Dos().FindNext(area)) {
        found.emplace_back(area.name);
    }
    std::vector<std::string> expected(order.begin(), order.end() - 1);
    expected.emplace_back("E.MVP");
    EXPECT_EQ(found, expected) << "each name once, none removed, the new one at the end";
    EXPECT_EQ(FindAll("C:\\A.MVP"), std::vector<std::string>{"A.MVP"}) << "the renamed file is there";
}

TEST_F(DosFind, ADirectoryThatFailsPartWayIsADiskThatFailsToRead) {
    for (const char* name : {"A.MVP", "B.MVP", "C.MVP"}) disk.WriteText(name, "m");
    const std::vector<std::string> all = FindAll("C:\\*.MVP");
    ASSERT_EQ(all.size(), 3u);
    int failures = 0;
    int error = EIO;
    files.fault = [&](FileCall call, const std::string&) {
        if (call != FileCall::ReadDirectory || failures == 0) return 0;
        --failures;
        return -error;
    };
    AnswerCriticalErrors(pc::kCriticalRetry);

    // Retried, the search goes on where it was.
    DiskTransferArea area;
    ASSERT_TRUE(Dos().FindFirst("C:\\*.MVP", 0, area).ok());
    std::vector<std::string> found{area.name};
    failures = 2;
    for (pc::DosResult<uint16_t> next = Dos().FindNext(area); next.ok(); next = Dos().FindNext(area)) {
        found.emplace_back(area.name);
    }
    EXPECT_EQ(found, all);
    ASSERT_EQ(calls.size(), 2u);
    for (const CriticalCall& call : calls) {
        EXPECT_EQ(call.code, pc::kCriticalErrorGeneralReadFailure);
        EXPECT_EQ(call.flags & 0x07, pc::kCriticalAreaDirectory);
        EXPECT_EQ(call.drive, kDriveC);
    }

    // Failed, the request fails; the search is still there to go on.
    calls.clear();
    AnswerCriticalErrors(pc::kCriticalFail);
    ASSERT_TRUE(Dos().FindFirst("C:\\*.MVP", 0, area).ok());
    failures = 1;
    EXPECT_EQ(Dos().FindNext(area).error, pc::kDosFailOnCriticalError);
    EXPECT_TRUE(Dos().FindNext(area).ok());
    EXPECT_EQ(calls.size(), 1u);

    // A fault that is no disk's ends the search with its error code, as it
    // would have ended find first.
    calls.clear();
    error = EACCES;
    ASSERT_TRUE(Dos().FindFirst("C:\\*.MVP", 0, area).ok());
    failures = 1;
    EXPECT_EQ(Dos().FindNext(area).error, pc::kDosAccessDenied);
    EXPECT_EQ(Dos().FindNext(area).error, pc::kDosNoMoreFiles);
    failures = 1;
    EXPECT_EQ(Dos().FindFirst("C:\\*.MVP", 0, area).error, pc::kDosAccessDenied);
    EXPECT_TRUE(calls.empty());
    files.fault = nullptr;
    EXPECT_EQ(files.openStreams, 1) << "only the search failed by the handler is open";
}

}  // namespace
}  // namespace dostest
