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
    arrivals_.reserve(kInboxCapacity);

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
    lastInputTick_ = lastHostTick_ - kTimerHookAttentionTicks;  // no input yet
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
    if (due < 0 || due > kLongestCatchUpTicks) {
        // Keep the BIOS count with the host clock rather than run every
        // interrupt of a long absence (or any of a clock set back).
        const bool newDay = hostTick / kTicksPerDay > lastHostTick_ / kTicksPerDay;
        lastHostTick_ = hostTick;
        clock_.Set(TickOfDay(now.sinceMidnight), newDay);
        return;
    }
    while (lastHostTick_ < hostTick) {
        ++lastHostTick_;
        RaiseHardwareInterrupt(kTimerIrq, kTimerInterrupt);
    }
}

void Machine::Receive(const std::vector<host::InputEvent>& events) {
    for (const host::InputEvent& event : events) {
        if (inboxCount_ == inbox_.size()) {
            ++lostHostEvents_;  // more than a keyboard ever holds; as a real one, it loses them
            continue;
        }
        inbox_[(inboxHead_ + inboxCount_) % inbox_.size()] = event;
        ++inboxCount_;
    }
}

void Machine::DeliverHostEvents() {
    while (inboxCount_ > 0) {
        const host::InputEvent& event = inbox_[inboxHead_];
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
                break;
            case host::InputEvent::Kind::Resize:
            case host::InputEvent::Kind::Suspend:
                // The host draws the whole frame again on its new screen.
                Present();
                break;
        }
        inboxHead_ = (inboxHead_ + 1) % inbox_.size();
        --inboxCount_;
        lastInputTick_ = lastHostTick_;
        NoteActivity();
    }
}

void Machine::DeliverEvents() {
    if (delivering_ || !interrupts_.Enabled()) return;
    delivering_ = true;
    const host::TimeOfDay now = host_.Now();
    RunDueTicks(now);
    // Look for input once a tick while the program is busy; a waiting
    // program gets it at once from the wait.
    const int64_t tick = AbsoluteTick(now);
    if (tick != lastHostPollTick_) {
        lastHostPollTick_ = tick;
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

void Machine::WaitUntilNextTick() {
    PresentIfChanged();
    const host::TimeOfDay now = host_.Now();
    const bool hookWantsTicks = TimerHooked() && AbsoluteTick(now) - lastInputTick_ < kTimerHookAttentionTicks;
    const bool everyTick = hookWantsTicks || (idleSawClock_ && !idleSawKeyboard_);
    idleSawClock_ = false;
    idleSawKeyboard_ = false;
    host::TimeOfDay deadline = NextTickBoundary(now);
    for (int tick = 1; !everyTick && tick < kIdleTicksPerWait; ++tick) deadline = NextTickBoundary(deadline);
    arrivals_.clear();
    host_.WaitForInput(deadline, arrivals_);
    ++waits_;
    const int64_t woke = AbsoluteTick(host_.Now());
    // The ticks slept through stand for the polls a program would have
    // made in them, less those it made before the sleep. A host may end a
    // sleep at any tick; the count stays the same.
    const int64_t slept = std::min<int64_t>(woke - AbsoluteTick(now), kIdleTicksPerWait);
    idleCredit_ = slept > 0 ? static_cast<int>(slept) * kIdlePollsPerSleptTick - kIdlePollsBeforeWait : 0;
    lastHostPollTick_ = woke;
    Receive(arrivals_);
    DeliverEvents();
}

void Machine::NoteIdlePoll(IdlePoll what) {
    if (what == IdlePoll::Keyboard) idleSawKeyboard_ = true;
    if (what == IdlePoll::Clock) idleSawClock_ = true;
    if (idleCredit_ > 0) {
        --idleCredit_;
        return;
    }
    if (++idlePolls_ < kIdlePollsBeforeWait) return;
    idlePolls_ = 0;
    WaitUntilNextTick();
}

void Machine::WaitForKeystroke() {
    idlePolls_ = 0;
    idleSawKeyboard_ = true;
    const bool wasEnabled = interrupts_.Enabled();
    interrupts_.SetEnabled(true);
    WaitUntilNextTick();
    interrupts_.SetEnabled(wasEnabled);
}

void Machine::Wait(std::chrono::microseconds duration) {
    const bool wasEnabled = interrupts_.Enabled();
    interrupts_.SetEnabled(true);
    PresentIfChanged();
    // One line of time for comparing: the deadline may pass midnight.
    const auto onLine = [](const host::TimeOfDay& t) { return std::chrono::hours(24) * t.day + t.sinceMidnight; };
    host::TimeOfDay deadline = host_.Now();
    deadline.sinceMidnight += duration;
    while (deadline.sinceMidnight >= std::chrono::hours(24)) {
        deadline.sinceMidnight -= std::chrono::hours(24);
        ++deadline.day;
    }
    while (onLine(host_.Now()) < onLine(deadline)) {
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

void Machine::Present() {
    const host::Frame frame = video_.BuildFrame();
    const std::size_t bytes = std::size_t{frame.rows} * kBytesPerRow;
    std::memcpy(presentedCells_.data(), frame.cells, bytes);
    presentedFrame_ = frame;
    presented_ = true;
    host_.Present(frame);
    ++presents_;
}

void Machine::PresentIfChanged() {
    const host::Frame frame = video_.BuildFrame();
    const host::Frame& last = presentedFrame_;
    const bool same = presented_ && frame.rows == last.rows && frame.monochrome == last.monochrome &&
                      frame.blink == last.blink && frame.cursorVisible == last.cursorVisible &&
                      frame.cursorRow == last.cursorRow && frame.cursorColumn == last.cursorColumn &&
                      frame.cursorUnderline == last.cursorUnderline &&
                      std::memcmp(frame.cells, presentedCells_.data(), std::size_t{frame.rows} * kBytesPerRow) == 0;
    if (!same) Present();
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
