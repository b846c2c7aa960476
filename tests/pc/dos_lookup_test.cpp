// A name looked up in a big host directory: the usual case forms are tried
// directly, the directory is read only when they miss, and that listing is
// kept while the host vouches that the directory is unchanged, so that a
// program testing again and again for a missing file reads it once.
#include <gtest/gtest.h>

#include <string>

#include "tests/pc/dos_kernel_fixture.h"

namespace {

using dostest::FileCall;

class DosLookup : public dostest::DosKernelTest {
protected:
    DosLookup() {
        for (int i = 0; i < kFiles; ++i) disk.WriteText("BIG/F" + std::to_string(i) + ".TXT", "");
        disk.WriteText("BIG/Mixed.Txt", "m");
        files.fault = [this](FileCall call, const std::string&) {
            if (call == FileCall::List) ++listings;
            return 0;
        };
    }
    // The host vouches for every directory with the stamp `generation`.
    void Vouch() {
        files.stamp = [this](const std::string&) {
            host::DirectoryStamp stamp;
            stamp.vouches = true;
            stamp.modifiedNs = generation;
            return stamp;
        };
    }
    bool Exists(const char* path) { return Dos().GetFileAttributes(path).ok(); }
    bool Found(const char* pattern) {
        pc::DiskTransferArea area;
        return Dos().FindFirst(pattern, 0, area).ok();
    }

    static constexpr int kFiles = 200;
    int listings = 0;
    int64_t generation = 1;
};

TEST_F(DosLookup, TheUsualCasesAreFoundWithoutReadingTheDirectory) {
    disk.WriteText("BIG/lower.txt", "l");
    for (const char* path : {"C:\\BIG\\F7.TXT", "C:\\big\\f7.txt", "C:\\Big\\F7.Txt", "C:\\BIG\\LOWER.TXT"}) {
        EXPECT_TRUE(Exists(path)) << path;
    }
    EXPECT_EQ(listings, 0);
    EXPECT_TRUE(Exists("C:\\BIG\\MIXED.TXT")) << "in no usual case: found in the listing";
    EXPECT_EQ(listings, 1);
}

TEST_F(DosLookup, AMissingNameReadsAnUnchangedDirectoryOnce) {
    Vouch();
    for (int test = 0; test < 10; ++test) {
        EXPECT_FALSE(Exists("C:\\BIG\\MV.EXE"));
        EXPECT_FALSE(Found("C:\\BIG\\MV.EXE"));
    }
    EXPECT_EQ(listings, 1);
    // The directory changes: its stamp moves on, and the new file is seen.
    disk.WriteText("BIG/Mv.Exe", "MZ");
    ++generation;
    EXPECT_TRUE(Exists("C:\\BIG\\MV.EXE"));
    EXPECT_TRUE(Found("C:\\BIG\\MV.EXE"));
    EXPECT_EQ(listings, 2);
}

TEST_F(DosLookup, WithoutAVouchingStampEveryMissReadsTheDirectory) {
    for (int test = 0; test < 3; ++test) EXPECT_FALSE(Exists("C:\\BIG\\MV.EXE"));
    EXPECT_EQ(listings, 3);
    // A file that came without the stamp moving is still seen.
    disk.WriteText("BIG/Mv.Exe", "MZ");
    EXPECT_TRUE(Exists("C:\\BIG\\MV.EXE"));
}

TEST_F(DosLookup, TheKeptListingIsOnlyForItsOwnDirectory) {
    Vouch();
    disk.WriteText("OTHER/Mv.Exe", "MZ");
    EXPECT_FALSE(Exists("C:\\BIG\\MV.EXE"));
    EXPECT_TRUE(Exists("C:\\OTHER\\MV.EXE")) << "another directory, with the same stamp";
    EXPECT_FALSE(Exists("C:\\BIG\\MV.EXE"));
    EXPECT_EQ(listings, 3);
}

}  // namespace
