// Interrupt 15h services 83h and 86h as a program calls them, on the
// current machine.
#include "pc/bios/wait_services.h"

#include <chrono>

#include "pc/machine.h"

namespace pc {

void BiosWait(uint32_t microseconds) { Machine::Current().Wait(std::chrono::microseconds(microseconds)); }

bool BiosSetEventWait(uint32_t microseconds, FarAddress flag) {
    return Machine::Current().SetEventWait(std::chrono::microseconds(microseconds), flag);
}

void BiosCancelEventWait() { Machine::Current().CancelEventWait(); }

}  // namespace pc
