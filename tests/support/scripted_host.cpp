#include "tests/support/scripted_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace mvtest {
namespace {

constexpr std::size_t kBytesPerRow = 160;  // 80 cells of character and attribute

}  // namespace

ScriptedHost::ScriptedHost(std::vector<ScriptStep> script, FileFaults faults, EndHandler onEnd)
    : script_(std::move(script)),
      unwatchable_(faults.unwatchable),
      faultFiles_(plainFiles_, std::move(faults)),
      onEnd_(std::move(onEnd)) {}

bool ScriptedHost::WatchDirectory(const std::string& directory) {
    for (const std::string& refused : unwatchable_) {
        if (!directory.empty() && PathIsUnder(directory, refused)) return false;
    }
    return true;
}

void ScriptedHost::Present(const host::Frame& frame) {
    std::vector<uint8_t> cells;
    if (frame.cells != nullptr) cells.assign(frame.cells, frame.cells + std::size_t{frame.rows} * kBytesPerRow);
    last_ = Screen(frame.cells != nullptr ? frame.rows : 0, std::move(cells), frame);
}

ScriptStep* ScriptedHost::NextWaitingStep() {
    while (next_ < script_.size()) {
        ScriptStep& step = script_[next_];
        if (step.kind == ScriptStep::Kind::Snapshot) {
            record_.snapshots[step.name] = last_;
            record_.fileLookups[step.name] = faultFiles_.Lookups();
            record_.directoryNamesRead[step.name] = faultFiles_.DirectoryNamesRead();
            if (speaker_ != nullptr)
                record_.speaker[step.name] = {speaker_->State().switchedOn, speaker_->State().divisor};
        } else if (step.kind == ScriptStep::Kind::Action) {
            if (step.action) step.action();
            changed_ = true;
        } else if (step.kind == ScriptStep::Kind::LiftFaults) {
            faultFiles_.LiftFaults();
            changed_ = true;
        } else if (step.kind == ScriptStep::Kind::Ticks && step.ticks == 0) {
            // Nothing to wait for.
        } else {
            return &step;
        }
        ++next_;
    }
    return nullptr;
}

bool ScriptedHost::WaitForInput(const host::TimeOfDay& deadline, std::vector<host::InputEvent>& events) {
    const int64_t until = VirtualClock::AbsoluteOf(deadline);
    if (until <= clock_.Absolute()) {
        // A poll: the program is not waiting, so nobody types and no time passes.
        if (++pollsWithoutStep_ > kMaxPollsWithoutStep) {
            std::fprintf(stderr, "scripted host: %u polls in a row without a wait; the program never waits\n",
                         pollsWithoutStep_);
            End(Outcome::End::Hung);
        }
        return false;
    }
    pollsWithoutStep_ = 0;
    const std::size_t before = next_;
    changed_ = false;
    ScriptStep* step = NextWaitingStep();
    if (step == nullptr) {
        // The run ends at a wait that finds the script already over; after
        // a last action or snapshot the program gets to look once more (a
        // file that an action made, say).
        if (next_ != before) return true;
        End(Outcome::End::ScriptEnded);
    }
    // An action on the way may have changed what the program watches.
    if (changed_ && step->kind != ScriptStep::Kind::Input) return true;

    if (step->kind == ScriptStep::Kind::Input) {
        events.insert(events.end(), step->events.begin(), step->events.end());
        ++next_;
        return true;
    }

    // A ticks step: time passes up to the deadline, one tick at a time.
    const int64_t boundary = clock_.NextTickBoundary();
    const int64_t target = std::min(until, boundary);
    if (clock_.Elapsed() + (target - clock_.Absolute()) > kMaxVirtualNanoseconds) {
        std::fprintf(stderr, "scripted host: more than a simulated day has passed\n");
        End(Outcome::End::Hung);
    }
    clock_.AdvanceTo(target);
    if (target == boundary && ++ticksPassed_ >= step->ticks) {
        ticksPassed_ = 0;
        ++next_;
    }
    return false;
}

int ScriptedHost::Exec(const host::ExecRequest& request) {
    record_.exec = request;
    End(Outcome::End::Exec);
}

void ScriptedHost::Exit(int code) {
    record_.exitCode = code;
    End(Outcome::End::Exited);
}

void ScriptedHost::End(Outcome::End how) {
    record_.end = how;
    if (finalPresent_) {
        // Once only: the present must not end the run again.
        const std::function<void()> present = std::move(finalPresent_);
        finalPresent_ = nullptr;
        present();
    }
    record_.last = last_;
    if (onEnd_) onEnd_(record_);
    std::fprintf(stderr, "scripted host: the end handler returned\n");
    std::abort();
}

}  // namespace mvtest
