// A name looked up in a big host directory: the usual case forms are tried
// directly, the directory is read only when they miss, as a stream up to
// the first name that matches, and nothing of it is kept: the next look
// sees the directory as it is then. Only what searches have just shown is
// remembered, by its host name, while that name is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/pc/dos_kernel_fixture.h"

namespace {

using dostest::FileCall;

class DosLookup : public dostest::DosKernelTest {
protected:
    DosLookup() {
        for (int i = 0; i < kFiles; ++i) disk.WriteText("BIG/F" + std::to_string(i) + ".TXT", "");
        disk.WriteText("BIG/Mixed.Txt", "m");
        files.fault = [this](FileCall call, const std::string&) {
            if (call == FileCall::OpenDirectory) ++streams;
            return 0;
        };
    }
    bool Exists(const char* path) { return Dos().GetFileAttributes(path).ok(); }
    bool Found(const char* pattern) {
        pc::DiskTransferArea area;
        return Dos().FindFirst(pattern, 0, area).ok();
    }
    // Where `name` stands in BIG in the host's order, from 1.
    int Position(const std::string& name) {
        const std::vector<std::string> names = dostest::StreamedNames(files, disk.File("BIG"));
        const int position = static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin()) + 1;
        streams = 0;
        files.namesRead = 0;
        return position;
    }

    static constexpr int kFiles = 200;
    static constexpr int kEntries = kFiles + 1;
    int streams = 0;
};

TEST_F(DosLookup, TheUsualCasesAreFoundWithoutReadingTheDirectory) {
    disk.WriteText("BIG/lower.txt", "l");
    for (const char* path : {"C:\\BIG\\F7.TXT", "C:\\big\\f7.txt", "C:\\Big\\F7.Txt", "C:\\BIG\\LOWER.TXT"}) {
        EXPECT_TRUE(Exists(path)) << path;
        EXPECT_TRUE(Found(path)) << path;
    }
    EXPECT_EQ(streams, 0);
    EXPECT_EQ(files.namesRead, 0);
}

TEST_F(DosLookup, AnyOtherCaseIsReadUpToItsNameAndNoFurther) {
    for (const bool reversed : {false, true}) {
        files.reverseListing = reversed;
        const int position = Position("Mixed.Txt");
        EXPECT_TRUE(Exists("C:\\BIG\\MIXED.TXT")) << reversed;
        EXPECT_EQ(streams, 1);
        EXPECT_EQ(files.namesRead, position) << reversed;
        EXPECT_EQ(files.openStreams, 0) << "closed once the name is found";
    }
    // A missing name reads the directory through, once for each look.
    files.namesRead = 0;
    for (int look = 0; look < 3; ++look) EXPECT_FALSE(Exists("C:\\BIG\\MV.EXE"));
    EXPECT_EQ(files.namesRead, 3 * kEntries);
}

TEST_F(DosLookup, NothingIsKeptSoEachLookSeesTheDirectoryAsItIs) {
    EXPECT_FALSE(Exists("C:\\BIG\\MV.EXE"));
    EXPECT_FALSE(Found("C:\\BIG\\MV.EXE"));
    disk.WriteText("BIG/Mv.Exe", "MZ");
    EXPECT_TRUE(Exists("C:\\BIG\\MV.EXE")) << "made just now";
    EXPECT_TRUE(Found("C:\\BIG\\MV.EXE"));
    ASSERT_EQ(std::rename(disk.File("BIG/Mv.Exe").c_str(), disk.File("BIG/mV.eXE").c_str()), 0);
    const pc::DosResult<uint16_t> opened = Dos().Open("C:\\BIG\\MV.EXE", pc::kAccessRead);
    ASSERT_TRUE(opened.ok()) << "under its new name";
    EXPECT_TRUE(Dos().Close(opened.value).ok());
    ASSERT_EQ(std::remove(disk.File("BIG/mV.eXE").c_str()), 0);
    EXPECT_FALSE(Exists("C:\\BIG\\MV.EXE")) << "removed just now";
    EXPECT_FALSE(Found("C:\\BIG\\MV.EXE"));
}

TEST_F(DosLookup, WhatASearchHasJustShownIsFoundByItsHostName) {
    std::vector<std::string> shown;
    pc::DiskTransferArea area;
    for (pc::DosResult<uint16_t> found = Dos().FindFirst("C:\\BIG\\M*.TXT", 0, area); found.ok();
         found = Dos().FindNext(area)) {
        shown.emplace_back(area.name);
    }
    ASSERT_EQ(shown, std::vector<std::string>{"MIXED.TXT"});
    streams = 0;
    EXPECT_TRUE(Exists("C:\\BIG\\MIXED.TXT"));
    EXPECT_EQ(streams, 0) << "opened as shown, without reading the directory";
    // Renamed, the name shown is gone: the directory says where it went.
    ASSERT_EQ(std::rename(disk.File("BIG/Mixed.Txt").c_str(), disk.File("BIG/mIXED.tXT").c_str()), 0);
    EXPECT_TRUE(Exists("C:\\BIG\\MIXED.TXT"));
    EXPECT_EQ(streams, 1);
    ASSERT_EQ(std::remove(disk.File("BIG/mIXED.tXT").c_str()), 0);
    EXPECT_FALSE(Exists("C:\\BIG\\MIXED.TXT"));
}

TEST_F(DosLookup, OnlyTheNamesShownLastAreRemembered) {
    constexpr int kShown = 300;
    static_assert(kShown > static_cast<int>(pc::kShownNamesRemembered), "more than are remembered");
    for (int i = 0; i < kShown; ++i) disk.WriteText("MANY/Name" + std::to_string(i) + ".Txt", "");
    std::vector<std::string> shown;
    pc::DiskTransferArea area;
    for (pc::DosResult<uint16_t> found = Dos().FindFirst("C:\\MANY\\*.TXT", 0, area); found.ok();
         found = Dos().FindNext(area)) {
        shown.emplace_back(area.name);
    }
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kShown));
    streams = 0;
    EXPECT_TRUE(Exists(("C:\\MANY\\" + shown.back()).c_str()));
    EXPECT_EQ(streams, 0);
    EXPECT_TRUE(Exists(("C:\\MANY\\" + shown.front()).c_str()));
    EXPECT_EQ(streams, 1) << "the first shown was forgotten for newer ones: read for";
}

}  // namespace
