// A machine for the harnesses that run the facility's code or the DOS
// model: a host that draws nothing and never waits for a key it was not
// given (a harness whose code did so would be a fault, so it stops there;
// one that only idles, as a loop of file tests may, can be allowed to),
// the real host files under a temporary tree made for the run, and that
// tree's drive D:.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/posix_file_system.h"
#include "pc/host_interface.h"
#include "pc/machine.h"

namespace fuzz {

class QuietHost final : public host::Host {
public:
    explicit QuietHost(host::FileSystem& files) : files_(files) {}
    // Keys for a program that waits for them: each wait takes the next one,
    // at once (the clock never moves); a wait with none left is a fault.
    void Type(const std::vector<host::InputEvent>& keys) { typed_.insert(typed_.end(), keys.begin(), keys.end()); }
    // Called at every wait, before its key is handed over: the screen is as
    // the program left it to wait. It sees the key about to come (nullptr
    // when none is left).
    void OnWait(std::function<void(const host::InputEvent* next)> observer) { onWait_ = std::move(observer); }
    // A wait with no key left lets its time pass instead: the clock moves to
    // its deadline (for code that may idle, not wait for a key).
    void AllowIdleWaits() { idleWaitsAllowed_ = true; }

    void Present(const host::Frame&) override {}
    bool WaitForInput(const host::TimeOfDay& deadline, std::vector<host::InputEvent>& events) override;
    // Nothing changes behind the code under test's back: no watch is needed.
    bool WatchDirectory(const std::string& directory) override { return directory.empty(); }
    host::TimeOfDay Now() override { return now_; }
    host::FileSystem& Files() override { return files_; }
    void Bell() override {}
    int Exec(const host::ExecRequest&) override;
    [[noreturn]] void Exit(int code) override;

private:
    host::FileSystem& files_;
    std::deque<host::InputEvent> typed_;
    std::function<void(const host::InputEvent* next)> onWait_;
    bool idleWaitsAllowed_ = false;
    host::TimeOfDay now_{};
};

// A fresh directory in /dev/shm (or the system's temporary directory), for
// the whole run of the harness (removed at exit).
const std::string& RunDirectory();

// Writes `size` bytes as the host file `path` (replacing it).
void WriteHostFile(const std::string& path, const uint8_t* data, std::size_t size);
// The whole host file `path`.
std::string ReadHostFile(const std::string& path);

// The settings of a machine whose drive D: is `directory`, current.
pc::MachineSettings DriveD(const std::string& directory);

}  // namespace fuzz
