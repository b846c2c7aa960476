#include "pc/cpu/interrupt_controller.h"

#include "pc/cpu/port_services.h"

namespace pc {

void InterruptController::Command(uint8_t value) {
    if (value != kEndOfInterrupt) return;  // other commands (initialisation, specific EOI) are not modelled
    ++endOfInterrupts_;
    // A non-specific EOI ends the highest-priority interrupt in service: IRQ 0 first.
    for (uint8_t irq = 0; irq < 8; ++irq) {
        if (inService_ & (1u << irq)) {
            inService_ = static_cast<uint8_t>(inService_ & ~(1u << irq));
            return;
        }
    }
}

}  // namespace pc
