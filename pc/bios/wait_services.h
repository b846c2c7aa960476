// The AT BIOS's two waits on interrupt 15h (IBM PC AT technical reference,
// BIOS listing: WAIT and EVENT_WAIT, both counting the real-time clock's
// periodic interrupt).
//   Service 86h: CX:DX microseconds pass before it returns, interrupts
//   serviced meanwhile. A program that must look at something again later
//   waits so instead of polling in a loop.
//   Service 83h: the wait runs while the program goes on; once CX:DX
//   microseconds have passed the BIOS sets bit 7 of the program's flag byte
//   at ES:BX (and of the data area's wait byte). One event wait at a time:
//   setting a second while one runs fails with the carry flag set. AL = 01h
//   cancels it. A machine whose program waits idle sleeps no longer than
//   the running event wait, so a program that will look at the clock at a
//   known moment sets one for that moment.
#pragma once

#include <cstdint>

#include "pc/cpu/interrupt_services.h"

namespace pc {

// Service 86h: waits `microseconds` (CX:DX) on the current machine.
void BiosWait(uint32_t microseconds);

// Service 83h, AL = 00h: starts an event wait of `microseconds` that sets
// bit 7 of the byte at `flag` when it is over. False (the carry flag) when
// one is running already.
[[nodiscard]] bool BiosSetEventWait(uint32_t microseconds, FarAddress flag);
// Service 83h, AL = 01h: the running event wait, if any, is cancelled.
void BiosCancelEventWait();

}  // namespace pc
