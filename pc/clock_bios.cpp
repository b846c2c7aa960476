/*
 * Keeps the time of day as a tick count in the BIOS data area. The timer interrupt advances it and
 * `Set` overwrites it. `ClockReadTicks` reads it through `Read`, which also clears the midnight
 * flag, and reports an idle poll to the machine when the count has not moved since the previous
 * read, activity otherwise.
 */
#include "pc/clock_bios.h"

#include "pc/clock_device.h"
#include "pc/machine.h"
#include "pc/memory_map.h"
#include "pc/ports.h"

namespace pc {

void BiosTimerInterrupt(InterruptFrame& /*frame*/) { Machine::Current().Clock().OnInterrupt(); }

void TimeOfDayClock::OnInterrupt() {
    MemoryMap& memory = machine_.Memory();
    uint32_t ticks = memory.BdaDword(kBdaTimerTicks) + 1;
    if (ticks >= kTicksPerDay) {
        ticks = 0;
        memory.SetBda(kBdaMidnightFlag, 1);
    }
    memory.SetBdaDword(kBdaTimerTicks, ticks);
    // The new count is stored before the user hook runs, so the hook sees the current tick; the
    // end-of-interrupt command goes out only after the hook returns.
    InterruptFrame userFrame;
    machine_.Interrupts().Call(machine_.Interrupts().Vector(kUserTimerInterrupt), userFrame);
    machine_.PortOut(kPicCommandPort, kEndOfInterrupt);
}

void TimeOfDayClock::Set(uint32_t ticks, bool midnightPassed) {
    MemoryMap& memory = machine_.Memory();
    // A count past the day's end is held at the last tick, so the next interrupt rolls it over to
    // 0.
    memory.SetBdaDword(kBdaTimerTicks, ticks < kTicksPerDay ? ticks : kTicksPerDay - 1);
    if (midnightPassed) memory.SetBda(kBdaMidnightFlag, 1);
}

TickCount TimeOfDayClock::Read() {
    MemoryMap& memory = machine_.Memory();
    TickCount count;
    count.ticks = memory.BdaDword(kBdaTimerTicks);
    count.midnightPassed = memory.Bda(kBdaMidnightFlag) != 0;
    memory.SetBda(kBdaMidnightFlag, 0);
    // This must be worked out before `lastRead_` is overwritten.
    lastReadUnchanged_ = haveRead_ && count.ticks == lastRead_;
    lastRead_ = count.ticks;
    haveRead_ = true;
    return count;
}

TickCount ClockReadTicks() {
    Machine& machine = Machine::Current();
    machine.DeliverEventsAsBios();
    const TickCount count = machine.Clock().Read();
    if (machine.Clock().LastReadUnchanged()) {
        machine.NoteIdlePoll(Machine::IdlePoll::Clock);
    } else {
        machine.NoteActivity();
    }
    return count;
}

}  // namespace pc
