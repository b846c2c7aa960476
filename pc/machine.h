// The machine: a small model of an IBM PC with its BIOS, MS-DOS and a mouse
// driver, connected to a host (pc/host_interface.h). One machine exists per
// process; the pc:: service functions act on Machine::Current().
//
// There are no threads. Hardware events are delivered whenever the program
// talks to the machine (a keyboard peek or read, a clock read, a DOS call):
// interrupt 08h runs once for every tick that has passed, interrupt 09h for
// every scan code of every key the host reported, and the mouse driver calls
// the program's user routine for the events in its mask.
//
// Waiting costs nothing: every poll that finds nothing new (a keyboard peek
// with no key, a clock read with the same count, a file test that fails
// again) is an idle poll. After kIdlePollsBeforeWait of them in a row the
// machine presents the screen and blocks in the host until something the
// program could notice can change: host input, a change in the directory of
// the file it tests, the next tick for a program that watches the clock,
// its event wait's end. A program that waits for a key needs no tick until
// then; the ticks it slept through count as the idle polls a PC of the
// time made in them, so that a loop that counts its polls still takes the
// time it took there.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "pc/bios/clock.h"
#include "pc/bios/clock_services.h"
#include "pc/bios/keyboard.h"
#include "pc/cpu/interrupt_controller.h"
#include "pc/cpu/interrupt_table.h"
#include "pc/cpu/memory.h"
#include "pc/devices/keyboard_controller.h"
#include "pc/devices/mouse.h"
#include "pc/devices/speaker.h"
#include "pc/devices/video_adapter.h"
#include "pc/host_interface.h"
#include "pc/machine_settings.h"

namespace pc {

class DosKernel;

// A DOS program's entry point.
using ProgramEntry = int (*)(int argc, char** argv);

inline constexpr int kIdlePollsBeforeWait = 64;
// How long a sleep may last while the machine cannot yet tell whether the
// program's loop counts its polls (a screen saver's box moves after so many)
// or only waits: a second, after which the box has moved or the screen
// stands still. A loop whose screen stood still through such a sleep waits
// for input alone, and sleeps until it comes.
inline constexpr int kIdleTicksPerWait = 18;
// The longest sleep of all: a day. A machine asleep for that long looks once.
inline constexpr int64_t kLongestSleepTicks = kTicksPerDay;
// A file test that fails again where the host cannot watch the directory:
// tested again every four ticks, so the file is seen within a quarter of a
// second of its coming.
inline constexpr int kFileRetestTicks = 4;
// How long after a mouse button's release a program's hook on the timer is
// woken at every tick: a second. What such a hook does (time a double
// click, and give the click's key when no second one came) follows the
// buttons; other ticks reach it in a batch when the machine wakes, so that
// a still machine, or one that is typed at, stays asleep however its timer
// is hooked.
inline constexpr int kTimerHookAttentionTicks = 18;
// The empty polls each tick slept through stands for, the polls that led
// to the sleep among them. The PCs the facility ran on made about 10,000
// keyboard polls a second (its screen saver moves the box after 10,001 and
// says "every moment"), so a second's sleep holds at least that many.
inline constexpr int kIdlePollsPerSleptTick = 556;
inline constexpr int kIdlePollsPerSecondAsleep = kIdleTicksPerWait * kIdlePollsPerSleptTick;
static_assert(kIdlePollsPerSecondAsleep >= 10001 && kIdlePollsPerSecondAsleep < 10001 + kIdlePollsPerSleptTick);
static_assert(kIdlePollsPerSleptTick > kIdlePollsBeforeWait);
// A file test that fails again, a search of a disk, took a PC of the time
// as long as several peeks at the keyboard: it counts as this many idle
// polls, so that a program waiting for a file in a directory of thousands
// reads it a few times, not sixty-four, before the machine sleeps.
inline constexpr int kIdlePollsPerFileTest = 8;
// A program that has just taken keystrokes may hold them in a buffer of its
// own and work through them between polls that find nothing new: each
// keystroke taken allows this many more idle polls before a wait, so a
// burst is worked through before the machine sleeps.
inline constexpr int kIdlePollsPerKeystrokeTaken = kIdlePollsBeforeWait;
// Far more keystrokes than a DOS program keeps of its own.
inline constexpr int kMostKeystrokesInHand = 4096;

class Machine {
public:
    Machine(host::Host& host, MachineSettings settings);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The machine the pc:: services act on: the one most recently made.
    static Machine& Current();

