// Host time as timer ticks, the BIOS's count with its midnight flag, the
// tick interrupt chain and service 1Ah/00h.
#include <gtest/gtest.h>

#include <chrono>

#include "pc/bios/clock_services.h"
#include "pc/cpu/interrupt_services.h"
#include "pc/cpu/memory_services.h"
#include "pc/devices/clock_ticks.h"
#include "pc/machine.h"
#include "tests/pc/fake_host.h"

namespace {

using std::chrono::hours;
using std::chrono::nanoseconds;
using std::chrono::seconds;

TEST(TickMath, HostTimeCountsTicksFromMidnight) {
    struct Case {
        nanoseconds since;
        uint32_t ticks;
    };
    const Case cases[] = {
        {nanoseconds{0}, 0},
        {nanoseconds{54925493}, 0},  // the first tick comes 65536 / 1193180 s after midnight
        {nanoseconds{54925494}, 1},
        {seconds{1}, 18},
        {hours{1}, 65543},
        {hours{10}, 655433},
        {nanoseconds{86399999999999}, pc::kTicksPerDay - 1},  // the short last tick of the day
        {nanoseconds{-5}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::TickOfDay(c.since), c.ticks) << c.since.count();
}

TEST(TickMath, TheNextBoundaryIsTheFirstInstantOfTheNextTick) {
    for (const nanoseconds since : {nanoseconds{0}, nanoseconds{54925494}, nanoseconds{hours{13}} + nanoseconds{7},
                                    nanoseconds{86399969000000}}) {
        const host::TimeOfDay now{since, 42};
        const host::TimeOfDay next = pc::NextTickBoundary(now);
        EXPECT_EQ(pc::AbsoluteTick(next), pc::AbsoluteTick(now) + 1) << since.count();
        const host::TimeOfDay justBefore{next.sinceMidnight - nanoseconds{1}, next.day};
        if (next.sinceMidnight.count() > 0) {
            EXPECT_EQ(pc::AbsoluteTick(justBefore), pc::AbsoluteTick(now));
        }
    }
    // The last tick of the day ends at midnight, where the next day begins.
    const host::TimeOfDay last{nanoseconds{86399990000000}, 42};
    const host::TimeOfDay midnight = pc::NextTickBoundary(last);
    EXPECT_EQ(midnight.day, 43);
    EXPECT_EQ(midnight.sinceMidnight.count(), 0);
}

int userTicks = 0;
int timerHookCalls = 0;
void CountUserTick(pc::InterruptFrame&) { ++userTicks; }
void CountTimerHook(pc::InterruptFrame&) { ++timerHookCalls; }

class Clock : public ::testing::Test {
protected:
    void SetUp() override { userTicks = timerHookCalls = 0; }
    uint32_t BiosCount() { return pc::PeekWord({0x40, 0x6C}) | (uint32_t{pc::PeekWord({0x40, 0x6E})} << 16); }
    pctest::FakeHost host;
};

TEST_F(Clock, StartsAtTheHostTickAndCountsEachTickThroughTheChain) {
    pc::Machine machine(host, pc::MachineSettings{});
    EXPECT_EQ(BiosCount(), 655433u);  // 10:00
    pc::SetInterruptVector(pc::kUserTimerInterrupt, pc::CodeAddress(&CountUserTick));
    const uint32_t eoi = machine.Pic().EndOfInterruptCount();
    host.AdvanceTicks(5);
    const pc::TickCount count = pc::ClockReadTicks();
    EXPECT_EQ(count.ticks, 655438u);
    EXPECT_FALSE(count.midnightPassed);
    EXPECT_EQ(userTicks, 5);  // the BIOS handler calls interrupt 1Ch every tick
    EXPECT_EQ(machine.Pic().EndOfInterruptCount() - eoi, 5u);
}

TEST_F(Clock, MidnightStartsTheCountAgainAndTheFlagIsClearedByReading) {
    host.SetTime(100, nanoseconds{86399950000000});
    pc::Machine machine(host, pc::MachineSettings{});
    EXPECT_EQ(BiosCount(), pc::kTicksPerDay - 1);
    host.AdvanceTicks(2);
    const pc::TickCount first = pc::ClockReadTicks();
    EXPECT_EQ(first.ticks, 1u);
    EXPECT_TRUE(first.midnightPassed);
    EXPECT_FALSE(pc::ClockReadTicks().midnightPassed);
}

TEST_F(Clock, ALongAbsenceSetsTheCountInsteadOfRunningEveryTick) {
    pc::Machine machine(host, pc::MachineSettings{});
    pc::SetInterruptVector(pc::kTimerInterrupt, pc::CodeAddress(&CountTimerHook));
    host.Advance(hours{1});
    EXPECT_EQ(pc::ClockReadTicks().ticks, 720976u);
    EXPECT_EQ(timerHookCalls, 0);
    // Overnight: the flag tells the program a midnight went by.
    host.SetTime(101, hours{1});
    const pc::TickCount next = pc::ClockReadTicks();
    EXPECT_EQ(next.ticks, 65543u);
    EXPECT_TRUE(next.midnightPassed);
    // A short delay still runs every interrupt.
    host.AdvanceTicks(3);
    pc::ClockReadTicks();
    EXPECT_EQ(timerHookCalls, 3);
}

TEST_F(Clock, AHookThatDoesNotChainStopsTheBiosCount) {
    pc::Machine machine(host, pc::MachineSettings{});
    pc::SetInterruptVector(pc::kTimerInterrupt, pc::CodeAddress(&CountTimerHook));
    host.AdvanceTicks(4);
    EXPECT_EQ(pc::ClockReadTicks().ticks, 655433u);
    EXPECT_EQ(timerHookCalls, 4);
}

TEST_F(Clock, ReadingAnUnchangedCountIsAnIdlePoll) {
    pc::Machine machine(host, pc::MachineSettings{});
    const uint32_t start = pc::ClockReadTicks().ticks;
    // A program waiting for the next tick: the machine waits in the host
    // rather than spin, and the tick comes.
    uint32_t reads = 0;
    while (pc::ClockReadTicks().ticks == start) ASSERT_LT(++reads, 1000u);
    EXPECT_EQ(reads, static_cast<uint32_t>(pc::kIdlePollsBeforeWait));
    EXPECT_EQ(machine.Waits(), 1u);
}

}  // namespace
