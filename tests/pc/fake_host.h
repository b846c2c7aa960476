// A host for the machine's own tests: a virtual clock that moves only when
// the machine waits (or the test moves it), input the test queues, and a
// record of what the machine presented and how it waited. Nothing sleeps.
#pragma once

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/devices/clock_ticks.h"
#include "pc/host_file_system.h"
#include "pc/host_interface.h"
#include "tests/common/input_events.h"

namespace pctest {

// Every host file call fails: the machine's own tests touch no files.
class NoFiles final : public host::FileSystem {
public:
    int Open(const std::string&, host::OpenMode) override { return -ENOENT; }
    int Create(const std::string&) override { return -EROFS; }
    int CreateNew(const std::string&) override { return -EROFS; }
    long Read(int, void*, std::size_t) override { return -EBADF; }
    long Write(int, const void*, std::size_t) override { return -EBADF; }
    long long Seek(int, long long, int) override { return -EBADF; }
    int Flush(int) override { return -EBADF; }
    int Close(int) override { return -EBADF; }
    int Status(const std::string&, host::FileStatus&) override { return -ENOENT; }
    int OpenDirectory(const std::string&, std::unique_ptr<host::DirectoryStream>&) override { return -ENOENT; }
    int Rename(const std::string&, const std::string&) override { return -ENOENT; }
    int RenameNoReplace(const std::string&, const std::string&) override { return -ENOENT; }
    int Remove(const std::string&) override { return -ENOENT; }
    int RemoveUnused(const std::string&) override { return -ENOENT; }
    int FinalPath(const std::string&, std::string&) override { return -ENOENT; }
    int CopyAccess(const std::string&, const std::string&) override { return -ENOENT; }
    int SyncDirectory(const std::string&) override { return -ENOENT; }
};

// Thrown by FakeHost::Exit, so that a test sees the end of the process.
struct ExitCalled {
    int code = 0;
};

// The one fake host of the machine's and the DOS kernel's tests: no files
// unless a test hands it some.
class FakeHost final : public host::Host {
public:
    static constexpr int64_t kNanosecondsPerDay = 86400LL * 1000000000;

    FakeHost() : files_(noFiles_) {}
    explicit FakeHost(host::FileSystem& files) : files_(files) {}

    // The record of one frame the machine presented.
    struct Shown {
        std::vector<uint8_t> cells;
        host::Frame frame;  // cells points nowhere once recorded
    };

    void Present(const host::Frame& frame) override {
        Shown shown;
        shown.cells.assign(frame.cells, frame.cells + std::size_t{frame.rows} * 160);
        shown.frame = frame;
        shown.frame.cells = nullptr;
        frames.push_back(std::move(shown));
    }

    bool WaitForInput(const host::TimeOfDay& deadline, std::vector<host::InputEvent>& events) override {
        const bool poll = Absolute(deadline) <= Absolute(now_);
        if (poll) {
            ++polls;
            if (!inputOnPolls || queued.empty()) return false;
        } else {
            deadlines.push_back(deadline);
        }
        if (!queued.empty()) {
            events.insert(events.end(), queued.begin(), queued.end());
            queued.clear();
            return true;
        }
        if (changeQueued_ && !poll && !watched.empty()) {
            changeQueued_ = false;
            return true;
        }
        now_ = deadline;  // nothing came: the deadline passed
        return false;
    }

    // Watches the directory asked for unless the test says the host cannot
    // (watchable); a queued change (QueueChange) then ends the next wait.
    bool WatchDirectory(const std::string& directory) override {
        watched = watchable ? directory : std::string{};
        return watchable || directory.empty();
    }
    void QueueChange() { changeQueued_ = true; }

    host::TimeOfDay Now() override { return now_; }
    host::FileSystem& Files() override { return files_; }
    void Bell() override { ++bells; }
    // Records the request; Exec returns only when it fails, with execErrno.
    int Exec(const host::ExecRequest& request) override {
        execs.push_back(request);
        return execErrno;
    }
    [[noreturn]] void Exit(int code) override { throw ExitCalled{code}; }

    // The clock, moved by the test.
    void SetTime(int64_t day, std::chrono::nanoseconds sinceMidnight) { now_ = host::TimeOfDay{sinceMidnight, day}; }
    void AdvanceTicks(int ticks) {
        for (int i = 0; i < ticks; ++i) now_ = pc::NextTickBoundary(now_);
    }
    void Advance(std::chrono::nanoseconds by) {
        const int64_t absolute = Absolute(now_) + by.count();
        now_ = host::TimeOfDay{std::chrono::nanoseconds{absolute % kNanosecondsPerDay}, absolute / kNanosecondsPerDay};
    }
    static int64_t Absolute(const host::TimeOfDay& time) {
        return time.day * kNanosecondsPerDay + time.sinceMidnight.count();
    }

    // Input handed over at the next wait (and at polls when inputOnPolls).
    void Queue(const host::InputEvent& event) { queued.push_back(event); }
    void QueueKey(host::PcKey key, uint8_t modifiers = 0) { queued.push_back(mvtest::input::Key(key, modifiers)); }

    std::vector<host::InputEvent> queued;
    bool inputOnPolls = false;
    std::vector<Shown> frames;
    std::vector<host::TimeOfDay> deadlines;  // of the waits
    int polls = 0;
    int bells = 0;
    std::vector<host::ExecRequest> execs;
    int execErrno = ENOENT;
    bool watchable = true;
    std::string watched;  // what is watched now

private:
    bool changeQueued_ = false;
    host::TimeOfDay now_{std::chrono::hours(10), 100};
    NoFiles noFiles_;
    host::FileSystem& files_;
};

}  // namespace pctest