    // Loads and runs the program: argument 0 is settings.programPath, the
    // others are `arguments`, the host's texts, which the program reads in
    // code page 437 as DOS's command line gives them (pc/dos/command_line.h).
    // A program that returns ends with DOS exit.
    [[noreturn]] void Run(ProgramEntry entry, const std::vector<std::string>& arguments);

    // Delivers due hardware interrupts and the host's pending input
    // (a delivery point). Cheap when nothing is due: the host is asked for
    // input at most once a tick outside the waits. While the interrupt flag
    // is clear nothing is delivered; it waits for the flag. Host keys wait
    // in the keyboard while the type-ahead buffer is full, as keys typed
    // ahead faster than the program reads them.
    void DeliverEvents();
    // What a poll that found nothing was looking at. A program waiting for
    // a key (its loop peeks at the keyboard, and may read the clock as well,
    // for a screen saver) needs no clock interrupt until its key comes or
    // its event wait ends; one that only watches the tick count is woken at
    // every tick, and one that has hooked the timer for
    // kTimerHookAttentionTicks after a button's release. A program that tests a
    // file again and again (each failing as before) waits for a disk: the
    // machine sleeps until the file's directory changes, and from then on
    // each test that fails again is a wait's worth of polls, a search of
    // a disk being far longer than a peek.
    enum class IdlePoll : uint8_t { Keyboard, Clock, FileTest, Other };
    // A poll that found nothing new; may present the screen and block.
    void NoteIdlePoll(IdlePoll what = IdlePoll::Other);
    // Something changed: the idle count starts again.
    void NoteActivity() {
        idlePolls_ = 0;
        idleCredit_ = 0;
        recentPolls_.Forget();
        waitingForFile_ = false;
    }
    // The program took a keystroke out of the BIOS (kIdlePollsPerKeystrokeTaken).
    void NoteKeystrokeTaken();
    // Presents the screen to the host now.
    void Present();
    // Presents it only when it differs from what the host was last given:
    // a waiting program's screen stands still, and costs nothing to keep.
    // True when it presented.
    bool PresentIfChanged();

    host::Host& Host() { return host_; }
    const MachineSettings& Settings() const { return settings_; }
    DosKernel& Dos() { return *dos_; }

    // The devices, for the pc:: services and for tests.
    MemoryMap& Memory() { return memory_; }
    InterruptTable& Interrupts() { return interrupts_; }
    InterruptController& Pic() { return pic_; }
    VideoAdapter& Video() { return video_; }
    KeyboardController& Keyboard() { return keyboardController_; }
    KeyboardBios& KeyboardBiosState() { return keyboardBios_; }
    TimeOfDayClock& Clock() { return clock_; }
    Speaker& Sound() { return speaker_; }
    Mouse& MouseState() { return mouse_; }

    // IN and OUT of one byte.
    uint8_t PortIn(uint16_t port);
    void PortOut(uint16_t port, uint8_t value);
    // A hardware interrupt: in service at the 8259, the CPU's interrupt
    // flag clear while its vector's handler runs.
    void RaiseHardwareInterrupt(uint8_t irq, uint8_t interrupt);
    // A delivery point inside a BIOS service, which enables interrupts
    // while it runs as the BIOS does (IBM PC technical reference: KEYBOARD_IO
    // and TIME_OF_DAY begin with STI).
    void DeliverEventsAsBios();
    // A BIOS read with nothing to read: presents the screen and blocks in
    // the host until input arrives or the next tick is due.
    void WaitForKeystroke();
    // The AT BIOS's wait (interrupt 15h service 86h): the program is held
    // for `duration` while interrupts run, the screen presented and the
    // machine asleep in the host but for input that arrives meanwhile.
    void Wait(std::chrono::microseconds duration);
    // The AT BIOS's event wait (interrupt 15h service 83h): false when one
    // runs already; else bit 7 of the byte at `flag` is set once `duration`
    // has passed, at the first delivery point after it.
    [[nodiscard]] bool SetEventWait(std::chrono::microseconds duration, FarAddress flag);
    void CancelEventWait();

