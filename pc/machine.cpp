#include "pc/machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/devices/clock_ticks.h"
#include "pc/dos/kernel.h"
#include "pc/dos/services.h"

namespace pc {

namespace {
Machine* current = nullptr;
constexpr uint8_t kVideoInterrupt = 0x10;
constexpr uint8_t kKeyboardIoInterrupt = 0x16;
constexpr uint8_t kTimeOfDayInterrupt = 0x1A;
}  // namespace

Machine::Machine(host::Host& host, MachineSettings settings)
    : host_(host),
      settings_(std::move(settings)),
      memory_(*this),
      interrupts_(*this),
      video_(*this),
      keyboardController_(*this),
      keyboardBios_(*this, memory_),
      clock_(*this),
      speaker_(keyboardController_),
      mouse_(*this) {
    previous_ = current;
    current = this;

    // The BIOS: every vector at its IRET, its own handlers at their entry points.
    interrupts_.Place(kBiosIret, nullptr, kIretOpcode);
    interrupts_.Reset();
    interrupts_.Place(kBiosTimerEntry, BiosTimerInterrupt, kStiOpcode);
    interrupts_.Place(kBiosKeyboardEntry, BiosKeyboardInterrupt, kStiOpcode);
    // The service entry points; the program calls these services as functions.
    interrupts_.Place(kBiosVideoEntry, nullptr, kStiOpcode);
    interrupts_.Place(kBiosKeyboardIoEntry, nullptr, kStiOpcode);
    interrupts_.Place(kBiosTimeOfDayEntry, nullptr, kStiOpcode);
    interrupts_.SetVector(kTimerInterrupt, kBiosTimerEntry);
    interrupts_.SetVector(kKeyboardInterrupt, kBiosKeyboardEntry);
    interrupts_.SetVector(kVideoInterrupt, kBiosVideoEntry);
    interrupts_.SetVector(kKeyboardIoInterrupt, kBiosKeyboardIoEntry);
    interrupts_.SetVector(kTimeOfDayInterrupt, kBiosTimeOfDayEntry);

    video_.StartUp(settings_);
    keyboardBios_.StartUp(settings_.keyboard);
    const host::TimeOfDay now = host_.Now();
    lastHostTick_ = lastHostPollTick_ = AbsoluteTick(now);
    lastReleaseTick_ = lastHostTick_ - kTimerHookAttentionTicks;  // no button yet
    clock_.Set(TickOfDay(now.sinceMidnight), false);
    mouse_.StartUp(settings_.mouse);

    dos_ = std::make_unique<DosKernel>(*this);
}

Machine::~Machine() {
    dos_.reset();
    if (current == this) current = previous_;
}

Machine& Machine::Current() {
    if (current == nullptr) {
        std::fprintf(stderr, "machine: a PC service was called with no machine\n");
        std::abort();
    }
    return *current;
}

void Machine::RaiseHardwareInterrupt(uint8_t irq, uint8_t interrupt) {
    pic_.BeginService(irq);
    const bool wasEnabled = interrupts_.Enabled();
    interrupts_.SetEnabled(false);  // as the CPU does on taking an interrupt; IRET restores it
    InterruptFrame frame;
    interrupts_.Call(interrupts_.Vector(interrupt), frame);
    interrupts_.SetEnabled(wasEnabled);
}

void Machine::RunDueTicks(const host::TimeOfDay& now) {
    const int64_t hostTick = AbsoluteTick(now);
    const int64_t due = hostTick - lastHostTick_;
    if (due == 0) return;
    // The ticks of a sleep are the program's own time, up to a day's: a
    // hook on the timer sees each of them.
    const int64_t slept = std::min(sleptUntilTick_, hostTick) - lastHostTick_;
    if (due < 0 || due > std::max(kLongestCatchUpTicks, slept)) {
        // Keep the BIOS count with the host clock rather than run every
        // interrupt of a long absence (or any of a clock set back).
        const bool newDay = hostTick / kTicksPerDay > lastHostTick_ / kTicksPerDay;
        lastHostTick_ = hostTick;
        clock_.Set(TickOfDay(now.sinceMidnight), newDay);
        return;
    }
    if (!TimerHooked()) {
        // Counting them one by one or at once comes to the same.
        lastHostTick_ = hostTick;
        clock_.Advance(static_cast<uint32_t>(due));
        return;
    }
    while (lastHostTick_ < hostTick) {
        ++lastHostTick_;
        RaiseHardwareInterrupt(kTimerIrq, kTimerInterrupt);
    }
}

void Machine::Receive(const std::vector<host::InputEvent>& events) {
    for (const host::InputEvent& event : events) {
        if (inbox_.size() >= host::kMaxWaitingInputEvents) {
            ++lostHostEvents_;
            continue;
        }
        inbox_.push_back(event);
    }
}

void Machine::DeliverHostEvents() {
    bool delivered = false;
    while (!inbox_.empty()) {
        const host::InputEvent& event = inbox_.front();
        switch (event.kind) {
            case host::InputEvent::Kind::Key:
                // The keyboard holds its keys while the BIOS has no room.
                if (keyboardBios_.Buffer().Full()) return;
                keyboardController_.StrikeKey(event.key, event.modifiers);
                break;
            case host::InputEvent::Kind::Character:
                if (!keyboardBios_.StoreCharacter(event.character)) return;
                break;
            case host::InputEvent::Kind::Mouse:
                mouse_.OnReport(event);
                if (event.buttonsReleased != 0) lastReleaseTick_ = lastHostTick_;
                break;
            case host::InputEvent::Kind::Resize:
            case host::InputEvent::Kind::Suspend:
                // The host draws the whole frame again on its new screen.
                Present();
                break;
        }
        inbox_.pop_front();
        delivered = true;
        NoteActivity();
    }
    if (delivered) inboxRanDry_ = true;
}

void Machine::DeliverEvents() {
    if (delivering_ || !interrupts_.Enabled()) return;
    delivering_ = true;
    const host::TimeOfDay now = host_.Now();
    RunDueTicks(now);
    PostEventWait(now);
    // Look for input once a tick while the program is busy, and at once
    // when it has taken all that came; a waiting program gets it at once
    // from the wait.
    const int64_t tick = AbsoluteTick(now);
    if (tick != lastHostPollTick_ || inboxRanDry_) {
        lastHostPollTick_ = tick;
        inboxRanDry_ = false;
        arrivals_.clear();
        host_.WaitForInput(now, arrivals_);
        Receive(arrivals_);
    }
    DeliverHostEvents();
    delivering_ = false;
}

void Machine::DeliverEventsAsBios() {
    const bool wasEnabled = interrupts_.Enabled();
    interrupts_.SetEnabled(true);
    DeliverEvents();
    interrupts_.SetEnabled(wasEnabled);
}

bool Machine::TimerHooked() const {
    return interrupts_.Vector(kTimerInterrupt) != kBiosTimerEntry ||
           interrupts_.Vector(kUserTimerInterrupt) != kBiosIret;
}

host::TimeOfDay Machine::WaitDeadline(const host::TimeOfDay& now, bool shownSinceWake) {
    const int64_t nowTick = AbsoluteTick(now);
    const bool hookWantsTicks = TimerHooked() && nowTick - lastReleaseTick_ < kTimerHookAttentionTicks;
    const bool sawKeyboard = recentPolls_.Saw(IdlePoll::Keyboard);
    const bool sawFileTest = recentPolls_.Saw(IdlePoll::FileTest);
    const bool watchesClockAlone = recentPolls_.Saw(IdlePoll::Clock) && !sawKeyboard && !sawFileTest;
    const bool testsFileAlone = sawFileTest && !sawKeyboard;
    // Only a waiting file test has its directory watched. The host is asked
    // at every wait: a watch it has lost (the directory moved away and made
    // again) is then taken up afresh, and one still running costs nothing.
    const std::string directory = testsFileAlone ? dos_->WaitedForDirectory() : std::string{};
    const bool watched = host_.WatchDirectory(directory) && !directory.empty();
    if (hookWantsTicks || watchesClockAlone) return NextTickBoundary(now);

    int64_t ticks = kIdleTicksPerWait;
    if (testsFileAlone) {
        ticks = watched ? kLongestSleepTicks : kFileRetestTicks;
    } else if (sawKeyboard && fullSecondSlept_ && !shownSinceWake) {
        // The last sleep ran to its end and the program showed nothing new
        // after it: it counts no polls, it waits for input.
        ticks = kLongestSleepTicks;
    }
    host::TimeOfDay deadline = TickBoundary(nowTick + ticks);
    if (eventWaitRunning_) {
        // A program that set an event wait looks at the tick count then,
        // and the count changes at the start of the tick in which the wait
        // ends: the machine wakes there, or at the end itself once that
        // tick has begun.
        const host::TimeOfDay endTick = TickBoundary(AbsoluteTick(eventWaitEnd_));
        const host::TimeOfDay wake = Earlier(now, endTick) ? endTick : eventWaitEnd_;
        if (Earlier(wake, deadline)) deadline = wake;
    }
    return deadline;
}

void Machine::WaitForChange() {
    PresentIfChanged();
    const bool shownSinceWake = presents_ != presentsAtWake_;
    const host::TimeOfDay now = host_.Now();
    const host::TimeOfDay deadline = WaitDeadline(now, shownSinceWake);
    const bool keyboardWait = recentPolls_.Saw(IdlePoll::Keyboard);
    waitingForFile_ = recentPolls_.Saw(IdlePoll::FileTest) && !keyboardWait;
    recentPolls_.Forget();
    idleGrace_ = 0;
    sleptUntilTick_ = AbsoluteTick(deadline);
    // A host may end a wait before its deadline with nothing to report:
    // the machine then sleeps on.
    arrivals_.clear();
    bool woken = false;
    do {
        woken = host_.WaitForInput(deadline, arrivals_);
        ++waits_;
    } while (!woken && Earlier(host_.Now(), deadline));
    const int64_t woke = AbsoluteTick(host_.Now());
    // The ticks slept through stand for the polls a program would have
    // made in them, less those it made before the sleep; a second's at
    // most, as the next poll may be the one that ends its count. A search
    // of a disk takes longer than these polls: it is paid for by itself.
    const int64_t slept = std::min<int64_t>(woke - AbsoluteTick(now), kIdleTicksPerWait);
    idleCredit_ =
        keyboardWait && slept > 0 ? static_cast<int>(slept) * kIdlePollsPerSleptTick - kIdlePollsBeforeWait : 0;
    // A second's sleep that ran to its end tells whether the program's loop
    // counts its polls: it will have shown something new by its next wait.
    fullSecondSlept_ = !woken && slept >= kIdleTicksPerWait;
    lastHostPollTick_ = woke;
    Receive(arrivals_);
    DeliverEvents();
    presentsAtWake_ = presents_;
}

void Machine::NoteIdlePoll(IdlePoll what) {
    recentPolls_.Note(what, what == IdlePoll::FileTest ? kIdlePollsPerFileTest : 1);
    if (what == IdlePoll::FileTest) {
        // Once the machine has slept for a file the program waits for, each
        // further test that fails so is the whole of a wait's polls.
        idleCredit_ = 0;
        idlePolls_ = waitingForFile_ ? std::max(idlePolls_, kIdlePollsBeforeWait + idleGrace_ - 1)
                                     : idlePolls_ + kIdlePollsPerFileTest - 1;
    }
    if (idleCredit_ > 0) {
        --idleCredit_;
        return;
    }
    if (++idlePolls_ < kIdlePollsBeforeWait + idleGrace_) return;
    idlePolls_ = 0;
    WaitForChange();
}

void Machine::NoteKeystrokeTaken() {
    NoteActivity();
    idleGrace_ =
        std::min(idleGrace_ + kIdlePollsPerKeystrokeTaken, kMostKeystrokesInHand * kIdlePollsPerKeystrokeTaken);
}

void Machine::WaitForKeystroke() {
    idlePolls_ = 0;
    recentPolls_.Note(IdlePoll::Keyboard);
    const bool wasEnabled = interrupts_.Enabled();
    interrupts_.SetEnabled(true);
    WaitForChange();
    interrupts_.SetEnabled(wasEnabled);
}

void Machine::Wait(std::chrono::microseconds duration) {
    const bool wasEnabled = interrupts_.Enabled();
    interrupts_.SetEnabled(true);
    PresentIfChanged();
    const host::TimeOfDay deadline = Later(host_.Now(), duration);
    sleptUntilTick_ = AbsoluteTick(deadline);
    while (Earlier(host_.Now(), deadline)) {
        arrivals_.clear();
        host_.WaitForInput(deadline, arrivals_);
        ++waits_;
        lastHostPollTick_ = AbsoluteTick(host_.Now());
        Receive(arrivals_);
        DeliverEvents();
        PresentIfChanged();
    }
    interrupts_.SetEnabled(wasEnabled);
}

bool Machine::SetEventWait(std::chrono::microseconds duration, FarAddress flag) {
    if (eventWaitRunning_) return false;
    eventWaitRunning_ = true;
    eventWaitEnd_ = Later(host_.Now(), duration);
    memory_.SetBdaWord(kBdaUserWaitFlag, flag.offset);
    memory_.SetBdaWord(kBdaUserWaitFlag + 2, flag.segment);
    memory_.SetBdaDword(kBdaUserWaitCount, static_cast<uint32_t>(duration.count()));
    memory_.SetBda(kBdaWaitActive, kWaitRunning);
    return true;
}

void Machine::CancelEventWait() {
    eventWaitRunning_ = false;
    memory_.SetBda(kBdaWaitActive, 0);
}

void Machine::PostEventWait(const host::TimeOfDay& now) {
    if (!eventWaitRunning_ || Earlier(now, eventWaitEnd_)) return;
    eventWaitRunning_ = false;
    const FarAddress flag{memory_.BdaWord(kBdaUserWaitFlag + 2), memory_.BdaWord(kBdaUserWaitFlag)};
    const uint32_t linear = LinearAddress(flag);
    memory_.Write(linear, static_cast<uint8_t>(memory_.Read(linear) | kWaitOver));
    memory_.SetBdaDword(kBdaUserWaitCount, 0);
    memory_.SetBda(kBdaWaitActive, kWaitOver);
}

void Machine::Present() {
    const host::Frame frame = video_.BuildFrame();
    const std::size_t bytes = std::size_t{frame.rows} * kBytesPerRow;
    std::memcpy(presentedCells_.data(), frame.cells, bytes);
    presentedFrame_ = frame;
    presented_ = true;
    host_.Present(frame);
    ++presents_;
}

bool Machine::PresentIfChanged() {
    const host::Frame frame = video_.BuildFrame();
    const host::Frame& last = presentedFrame_;
    const bool same = presented_ && frame.rows == last.rows && frame.monochrome == last.monochrome &&
                      frame.blink == last.blink && frame.cursorVisible == last.cursorVisible &&
                      frame.cursorRow == last.cursorRow && frame.cursorColumn == last.cursorColumn &&
                      frame.cursorUnderline == last.cursorUnderline &&
                      std::memcmp(frame.cells, presentedCells_.data(), std::size_t{frame.rows} * kBytesPerRow) == 0;
    if (same) return false;
    Present();
    return true;
}

}  // namespace pc

// Loading and running the program, and its end through DOS.
namespace pc {

void Machine::Run(ProgramEntry entry, const std::vector<std::string>& arguments) {
    DosCommandLine& commandLine = dos_->CommandLine();
    commandLine.Load(settings_.programPath, arguments);
    const int code = entry(commandLine.Count(), commandLine.Vector());
    DosExit(static_cast<uint8_t>(code));
}

}  // namespace pc
