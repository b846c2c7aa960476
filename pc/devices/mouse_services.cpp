// Interrupt 33h: the services of pc/devices/mouse_services.h. Without a mouse they
// change nothing and give back what went in.
#include "pc/devices/mouse_services.h"

#include "pc/devices/mouse.h"
#include "pc/machine.h"

namespace pc {

namespace {
constexpr uint16_t kServiceReset = 0x00;
constexpr uint16_t kServiceReadMotion = 0x0B;
constexpr uint16_t kServiceExchangeRoutine = 0x14;
constexpr uint16_t kServiceEnable = 0x20;
}  // namespace

MouseResetResult MouseReset() {
    Mouse& mouse = Machine::Current().MouseState();
    if (!mouse.Present()) return MouseResetResult{kServiceReset, 0};
    return mouse.Reset();
}

MouseMotion MouseReadMotion() {
    Mouse& mouse = Machine::Current().MouseState();
    if (!mouse.Present()) return MouseMotion{};
    return mouse.ReadMotion();
}

MouseUserRoutine MouseExchangeUserRoutine(uint16_t mask, FarAddress routine) {
    Mouse& mouse = Machine::Current().MouseState();
    if (!mouse.Present()) return MouseUserRoutine{mask, routine};
    return mouse.ExchangeUserRoutine(mask, routine);
}

uint16_t MouseEnable() {
    Mouse& mouse = Machine::Current().MouseState();
    if (!mouse.Present()) return kServiceEnable;
    return mouse.Enable();
}

// A program that calls the driver through its vector reaches the same services.
void MouseDriverInterrupt(InterruptFrame& frame) {
    switch (frame.ax) {
        case kServiceReset: {
            const MouseResetResult result = MouseReset();
            frame.ax = result.status;
            frame.bx = result.buttons;
            break;
        }
        case kServiceReadMotion: {
            const MouseMotion motion = MouseReadMotion();
            frame.cx = static_cast<uint16_t>(motion.horizontal);
            frame.dx = static_cast<uint16_t>(motion.vertical);
            break;
        }
        case kServiceExchangeRoutine: {
            const MouseUserRoutine previous = MouseExchangeUserRoutine(frame.cx, FarAddress{frame.es, frame.dx});
            frame.cx = previous.mask;
            frame.es = previous.routine.segment;
            frame.dx = previous.routine.offset;
            break;
        }
        case kServiceEnable:
            frame.ax = MouseEnable();
            break;
        default:
            break;  // services this driver model does not offer leave the registers alone
    }
}

}  // namespace pc
