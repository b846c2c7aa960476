/*
 * Turns host reports in character cells into mickey counts, a pixel position and button events.
 * StartUp hooks the driver interrupt and resets the state. After that, OnReport updates counters,
 * position and buttons before it calls the program's routine, so a service called from the routine
 * already sees the new values.
 */
#include "pc/devices/mouse.h"

#include <algorithm>

#include "pc/machine.h"

namespace pc {

namespace {

constexpr int32_t kCounterMin = -32768;
constexpr int32_t kCounterMax = 32767;

int16_t Saturated(int32_t value) { return static_cast<int16_t>(std::clamp(value, kCounterMin, kCounterMax)); }

// Motion in cells, far beyond any screen, is kept from overflowing.
int32_t Cells(int16_t cells) { return std::clamp<int32_t>(cells, -1000, 1000); }

}  // namespace

// Reset centres the pointer by the rows the video adapter reports at that moment, so the adapter
// must be started first.
void Mouse::StartUp(bool present) {
    present_ = present;
    if (!present) return;
    machine_.Interrupts().Place(kMouseDriverEntry, MouseDriverInterrupt, kJumpShortOpcode);
    machine_.Interrupts().SetVector(kMouseInterrupt, kMouseDriverEntry);
    Reset();
}

// Halving whole rows before scaling keeps the pointer on a cell boundary: 25 rows give 12 * 8 =
// 96.
void Mouse::Centre() {
    const int16_t rows = static_cast<int16_t>(machine_.Video().Rows());
    x_ = kVirtualScreenWidth / 2;
    y_ = static_cast<int16_t>(rows / 2 * kPixelsPerCell);
}

// The held buttons are kept, so one that stays down across a reset does not count as a new press.
MouseResetResult Mouse::Reset() {
    mask_ = 0;
    routine_ = FarAddress{};
    motionX_ = motionY_ = 0;
    rawX_ = rawY_ = 0;
    Centre();
    return MouseResetResult{kMouseInstalled, kMouseButtons};
}

MouseMotion Mouse::ReadMotion() {
    const MouseMotion motion{motionX_, motionY_};
    motionX_ = motionY_ = 0;
    return motion;
}

MouseUserRoutine Mouse::ExchangeUserRoutine(uint16_t mask, FarAddress routine) {
    const MouseUserRoutine previous{mask_, routine_};
    mask_ = mask;
    routine_ = routine;
    return previous;
}

uint16_t Mouse::Enable() {
    enabled_ = true;
    return kMouseInstalled;
}

void Mouse::OnReport(const host::InputEvent& report) {
    if (!present_) return;
    const int32_t cellsX = Cells(report.motionColumns);
    const int32_t cellsY = Cells(report.motionRows);
    const int32_t mickeysX = cellsX * kMickeysPerColumn;
    const int32_t mickeysY = cellsY * kMickeysPerRow;
    // These counters stop at the 16-bit limits while the raw ones wrap: 32760 + 16 gives 32767,
    // but 65530 + 8 gives 2.
    motionX_ = Saturated(motionX_ + mickeysX);
    motionY_ = Saturated(motionY_ + mickeysY);
    rawX_ = static_cast<uint16_t>(rawX_ + mickeysX);
    rawY_ = static_cast<uint16_t>(rawY_ + mickeysY);

    const int32_t lastColumn = kVirtualScreenWidth / kPixelsPerCell - 1;
    const int32_t lastRow = static_cast<int32_t>(machine_.Video().Rows()) - 1;
    x_ = static_cast<int16_t>(std::clamp<int32_t>(x_ / kPixelsPerCell + cellsX, 0, lastColumn) * kPixelsPerCell);
    y_ = static_cast<int16_t>(std::clamp<int32_t>(y_ / kPixelsPerCell + cellsY, 0, lastRow) * kPixelsPerCell);

    const uint8_t held = report.buttonsHeld & (host::MouseLeft | host::MouseRight);
    const uint8_t released = report.buttonsReleased & (host::MouseLeft | host::MouseRight);
    // A button released or held now that was not held before went down
    // since the last report.
    const uint8_t pressed = static_cast<uint8_t>((held | released) & ~buttons_);
    // Stored before the early return below, so the next report finds its presses even when no
    // routine was called.
    buttons_ = held;

    uint16_t conditions = 0;
    // Tests the motion, not the position, so pushing against a screen edge still counts as
    // movement.
    if (mickeysX != 0 || mickeysY != 0) conditions |= kMouseMoved;
    if (pressed & host::MouseLeft) conditions |= kMouseLeftPressed;
    if (released & host::MouseLeft) conditions |= kMouseLeftReleased;
    if (pressed & host::MouseRight) conditions |= kMouseRightPressed;
    if (released & host::MouseRight) conditions |= kMouseRightReleased;

    const uint16_t events = conditions & mask_;
    if (!enabled_ || events == 0) return;
    InterruptFrame frame;
    frame.ax = events;
    frame.bx = held;
    frame.cx = static_cast<uint16_t>(x_);
    frame.dx = static_cast<uint16_t>(y_);
    frame.si = rawX_;
    frame.di = rawY_;
    // The driver calls the routine from its interrupt handler, interrupts off.
    InterruptTable& interrupts = machine_.Interrupts();
    // Restored afterwards rather than switched on, since a report may arrive with interrupts
    // already off.
    const bool wasEnabled = interrupts.Enabled();
    interrupts.SetEnabled(false);
    interrupts.Call(routine_, frame);
    interrupts.SetEnabled(wasEnabled);
}

}  // namespace pc
