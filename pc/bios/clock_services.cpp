// Service 1Ah/00h as a program calls it, on the current machine.
#include "pc/bios/clock_services.h"

#include "pc/bios/clock.h"
#include "pc/machine.h"

namespace pc {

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
