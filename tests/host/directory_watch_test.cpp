// The watch on a directory, on real temporary directories: what is a change
// at once, what only after a moment, and what cannot be watched.
#include "host/directory_watch.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/common/temp_directory.h"

namespace hosttest {
namespace {

using host::DirectoryWatch;
using host::MonotonicTime;
using namespace std::chrono_literals;

// Waits up to a second for the watch to have notices; then takes them.
bool ChangedSoon(DirectoryWatch& watch, MonotonicTime now) {
    pollfd ready{watch.Descriptor(), POLLIN, 0};
    if (::poll(&ready, 1, 1000) != 1) return false;
    return watch.TakeChanges(now);
}

TEST(DirectoryWatch, AFileWrittenRenamedOrRemovedIsAChangeAtOnce) {
    mvtest::TempDirectory directory;
    directory.WriteText("OLD.TXT", "old");
    DirectoryWatch watch;
    ASSERT_TRUE(watch.Watch(directory.Path()));
    ASSERT_GE(watch.Descriptor(), 0);
    EXPECT_FALSE(watch.TakeChanges(MonotonicTime{0})) << "nothing happened yet";

    directory.WriteText("MV.EXE", "program");  // created, written, closed
    EXPECT_TRUE(ChangedSoon(watch, MonotonicTime{0}));
    EXPECT_FALSE(watch.Deadline().has_value()) << "closed after writing: complete";
    ASSERT_EQ(std::rename(directory.File("OLD.TXT").c_str(), directory.File("NEW.TXT").c_str()), 0);
    EXPECT_TRUE(ChangedSoon(watch, MonotonicTime{0}));
    ASSERT_EQ(::chmod(directory.File("MV.EXE").c_str(), 0755), 0);
    EXPECT_TRUE(ChangedSoon(watch, MonotonicTime{0}));
    ASSERT_EQ(::unlink(directory.File("NEW.TXT").c_str()), 0);
    EXPECT_TRUE(ChangedSoon(watch, MonotonicTime{0}));
}

TEST(DirectoryWatch, ANameThatOnlyAppearedIsAChangeAMomentLater) {
    // A link (or a file still open for writing) appears: looked at once it
    // has had its moment, so that a half-copied program is not started.
    mvtest::TempDirectory directory;
    directory.WriteText("REAL.EXE", "program");
    DirectoryWatch watch;
    ASSERT_TRUE(watch.Watch(directory.Path()));
    ASSERT_EQ(::symlink(directory.File("REAL.EXE").c_str(), directory.File("MV.EXE").c_str()), 0);
    const MonotonicTime now{1s};
    EXPECT_FALSE(ChangedSoon(watch, now));
    ASSERT_TRUE(watch.Deadline().has_value());
    EXPECT_EQ(*watch.Deadline(), now + DirectoryWatch::kSettleMs);
    EXPECT_FALSE(watch.TakeChanges(now + DirectoryWatch::kSettleMs - 1ms));
    EXPECT_TRUE(watch.TakeChanges(now + DirectoryWatch::kSettleMs));
    EXPECT_FALSE(watch.Deadline().has_value());
}

TEST(DirectoryWatch, WhatCannotBeWatchedIsRefusedAndNothingIsWatched) {
    mvtest::TempDirectory directory;
    directory.WriteText("FILE.TXT", "a file");
    DirectoryWatch watch;
    EXPECT_TRUE(watch.Watch(""));
    EXPECT_EQ(watch.Descriptor(), -1);
    EXPECT_FALSE(watch.Watch(directory.File("MISSING")));
    EXPECT_EQ(watch.Descriptor(), -1);
    EXPECT_FALSE(watch.Watch(directory.File("FILE.TXT"))) << "no directory";
    EXPECT_EQ(watch.Descriptor(), -1);
}

TEST(DirectoryWatch, ADirectoryRemovedEndsItsWatchAndChangesInAnOldOneDoNotCount) {
    mvtest::TempDirectory top;
    std::filesystem::create_directories(top.File("ONE"));
    std::filesystem::create_directories(top.File("TWO"));
    DirectoryWatch watch;
    ASSERT_TRUE(watch.Watch(top.File("ONE")));
    ASSERT_TRUE(watch.Watch(top.File("TWO")));
    top.WriteText("ONE/MV.EXE", "program");
    pollfd ready{watch.Descriptor(), POLLIN, 0};
    ::poll(&ready, 1, 100);
    EXPECT_FALSE(watch.TakeChanges(MonotonicTime{0})) << "ONE is no longer watched";

    ASSERT_EQ(::rmdir(top.File("TWO").c_str()), 0);
    EXPECT_TRUE(ChangedSoon(watch, MonotonicTime{0}));
    EXPECT_EQ(watch.Descriptor(), -1);
    EXPECT_FALSE(watch.Watch(top.File("TWO"))) << "gone";
}

}  // namespace
}  // namespace hosttest
