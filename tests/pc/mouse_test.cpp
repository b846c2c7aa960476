// The mouse driver: its vector, services 00h, 0Bh, 14h and 20h, and the
// calls of the program's user routine for host mouse reports.
#include <gtest/gtest.h>

#include <vector>

#include "pc/bios/keyboard_services.h"
#include "pc/cpu/interrupt_services.h"
#include "pc/cpu/memory_services.h"
#include "pc/devices/mouse_services.h"
#include "pc/machine.h"
#include "tests/common/input_events.h"
#include "tests/pc/fake_host.h"

namespace {

// Records what the mouse driver passes to a program's user routine, so that tests can inspect it
// after the call. A host report goes into the driver, which updates position and motion counters,
// compares the events with the installed mask and calls the routine through its code address. The
// routine appends a copy of the registers and the interrupt state to a list shared by the whole
// file. The fixture empties that list and resets the driver before each of its tests.
struct Call {
    pc::InterruptFrame frame;
    bool interruptsEnabled = true;
};
// The driver knows the routine only by its address and passes it no test object, so the records
// have to live at file level.
std::vector<Call> calls;

// The interrupt flag is sampled here because the driver turns interrupts back on before the test
// regains control.
void UserRoutine(pc::InterruptFrame& frame) { calls.push_back(Call{frame, pc::InterruptsEnabled()}); }

// Columns and rows are movement in text cells, not a position: negative values go left and up.
host::InputEvent Report(int16_t columns, int16_t rows, uint8_t released = 0, uint8_t held = 0) {
    return mvtest::input::Mouse(columns, rows, released, held);
}

pc::MachineSettings WithMouse(bool mouse) {
    pc::MachineSettings settings;
    settings.mouse = mouse;
    return settings;
}

class MouseDriver : public ::testing::Test {
protected:
    // The machine member already exists when this runs, so the reset reaches its driver; FFFFh is
    // the answer of a driver that is present.
    void SetUp() override {
        calls.clear();
        EXPECT_EQ(pc::MouseReset().status, 0xFFFF);
    }
    void Install(uint16_t mask) { pc::MouseExchangeUserRoutine(mask, pc::CodeAddress(&UserRoutine)); }
    // The host is declared before the machine because the machine is constructed from it and must
    // be destroyed first.
    pctest::FakeHost host;
    pc::Machine machine{host, WithMouse(true)};
};

TEST(MouseAbsent, TheVectorPointsAtAnIretAndTheServicesGiveBackWhatWentIn) {
    pctest::FakeHost host;
    pc::Machine machine(host, WithMouse(false));
    EXPECT_EQ(pc::PeekByte(pc::GetInterruptVector(pc::kMouseInterrupt)), pc::kIretOpcode);
    EXPECT_EQ(pc::MouseReset().status, 0x0000);
    const pc::FarAddress routine{0x1234, 0x5678};
    // The IRET behind the vector changes no register, so the mask and address passed in come back
    // as if they were the previous ones.
    const pc::MouseUserRoutine back = pc::MouseExchangeUserRoutine(0x15, routine);
    EXPECT_EQ(back.mask, 0x15);
    EXPECT_EQ(back.routine, routine);
    // For the same reason the answer is the function number 20h itself.
    EXPECT_EQ(pc::MouseEnable(), 0x0020);
}

TEST_F(MouseDriver, IsFoundBehindItsVectorAndAnswersThroughIt) {
    const pc::FarAddress entry = pc::GetInterruptVector(pc::kMouseInterrupt);
    EXPECT_NE(entry, (pc::FarAddress{0, 0}));
    EXPECT_NE(pc::PeekByte(entry), pc::kIretOpcode);
    pc::InterruptFrame frame;  // AX = 0: reset
    pc::CallHandler(entry, frame);
    EXPECT_EQ(frame.ax, 0xFFFF);
    EXPECT_EQ(frame.bx, 2);
    EXPECT_EQ(pc::MouseEnable(), 0xFFFF);
}

TEST_F(MouseDriver, ExchangeGivesBackThePreviousRoutineAndResetClearsIt) {
    const pc::FarAddress routine = pc::CodeAddress(&UserRoutine);
    EXPECT_EQ(pc::MouseExchangeUserRoutine(0x15, routine).mask, 0);
    const pc::MouseUserRoutine previous = pc::MouseExchangeUserRoutine(0x04, routine);
    EXPECT_EQ(previous.mask, 0x15);
    EXPECT_EQ(previous.routine, routine);
    pc::MouseReset();
    const pc::MouseUserRoutine afterReset = pc::MouseExchangeUserRoutine(0, {});
    EXPECT_EQ(afterReset.mask, 0);
    EXPECT_EQ(afterReset.routine, (pc::FarAddress{0, 0}));
}

TEST_F(MouseDriver, MotionCountsMickeysSinceTheLastRead) {
    // The two reports add up, 3 + 1 = 4 columns and -2 + 0 = -2 rows, and reading the sum sets
    // both counters back to zero.
    machine.MouseState().OnReport(Report(3, -2));
    machine.MouseState().OnReport(Report(1, 0));
    const pc::MouseMotion motion = pc::MouseReadMotion();
    EXPECT_EQ(motion.horizontal, 4 * pc::kMickeysPerColumn);
    EXPECT_EQ(motion.vertical, -2 * pc::kMickeysPerRow);
    const pc::MouseMotion again = pc::MouseReadMotion();
    EXPECT_EQ(again.horizontal, 0);
    EXPECT_EQ(again.vertical, 0);
}

TEST_F(MouseDriver, TheRoutineGetsTheEventsOfItsMaskWithInterruptsOff) {
    // Mask 15h is bits 0, 2 and 4: movement, left release and right release, but neither press.
    Install(0x15);
    const int16_t x = machine.MouseState().X();
    const int16_t y = machine.MouseState().Y();
    machine.MouseState().OnReport(Report(2, 1, 0, host::MouseLeft));  // moved with the left button down
    ASSERT_EQ(calls.size(), 1u);
    const pc::InterruptFrame& moved = calls[0].frame;
    EXPECT_EQ(moved.ax, pc::kMouseMoved);  // the press is not in the mask
    EXPECT_EQ(moved.bx, host::MouseLeft);
    // Positions are in pixels of 8 by 8 cells, so two columns add 16 and one row adds 8.
    EXPECT_EQ(moved.cx, x + 16);
    EXPECT_EQ(moved.dx, y + 8);
    EXPECT_EQ(moved.si, 2 * pc::kMickeysPerColumn);
    EXPECT_EQ(moved.di, pc::kMickeysPerRow);
    EXPECT_FALSE(calls[0].interruptsEnabled);
    EXPECT_TRUE(pc::InterruptsEnabled());

    machine.MouseState().OnReport(Report(0, 0, host::MouseLeft, 0));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].frame.ax, pc::kMouseLeftReleased);
    EXPECT_EQ(calls[1].frame.bx, 0);
}

