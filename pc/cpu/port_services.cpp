// The I/O ports the program touches, each to its device: the interrupt
// controller (20h), the timer's channel 2 (42h, 43h), the keyboard data port
// (60h), the system control port (61h), the CRT controller (3B4h/3B5h or
// 3D4h/3D5h) and the colour status register (3DAh). Other ports read FFh,
// as an empty bus does, and ignore writes.
#include "pc/cpu/port_services.h"

#include "pc/cpu/memory.h"
#include "pc/machine.h"

namespace pc {

uint8_t Machine::PortIn(uint16_t port) {
    switch (port) {
        case kTimerChannel2Port:
            return speaker_.ReadChannel2();
        case kKeyboardDataPort:
            return keyboardController_.Data();
        case kSystemControlPort:
            return speaker_.ReadSystemControl();
        default:
            break;
    }
    if (video_.Crtc().Handles(port)) return video_.Crtc().In(port);
    return kOpenBus;
}

void Machine::PortOut(uint16_t port, uint8_t value) {
    switch (port) {
        case kPicCommandPort:
            pic_.Command(value);
            return;
        case kTimerChannel2Port:
            speaker_.WriteChannel2(value);
            return;
        case kTimerCommandPort:
            speaker_.WriteControl(value);
            return;
        case kSystemControlPort:
            speaker_.WriteSystemControl(value);
            return;
        default:
            break;
    }
    if (video_.Crtc().Handles(port)) video_.Crtc().Out(port, value);
}

uint8_t InPort(uint16_t port) { return Machine::Current().PortIn(port); }

void OutPort(uint16_t port, uint8_t value) { Machine::Current().PortOut(port, value); }

void OutPortWord(uint16_t port, uint16_t value) {
    Machine& machine = Machine::Current();
    machine.PortOut(port, static_cast<uint8_t>(value));
    machine.PortOut(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

}  // namespace pc
