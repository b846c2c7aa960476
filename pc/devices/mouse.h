// The mouse and its driver (a Microsoft-compatible driver, interrupt 33h):
// the motion counters, the pointer position, the buttons, and the user
// routine the driver calls for the events in its mask.
//
// The host reports motion in character cells and button releases; the
// driver turns cells into mickeys at its default ratios and into pixels of
// the text-mode virtual screen (8 by 8 pixels a cell).
#pragma once

#include <cstdint>

#include "pc/cpu/interrupt_services.h"
#include "pc/devices/mouse_services.h"
#include "pc/host_interface.h"

namespace pc {

class Machine;

// Where this machine's mouse driver lies; its entry begins with a jump.
inline constexpr FarAddress kMouseDriverEntry{0x0C00, 0x0010};
inline constexpr uint8_t kJumpShortOpcode = 0xEB;
inline constexpr uint16_t kMouseInstalled = 0xFFFF;
inline constexpr uint16_t kMouseButtons = 2;
inline constexpr int16_t kPixelsPerCell = 8;
inline constexpr int16_t kVirtualScreenWidth = 640;

// The driver's interrupt 33h entry: AX selects the service.
void MouseDriverInterrupt(InterruptFrame& frame);

class Mouse {
public:
    explicit Mouse(Machine& machine) : machine_(machine) {}

    void StartUp(bool present);
    bool Present() const { return present_; }

    MouseResetResult Reset();
    MouseMotion ReadMotion();
    MouseUserRoutine ExchangeUserRoutine(uint16_t mask, FarAddress routine);
    uint16_t Enable();

    // A host report: counters, position, buttons; then the user routine.
    void OnReport(const host::InputEvent& report);

    int16_t X() const { return x_; }
    int16_t Y() const { return y_; }
    uint8_t ButtonsHeld() const { return buttons_; }

private:
    void Centre();

    Machine& machine_;
    bool present_ = false;
    bool enabled_ = true;
    uint16_t mask_ = 0;
    FarAddress routine_{};
    int16_t motionX_ = 0;  // mickeys since the last service 0Bh
    int16_t motionY_ = 0;
    uint16_t rawX_ = 0;  // mickeys since the reset, wrapping as the driver's counters do
    uint16_t rawY_ = 0;
    int16_t x_ = 0;  // pixels
    int16_t y_ = 0;
    uint8_t buttons_ = 0;  // host::MouseButton bits held
};

}  // namespace pc