TEST_F(MouseDriver, BothButtonsReleasedTogetherAreOneCall) {
    Install(0x15);
    // Both releases belong to one report, so their bits are combined in a single call.
    machine.MouseState().OnReport(Report(0, 0, host::MouseLeft | host::MouseRight, 0));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].frame.ax, pc::kMouseLeftReleased | pc::kMouseRightReleased);
    // With the presses in the mask, a click seen only as its release brings its press too.
    calls.clear();
    // 1Fh is 15h with the two press bits, 02h and 08h, added.
    Install(0x1F);
    machine.MouseState().OnReport(Report(0, 0, host::MouseRight, 0));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].frame.ax, pc::kMouseRightPressed | pc::kMouseRightReleased);
}

TEST_F(MouseDriver, EventsOutsideTheMaskCallNothing) {
    // Neither the movement nor the right button's release below matches this single bit.
    Install(pc::kMouseLeftReleased);
    machine.MouseState().OnReport(Report(5, 5));
    machine.MouseState().OnReport(Report(0, 0, host::MouseRight, 0));
    EXPECT_TRUE(calls.empty());
}

TEST_F(MouseDriver, ThePointerStaysOnTheScreen) {
    machine.MouseState().OnReport(Report(-200, -200));
    EXPECT_EQ(machine.MouseState().X(), 0);
    EXPECT_EQ(machine.MouseState().Y(), 0);
    machine.MouseState().OnReport(Report(500, 500));
    // The limit is the left and top edge of the last cell, 632 and 192, not the last pixel.
    EXPECT_EQ(machine.MouseState().X(), 79 * 8);
    EXPECT_EQ(machine.MouseState().Y(), 24 * 8);
    machine.MouseState().OnReport(Report(32767, 32767));  // counters saturate rather than wrap
    EXPECT_GT(pc::MouseReadMotion().horizontal, 0);
}

TEST_F(MouseDriver, HostReportsReachTheDriverAtADeliveryPoint) {
    Install(0x15);
    // The report is queued ahead of the key, so it has been handled by the time the blocking read
    // returns Esc.
    host.Queue(Report(0, 0, host::MouseLeft, 0));
    host.QueueKey(host::PcKey::Esc);
    EXPECT_EQ(pc::KeyboardRead(pc::kKeyboardReadEnhanced), 0x011B);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].frame.ax, pc::kMouseLeftReleased);
}

}  // namespace
