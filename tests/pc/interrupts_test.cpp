// The vector table, the code registry, chaining and the interrupt flag.
#include <gtest/gtest.h>

#include "pc/bios/clock_services.h"
#include "pc/bios/keyboard_services.h"
#include "pc/cpu/interrupt_services.h"
#include "pc/cpu/memory_services.h"
#include "pc/machine.h"
#include "tests/pc/fake_host.h"

namespace {

using pc::FarAddress;

// Exercises the vector table in the machine's memory, the far addresses given to C++ functions,
// chaining from a hook to the handler it replaced, and the interrupt flag. Hooks are plain
// functions without state of their own, so they count calls and find the previous handler in one
// global log, cleared before each test. A test saves the old vector first and then installs its
// hook. Time passes only when the fake clock is moved; the ticks due arrive at DeliverEvents or,
// if the flag was clear, at EnableInterrupts.
struct HookLog {
    int timerCalls = 0;
    int keyboardCalls = 0;
    FarAddress previousTimer{};
    FarAddress previousKeyboard{};
};
HookLog hooks;

void TimerHookThatChains(pc::InterruptFrame& frame) {
    ++hooks.timerCalls;
    pc::CallHandler(hooks.previousTimer, frame);
}

void KeyboardHookThatChains(pc::InterruptFrame& frame) {
    ++hooks.keyboardCalls;
    pc::CallHandler(hooks.previousKeyboard, frame);
}

// The two handlers leave different values in AX, so the frame shows which one ran.
void HandlerA(pc::InterruptFrame& frame) { frame.ax = 0xAAAA; }
void HandlerB(pc::InterruptFrame& frame) { frame.ax = 0xBBBB; }

class InterruptsTest : public ::testing::Test {
protected:
    void SetUp() override { hooks = HookLog{}; }
    pctest::FakeHost host;
    // Declared after host, so that it is built after it and destroyed before it.
    pc::Machine machine{host, pc::MachineSettings{}};
};

TEST_F(InterruptsTest, VectorsLieInMemoryAsFarAddresses) {
    const FarAddress address{0x1234, 0x5678};
    pc::SetInterruptVector(0x60, address);
    // Vector n takes four bytes at 0:n*4, offset first and segment second: for 60h the words lie
    // at 180h and 182h.
    EXPECT_EQ(pc::PeekWord({0, 0x60 * 4}), 0x5678);
    EXPECT_EQ(pc::PeekWord({0, 0x60 * 4 + 2}), 0x1234);
    pc::PokeWord({0, 0x61 * 4}, 0x0042);
    pc::PokeWord({0, 0x61 * 4 + 2}, 0x9ABC);
    EXPECT_EQ(pc::GetInterruptVector(0x61), (FarAddress{0x9ABC, 0x0042}));
}

TEST_F(InterruptsTest, UnusedVectorsPointAtABiosIretAndBiosHandlersAtF000) {
    const FarAddress unused = pc::GetInterruptVector(0x66);
    EXPECT_EQ(unused.segment, 0xF000);
    EXPECT_EQ(pc::PeekByte(unused), pc::kIretOpcode);
    for (uint8_t interrupt : {pc::kTimerInterrupt, pc::kKeyboardInterrupt}) {
        const FarAddress bios = pc::GetInterruptVector(interrupt);
        EXPECT_EQ(bios.segment, 0xF000);
        // The first byte tells a real handler from an empty one, so a BIOS entry must not look
        // like an IRET.
        EXPECT_NE(pc::PeekByte(bios), pc::kIretOpcode);
    }
    // Without a mouse driver, interrupt 33h points at an IRET as well.
    EXPECT_EQ(pc::PeekByte(pc::GetInterruptVector(pc::kMouseInterrupt)), pc::kIretOpcode);
}

TEST_F(InterruptsTest, CodeAddressesAreStableDistinctAndNotIret) {
    const FarAddress a = pc::CodeAddress(&HandlerA);
    const FarAddress b = pc::CodeAddress(&HandlerB);
    EXPECT_NE(a, b);
    EXPECT_EQ(pc::CodeAddress(&HandlerA), a);
    EXPECT_NE(pc::PeekByte(a), pc::kIretOpcode);
    EXPECT_NE(pc::PeekByte(b), pc::kIretOpcode);
    pc::InterruptFrame frame;
    pc::CallHandler(b, frame);
    EXPECT_EQ(frame.ax, 0xBBBB);
}

TEST_F(InterruptsTest, CallingNothingOrAnIretChangesNothing) {
    // A null vector, an IRET and an address where no code is registered: each call must return
    // with the frame untouched.
    for (const FarAddress address : {FarAddress{0, 0}, pc::GetInterruptVector(0x66), FarAddress{0x3000, 0x10}}) {
        pc::InterruptFrame frame;
        frame.ax = 0x1111;
        pc::CallHandler(address, frame);
        EXPECT_EQ(frame.ax, 0x1111);
    }
}

TEST_F(InterruptsTest, ProgramHooksOnTimerAndKeyboardRunAndChainToTheBios) {
    // Save the vectors before replacing them; read afterwards, they would name the hooks
    // themselves, which would then call each other without end.
    hooks.previousTimer = pc::GetInterruptVector(pc::kTimerInterrupt);
    hooks.previousKeyboard = pc::GetInterruptVector(pc::kKeyboardInterrupt);
    pc::SetInterruptVector(pc::kTimerInterrupt, pc::CodeAddress(&TimerHookThatChains));
    pc::SetInterruptVector(pc::kKeyboardInterrupt, pc::CodeAddress(&KeyboardHookThatChains));

    const uint32_t before = pc::ClockReadTicks().ticks;
    host.AdvanceTicks(3);
    machine.DeliverEvents();
    // Three tick boundaries passed before one delivery, and each still gives its own interrupt.
    EXPECT_EQ(hooks.timerCalls, 3);
    EXPECT_EQ(pc::ClockReadTicks().ticks, before + 3);  // the BIOS still counted

    machine.Keyboard().StrikeKey(host::PcKey::A, 0);
    EXPECT_EQ(hooks.keyboardCalls, 2);  // make and break
    // 1Eh is the scan code of A and 61h the character "a".
    EXPECT_EQ(pc::KeyboardRead(pc::kKeyboardReadEnhanced), 0x1E61);
}

TEST_F(InterruptsTest, HardwareInterruptsWaitWhileTheFlagIsClear) {
    hooks.previousTimer = pc::GetInterruptVector(pc::kTimerInterrupt);
    pc::SetInterruptVector(pc::kTimerInterrupt, pc::CodeAddress(&TimerHookThatChains));
    pc::DisableInterrupts();
    EXPECT_FALSE(pc::InterruptsEnabled());
    host.AdvanceTicks(2);
    machine.DeliverEvents();
    EXPECT_EQ(hooks.timerCalls, 0);
    pc::EnableInterrupts();
    EXPECT_TRUE(pc::InterruptsEnabled());
    // Both held ticks ran inside EnableInterrupts, without another DeliverEvents.
    EXPECT_EQ(hooks.timerCalls, 2);
}

TEST_F(InterruptsTest, HandlersRunWithTheFlagClearAndGiveItBack) {
    // Static because a lambda must capture nothing to become a plain function pointer. It starts
    // true, so a handler that never ran fails the test.
    static bool enabledInside = true;
    pc::SetInterruptVector(pc::kTimerInterrupt,
                           pc::CodeAddress(+[](pc::InterruptFrame&) { enabledInside = pc::InterruptsEnabled(); }));
    host.AdvanceTicks(1);
    machine.DeliverEvents();
    EXPECT_FALSE(enabledInside);
    EXPECT_TRUE(pc::InterruptsEnabled());
}

}  // namespace