    // For tests: how often the machine presented and waited, and what the
    // host reported that has not reached the devices yet.
    uint32_t Presents() const { return presents_; }
    uint32_t Waits() const { return waits_; }
    int IdlePolls() const { return idlePolls_; }
    std::size_t PendingHostEvents() const { return inbox_.size(); }
    uint32_t LostHostEvents() const { return lostHostEvents_; }

private:
    void WaitForChange();
    host::TimeOfDay WaitDeadline(const host::TimeOfDay& now, bool shownSinceWake);
    bool TimerHooked() const;
    void RunDueTicks(const host::TimeOfDay& now);
    void PostEventWait(const host::TimeOfDay& now);
    void Receive(const std::vector<host::InputEvent>& events);
    void DeliverHostEvents();

    // A host clock that moved further than this (a suspended process, a
    // clock set) sets the BIOS count instead of running every interrupt;
    // the ticks of a sleep run one by one, up to a day's.
    static constexpr int64_t kLongestCatchUpTicks = 91;  // about five seconds

    host::Host& host_;
    MachineSettings settings_;
    MemoryMap memory_;
    InterruptTable interrupts_;
    InterruptController pic_;
    VideoAdapter video_;
    KeyboardController keyboardController_;
    KeyboardBios keyboardBios_;
    TimeOfDayClock clock_;
    Speaker speaker_;
    Mouse mouse_;
    std::unique_ptr<DosKernel> dos_;

    Machine* previous_ = nullptr;
    bool delivering_ = false;
    int idlePolls_ = 0;
    int64_t lastHostTick_ = 0;      // the host tick the BIOS count has reached
    int64_t lastHostPollTick_ = 0;  // the host tick of the last look for input
    int64_t lastReleaseTick_ = 0;   // the host tick at which a mouse button was last released
    int64_t sleptUntilTick_ = 0;    // the last tick the last sleep was meant to reach
    // Host events beyond those the devices took, in arrival order: the
    // keyboard holds its keys while the type-ahead buffer is full.
    std::deque<host::InputEvent> inbox_;
    uint32_t lostHostEvents_ = 0;
    // The last delivery took the inbox's last event: the host is asked
    // again at the next delivery point, so a burst keeps coming as fast as
    // the program takes it.
    bool inboxRanDry_ = false;
    std::vector<host::InputEvent> arrivals_;
    uint32_t presents_ = 0;
    // What the idle polls since the last wait or the last change looked
    // at: a kind counts when one of the last kIdlePollsBeforeWait polls was
    // of it, so that a poll left over from what the program did before (the
    // last peek for a key it has taken) does not decide how it waits now.
    class RecentPolls {
    public:
        // A poll of `kind` that counts as `polls` idle polls.
        void Note(IdlePoll kind, int polls = 1) {
            count_ += polls;
            last_[static_cast<std::size_t>(kind)] = count_;
        }
        bool Saw(IdlePoll kind) const {
            const int64_t at = last_[static_cast<std::size_t>(kind)];
            return at != kNever && count_ - at < kIdlePollsBeforeWait;
        }
        void Forget() { last_.fill(kNever); }

    private:
        static constexpr int64_t kNever = -1;
        int64_t count_ = 0;
        std::array<int64_t, 4> last_{kNever, kNever, kNever, kNever};  // by IdlePoll
    };
    RecentPolls recentPolls_;
    // The last wait was for a file test that fails again.
    bool waitingForFile_ = false;
    // Idle polls already paid for by a long sleep.
    int idleCredit_ = 0;
    // Idle polls allowed beyond kIdlePollsBeforeWait for keystrokes taken.
    int idleGrace_ = 0;
    // The last sleep lasted a second and ended by its deadline, not by
    // input or a change; and how many presents there had been then.
    bool fullSecondSlept_ = false;
    uint32_t presentsAtWake_ = 0;
    // The running event wait.
    bool eventWaitRunning_ = false;
    host::TimeOfDay eventWaitEnd_{};
    // What the host was last given.
    bool presented_ = false;
    host::Frame presentedFrame_{};
    std::array<uint8_t, kMaxTextRows * kBytesPerRow> presentedCells_{};
    uint32_t waits_ = 0;
};

}  // namespace pc
