// Service 15h/86h as a program calls it, on the current machine.
#include "pc/bios/wait_services.h"

#include <chrono>

#include "pc/machine.h"

namespace pc {

void BiosWait(uint32_t microseconds) { Machine::Current().Wait(std::chrono::microseconds(microseconds)); }

}  // namespace pc
