// The vector and interrupt-flag services a program calls act on the current machine.
#include "pc/cpu/interrupt_services.h"
#include "pc/cpu/interrupt_table.h"
#include "pc/machine.h"

namespace pc {

FarAddress GetInterruptVector(uint8_t interrupt) { return Machine::Current().Interrupts().Vector(interrupt); }

void SetInterruptVector(uint8_t interrupt, FarAddress handler) {
    Machine::Current().Interrupts().SetVector(interrupt, handler);
}

FarAddress CodeAddress(InterruptHandler handler) { return Machine::Current().Interrupts().Register(handler); }

void CallHandler(FarAddress address, InterruptFrame& frame) { Machine::Current().Interrupts().Call(address, frame); }

void DisableInterrupts() { Machine::Current().Interrupts().SetEnabled(false); }

void EnableInterrupts() {
    Machine& machine = Machine::Current();
    const bool wasEnabled = machine.Interrupts().Enabled();
    machine.Interrupts().SetEnabled(true);
    // What fell due while the flag was clear comes in now.
    if (!wasEnabled) machine.DeliverEvents();
}

bool InterruptsEnabled() { return Machine::Current().Interrupts().Enabled(); }

}  // namespace pc
