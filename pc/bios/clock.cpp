/*
 * Keeps the tick count and midnight flag in BIOS data memory, where ticks, jumps and reads all
 * meet; the object remembers just the last read.
 */
#include "pc/bios/clock.h"

#include "pc/bios/clock_services.h"
#include "pc/cpu/memory.h"
#include "pc/cpu/port_services.h"
#include "pc/machine.h"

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
    InterruptFrame userFrame;
    // The vector is fetched on each tick, so a changed 1Ch handler takes effect; it runs before
    // the end of interrupt.
    machine_.Interrupts().Call(machine_.Interrupts().Vector(kUserTimerInterrupt), userFrame);
    machine_.PortOut(kPicCommandPort, kEndOfInterrupt);
}

void TimeOfDayClock::Advance(uint32_t ticks) {
    MemoryMap& memory = machine_.Memory();
    // A 64-bit sum cannot wrap: 1800AFh plus 2 gives 1800B1h, stored as 1 with the flag set.
    const uint64_t count = uint64_t{memory.BdaDword(kBdaTimerTicks)} + ticks;
    if (count >= kTicksPerDay) memory.SetBda(kBdaMidnightFlag, 1);
    memory.SetBdaDword(kBdaTimerTicks, static_cast<uint32_t>(count % kTicksPerDay));
}

void TimeOfDayClock::Set(uint32_t ticks, bool midnightPassed) {
    MemoryMap& memory = machine_.Memory();
    memory.SetBdaDword(kBdaTimerTicks, ticks < kTicksPerDay ? ticks : kTicksPerDay - 1);
    // False leaves a flag that is already set standing.
    if (midnightPassed) memory.SetBda(kBdaMidnightFlag, 1);
}

TickCount TimeOfDayClock::Read() {
    MemoryMap& memory = machine_.Memory();
    TickCount count;
    count.ticks = memory.BdaDword(kBdaTimerTicks);
    count.midnightPassed = memory.Bda(kBdaMidnightFlag) != 0;
    memory.SetBda(kBdaMidnightFlag, 0);
    // Without haveRead_, a first read of 0 would match the initial lastReadTicks_.
    lastReadUnchanged_ = haveRead_ && count.ticks == lastReadTicks_;
    lastReadTicks_ = count.ticks;
    haveRead_ = true;
    return count;
}

}  // namespace pc
