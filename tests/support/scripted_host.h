// The scripted host: a host::Host for tests that runs a script instead of a
// terminal.
//
// Nothing here sleeps or reads the real clock. WaitForInput takes the next
// step of the script:
//   - an input step (one key, character or mouse report, or keys typed
//     ahead) hands over its events at once; the clock does not move;
//   - a ticks step moves the clock to the deadline, one tick boundary at a
//     time, and reports no input until its ticks have passed;
//   - a snapshot step keeps the last presented frame under its name, an
//     action step runs its action; both go straight on to the next step.
//     A wait that ran an action ends as for a change of the watched
//     directory (an action may have changed anything): the program looks
//     again.
// Every directory can be watched but those FileFaults::unwatchable names.
// A call whose deadline has already passed is a poll, not a wait: it takes
// no step and moves nothing. When the program waits and finds the script
// already over (a wait that took the last snapshots or actions returns
// without input first), or exits, or asks to exec, the run ends: the host
// hands what it recorded to the end handler, which must not return.
//
// Two guards stop a program that never waits: a cap on the virtual time a
// run may take, and one on polls in a row that take no step. Both end the
// run as Hung.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/posix_file_system.h"
#include "pc/devices/speaker.h"
#include "pc/host_interface.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/scenario.h"
#include "tests/support/virtual_clock.h"

namespace mvtest {

struct ScriptStep {
    enum class Kind : uint8_t { Input, Ticks, Snapshot, Action, LiftFaults };
    Kind kind = Kind::Input;
    std::vector<host::InputEvent> events;  // Input
    uint32_t ticks = 0;                    // Ticks
    std::string name;                      // Snapshot
    std::function<void()> action;          // Action
};

// Receives the record of a finished run. It must not return (it reports and
// ends the process, or throws).
using EndHandler = std::function<void(const Outcome&)>;

class ScriptedHost final : public host::Host {
public:
    // A simulated day: far beyond any scenario, near enough to stop a runaway.
    static constexpr int64_t kMaxVirtualNanoseconds = VirtualClock::kNanosecondsPerDay;
    // Polls in a row that take no step before the run counts as hung.
    static constexpr uint32_t kMaxPollsWithoutStep = 1000000;

    ScriptedHost(std::vector<ScriptStep> script, FileFaults faults, EndHandler onEnd);
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    void Present(const host::Frame& frame) override;
    bool WaitForInput(const host::TimeOfDay& deadline, std::vector<host::InputEvent>& events) override;
    [[nodiscard]] bool WatchDirectory(const std::string& directory) override;
    host::TimeOfDay Now() override { return clock_.Now(); }
    host::FileSystem& Files() override { return faultFiles_; }
    void Bell() override { ++record_.bells; }
    int Exec(const host::ExecRequest& request) override;
    [[noreturn]] void Exit(int code) override;

    // Called when the run ends, before the record is handed over: the child
    // runner lets the machine present its screen once more, so that the
    // last frame is the screen as the program left it even when it never
    // waited.
    void SetFinalPresent(std::function<void()> present) { finalPresent_ = std::move(present); }
    // The speaker whose state each snapshot records (none: nothing recorded).
    void SetSpeaker(const pc::Speaker* speaker) { speaker_ = speaker; }

    // What the run has recorded so far (last frame, snapshots, bells).
    const Screen& LastFrame() const { return last_; }
    const Outcome& Record() const { return record_; }
    std::size_t StepsTaken() const { return next_; }

private:
    [[noreturn]] void End(Outcome::End how);
    // The step at next_ once every snapshot and action before it has run,
    // or nullptr when the script is over.
    ScriptStep* NextWaitingStep();

    std::vector<ScriptStep> script_;
    std::size_t next_ = 0;
    uint32_t ticksPassed_ = 0;  // of the current ticks step
    uint32_t pollsWithoutStep_ = 0;
    bool changed_ = false;  // an action ran in this wait
    std::vector<std::string> unwatchable_;
    VirtualClock clock_;
    host::PosixFileSystem plainFiles_;
    FaultFileSystem faultFiles_;
    EndHandler onEnd_;
    std::function<void()> finalPresent_;
    const pc::Speaker* speaker_ = nullptr;
    Screen last_;
    Outcome record_;
};

}  // namespace mvtest
