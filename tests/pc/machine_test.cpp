// The delivery model and the idle model: host input reaches the devices at
// delivery points, idle polls end in one present and one wait (until the
// next tick, a second, or input for a program waiting for a key), the
// event wait, a burst worked through without a wait, a blocking read
// presents and waits, the program's run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/bios/clock_services.h"
#include "pc/bios/keyboard_services.h"
#include "pc/bios/wait_services.h"
#include "pc/cpu/interrupt_services.h"
#include "pc/cpu/memory_services.h"
#include "pc/devices/clock_ticks.h"
#include "pc/machine.h"
#include "tests/common/input_events.h"
#include "tests/pc/fake_host.h"

namespace {

using host::PcKey;

class Delivery : public ::testing::Test {
protected:
    pctest::FakeHost host;
    pc::Machine machine{host, pc::MachineSettings{}};
};

// The deadline `ticks` tick boundaries after `from`.
host::TimeOfDay BoundaryAfter(host::TimeOfDay from, int ticks) {
    for (int tick = 0; tick < ticks; ++tick) from = pc::NextTickBoundary(from);
    return from;
}

TEST_F(Delivery, KeyboardIdlePollsEndInOnePresentAndOneWaitOfASecond) {
    const host::TimeOfDay before = host.Now();
    for (int i = 1; i < pc::kIdlePollsBeforeWait; ++i) EXPECT_FALSE(pc::KeyboardPeek(pc::kKeyboardPeekEnhanced));
    EXPECT_TRUE(host.frames.empty());
    EXPECT_TRUE(host.deadlines.empty());
    EXPECT_FALSE(pc::KeyboardPeek(pc::kKeyboardPeekEnhanced));
    ASSERT_EQ(host.frames.size(), 1u);
    ASSERT_EQ(host.deadlines.size(), 1u);
    EXPECT_EQ(pctest::FakeHost::Absolute(host.deadlines[0]),
              pctest::FakeHost::Absolute(BoundaryAfter(before, pc::kIdleTicksPerWait)));
    // The ticks the wait ran into have been counted.
    EXPECT_EQ(pc::ClockReadTicks().ticks, pc::TickOfDay(before.sinceMidnight) + pc::kIdleTicksPerWait);
}

TEST_F(Delivery, TheTicksSleptThroughStandForThePollsTheyWouldHaveTaken) {
    // A loop that counts its keyboard polls (a screen saver's box, say)
    // takes the time it took on a PC of the time: after a sleep of a
    // second, the polls of its eighteen ticks pass without waiting.
    for (int i = 0; i < pc::kIdlePollsBeforeWait; ++i) pc::KeyboardPeek(pc::kKeyboardPeekEnhanced);
    ASSERT_EQ(host.deadlines.size(), 1u);
    const int credited = pc::kIdleTicksPerWait * pc::kIdlePollsPerSleptTick - pc::kIdlePollsBeforeWait;
    for (int i = 0; i < credited + pc::kIdlePollsBeforeWait - 1; ++i) pc::KeyboardPeek(pc::kKeyboardPeekEnhanced);
    EXPECT_EQ(host.deadlines.size(), 1u);
    pc::KeyboardPeek(pc::kKeyboardPeekEnhanced);
    EXPECT_EQ(host.deadlines.size(), 2u);
}

TEST_F(Delivery, ALoopThatWatchesTheClockIsWokenAtEveryTick) {
    const host::TimeOfDay before = host.Now();
    for (int i = 0; i < pc::kIdlePollsBeforeWait + 1; ++i) pc::ClockReadTicks();
    ASSERT_EQ(host.deadlines.size(), 1u);
    EXPECT_EQ(pctest::FakeHost::Absolute(host.deadlines[0]), pctest::FakeHost::Absolute(pc::NextTickBoundary(before)));
    EXPECT_EQ(pc::ClockReadTicks().ticks, pc::TickOfDay(before.sinceMidnight) + 1);
}

TEST_F(Delivery, TheBiosWaitSleepsItsWholeTimeAndTakesTheInputThatComes) {
    // Half a second: one sleep to its end, the ticks it spans counted, the
    // screen presented before it.
    constexpr uint32_t kHalfSecondUs = 500'000;
    const host::TimeOfDay before = host.Now();
    pc::BiosWait(kHalfSecondUs);
    ASSERT_EQ(host.deadlines.size(), 1u);
    EXPECT_EQ(host.deadlines[0].sinceMidnight - before.sinceMidnight, std::chrono::microseconds(kHalfSecondUs));
    EXPECT_EQ(host.frames.size(), 1u);
    EXPECT_EQ(pc::ClockReadTicks().ticks,
              pc::TickOfDay(before.sinceMidnight + std::chrono::microseconds(kHalfSecondUs)));

    // A key in the middle wakes the machine, reaches the keyboard buffer,
    // and the wait goes on to its end.
    host.QueueKey(PcKey::A);
    const host::TimeOfDay second = host.Now();
    pc::BiosWait(kHalfSecondUs);
    ASSERT_EQ(host.deadlines.size(), 3u);
    EXPECT_EQ(host.deadlines[1].sinceMidnight, host.deadlines[2].sinceMidnight);
    EXPECT_EQ(host.Now().sinceMidnight - second.sinceMidnight, std::chrono::microseconds(kHalfSecondUs));
    EXPECT_EQ(pc::KeyboardPeek(pc::kKeyboardPeekEnhanced), std::optional<uint16_t>(0x1E61));

    // Through midnight: the deadline falls early on the next day.
    host.SetTime(3, std::chrono::hours(24) - std::chrono::milliseconds(100));
    pc::BiosWait(kHalfSecondUs);
    EXPECT_EQ(host.Now().day, 4);
    EXPECT_EQ(host.Now().sinceMidnight, std::chrono::milliseconds(400));
}

void ProgramTimerHook(pc::InterruptFrame&) {}

TEST_F(Delivery, AProgramHookOnTheTimerGetsEveryTickForASecondAfterAButtonIsReleasedThenSleeps) {
    pc::SetInterruptVector(pc::kUserTimerInterrupt, pc::CodeAddress(ProgramTimerHook));
    auto idleWait = [&] {
        const std::size_t waits = host.deadlines.size();
        for (int i = 0; i < pc::kIdlePollsPerSecondAsleep && host.deadlines.size() == waits; ++i) {
            pc::KeyboardPeek(pc::kKeyboardPeekEnhanced);
        }
        EXPECT_EQ(host.deadlines.size(), waits + 1);
    };
    // Still, or typed at, with no button since the start: a hooked timer
    // costs no wake-ups.
    host::TimeOfDay before = host.Now();
    idleWait();
    EXPECT_EQ(pctest::FakeHost::Absolute(host.deadlines.back()),
              pctest::FakeHost::Absolute(BoundaryAfter(before, pc::kIdleTicksPerWait)));
    host.QueueKey(PcKey::A);
    pc::KeyboardRead(pc::kKeyboardReadEnhanced);
    before = host.Now();
    idleWait();
    EXPECT_EQ(pctest::FakeHost::Absolute(host.deadlines.back()),
              pctest::FakeHost::Absolute(BoundaryAfter(before, pc::kIdleTicksPerWait)));

    host.Queue(mvtest::input::Mouse(0, 0, host::MouseLeft));
    const std::size_t waits = host.deadlines.size();
    while (host.deadlines.size() == waits) pc::KeyboardPeek(pc::kKeyboardPeekEnhanced);
    for (int tick = 0; tick < pc::kTimerHookAttentionTicks; ++tick) {
        SCOPED_TRACE(tick);
        before = host.Now();
        idleWait();
        EXPECT_EQ(pctest::FakeHost::Absolute(host.deadlines.back()),
                  pctest::FakeHost::Absolute(pc::NextTickBoundary(before)));
    }
    before = host.Now();
    idleWait();
    EXPECT_EQ(pctest::FakeHost::Absolute(host.deadlines.back()),
              pctest::FakeHost::Absolute(BoundaryAfter(before, pc::kIdleTicksPerWait)));
}

TEST_F(Delivery, SleepsOfATickGiveTheSamePaceAsSleepsOfASecond) {
    // A timer hook, just after a button's release, makes every sleep end at
    // the next tick; a second of counted keyboard polls still takes a second,
    // not eight.
    pc::SetInterruptVector(pc::kUserTimerInterrupt, pc::CodeAddress(ProgramTimerHook));
    host.Queue(mvtest::input::Mouse(0, 0, host::MouseLeft));
    host.QueueKey(PcKey::A);
    pc::KeyboardRead(pc::kKeyboardReadEnhanced);
    const std::size_t waitsBefore = host.deadlines.size();
    const uint32_t start = pc::ClockReadTicks().ticks;
    for (int i = 0; i < pc::kIdlePollsPerSecondAsleep; ++i) pc::KeyboardPeek(pc::kKeyboardPeekEnhanced);
    EXPECT_EQ(host.deadlines.size() - waitsBefore, static_cast<std::size_t>(pc::kIdleTicksPerWait));
    EXPECT_EQ(pc::ClockReadTicks().ticks - start, static_cast<uint32_t>(pc::kIdleTicksPerWait));
}

TEST_F(Delivery, FindingSomethingStartsTheIdleCountAgain) {
    for (int i = 1; i < pc::kIdlePollsBeforeWait; ++i) pc::KeyboardPeek(pc::kKeyboardPeekEnhanced);
    machine.Keyboard().StrikeKey(PcKey::A, 0);
    EXPECT_TRUE(pc::KeyboardPeek(pc::kKeyboardPeekEnhanced));
    EXPECT_EQ(machine.IdlePolls(), 0);
    pc::KeyboardRead(pc::kKeyboardReadEnhanced);
    for (int i = 1; i < pc::kIdlePollsBeforeWait; ++i) pc::KeyboardPeek(pc::kKeyboardPeekEnhanced);
    EXPECT_TRUE(host.deadlines.empty());
}

TEST_F(Delivery, AKeyArrivingDuringTheWaitIsDeliveredAtOnce) {
    host.QueueKey(PcKey::Enter);
    std::optional<uint16_t> key;
    int polls = 0;
    while (!(key = pc::KeyboardPeek(pc::kKeyboardPeekEnhanced))) ASSERT_LT(++polls, 1000);
    EXPECT_EQ(*key, 0x1C0D);
    EXPECT_EQ(host.deadlines.size(), 1u);
    // It came without the clock moving: the wait ended with the key.
    EXPECT_EQ(pc::ClockReadTicks().ticks, 655433u);
}

TEST_F(Delivery, ABlockingReadPresentsAndWaits) {
    host.QueueKey(PcKey::X, host::ModShift);
    EXPECT_EQ(pc::KeyboardRead(pc::kKeyboardReadEnhanced), 0x2D58);
    EXPECT_EQ(host.frames.size(), 1u);
    EXPECT_EQ(host.deadlines.size(), 1u);
}

TEST_F(Delivery, ABusyProgramGetsInputOnceATick) {
    host.inputOnPolls = true;
    host.QueueKey(PcKey::B);
    machine.DeliverEvents();
    EXPECT_EQ(host.polls, 0);  // within the same tick the host is not asked again
    host.AdvanceTicks(1);
    machine.DeliverEvents();
    EXPECT_EQ(host.polls, 1);
    EXPECT_EQ(pc::KeyboardPeek(pc::kKeyboardPeekEnhanced), std::optional<uint16_t>(0x3062));
}

TEST_F(Delivery, KeysTypedAheadWaitInTheKeyboardWhileTheBiosBufferIsFull) {
    const PcKey letters[] = {PcKey::Q, PcKey::W, PcKey::E, PcKey::R, PcKey::T, PcKey::Y, PcKey::U,
                             PcKey::I, PcKey::O, PcKey::P, PcKey::A, PcKey::S, PcKey::D, PcKey::F,
                             PcKey::G, PcKey::H, PcKey::J, PcKey::K, PcKey::L, PcKey::Z};
    for (const PcKey key : letters) host.QueueKey(key);
    const uint16_t first = pc::KeyboardRead(pc::kKeyboardReadEnhanced);
    EXPECT_EQ(first, 0x1071);
    EXPECT_EQ(machine.PendingHostEvents(), 5u);  // 15 went into the buffer; the rest wait
    std::vector<uint16_t> characters{static_cast<uint16_t>(first & 0xFF)};
    for (int i = 1; i < 20; ++i) characters.push_back(pc::KeyboardRead(pc::kKeyboardReadEnhanced) & 0xFF);
    EXPECT_EQ(std::string(characters.begin(), characters.end()), "qwertyuiopasdfghjklz");
    EXPECT_EQ(machine.KeyboardBiosState().DroppedKeystrokes(), 0u);
}

TEST_F(Delivery, ACharacterNotOnTheKeyboardArrivesAsAnAltKeypadEntry) {
    host.Queue(mvtest::input::Character(0x82));  // é
    EXPECT_EQ(pc::KeyboardRead(pc::kKeyboardRead), 0x0082);
}

TEST_F(Delivery, AResizeOrSuspendPresentsAgain) {
    host.Queue(mvtest::input::Resize());
    host.Queue(mvtest::input::Suspend());
    host.QueueKey(PcKey::Space);
    pc::KeyboardRead(pc::kKeyboardRead);
    EXPECT_EQ(host.frames.size(), 3u);  // the wait's, and one for each
}

// Keyboard polls until the machine waits once more; the deadline of that wait.
host::TimeOfDay NextWait(pctest::FakeHost& host) {
    const std::size_t waits = host.deadlines.size();
    for (int i = 0; i < 2 * pc::kIdlePollsPerSecondAsleep && host.deadlines.size() == waits; ++i) {
        pc::KeyboardPeek(pc::kKeyboardPeekEnhanced);
    }
    EXPECT_EQ(host.deadlines.size(), waits + 1);
    return host.deadlines.back();
}

int64_t TicksFrom(const host::TimeOfDay& from, const host::TimeOfDay& to) {
    return pc::AbsoluteTick(to) - pc::AbsoluteTick(from);
}

TEST_F(Delivery, AWaitForAKeySleepsUntilInputOnceASecondsSleepShowedNothingNew) {
    // A second first: a loop that counts its polls would show something
    // new after it. This one shows nothing: it waits for input, and the
    // machine sleeps until input comes (a day at most).
    host::TimeOfDay before = host.Now();
    EXPECT_EQ(TicksFrom(before, NextWait(host)), pc::kIdleTicksPerWait);
    before = host.Now();
    EXPECT_EQ(TicksFrom(before, NextWait(host)), pc::kLongestSleepTicks);
    // A key: a second again, then the long sleep.
    host.QueueKey(PcKey::A);
    pc::KeyboardRead(pc::kKeyboardReadEnhanced);
    before = host.Now();
    EXPECT_EQ(TicksFrom(before, NextWait(host)), pc::kIdleTicksPerWait);
    // What a loop that counts its polls does after its second: something
    // new on the screen; the machine keeps waking it a second at a time.
    for (int second = 0; second < 3; ++second) {
        pc::TextVideoMemory(pc::kColourTextSegment)[0] = static_cast<uint8_t>('0' + second);
        before = host.Now();
        EXPECT_EQ(TicksFrom(before, NextWait(host)), pc::kIdleTicksPerWait) << second;
    }
    before = host.Now();
    EXPECT_EQ(TicksFrom(before, NextWait(host)), pc::kLongestSleepTicks);
}

TEST_F(Delivery, AnEventWaitEndsTheSleepAtTheTickItEndsInAndMarksItsFlag) {
    constexpr pc::FarAddress kFlag{pc::kBiosDataSegment, pc::kBdaApplicationArea};
    constexpr pc::FarAddress kWaitByte{pc::kBiosDataSegment, pc::kBdaWaitActive};
    constexpr uint32_t kHundredTicksUs = pc::TicksAsMicroseconds(100);
    host.SetTime(100, std::chrono::hours(10) + std::chrono::milliseconds(20));  // within a tick
    const host::TimeOfDay set = host.Now();
    ASSERT_TRUE(pc::BiosSetEventWait(kHundredTicksUs, kFlag));
    EXPECT_FALSE(pc::BiosSetEventWait(kHundredTicksUs, kFlag)) << "one at a time";
    EXPECT_EQ(pc::PeekByte(kWaitByte), pc::kWaitRunning);
    const host::TimeOfDay end = pc::Later(set, std::chrono::microseconds(kHundredTicksUs));

    // A still second, then a sleep that ends where the tick of the wait's
    // end begins: the tick count changes there.
    NextWait(host);
    EXPECT_EQ(pctest::FakeHost::Absolute(NextWait(host)),
              pctest::FakeHost::Absolute(pc::TickBoundary(pc::AbsoluteTick(end))));
    EXPECT_EQ(pc::PeekByte(kFlag), 0) << "not over yet";
    // Within that tick, the end itself; then the flag is marked.
    EXPECT_EQ(pctest::FakeHost::Absolute(NextWait(host)), pctest::FakeHost::Absolute(end));
    EXPECT_EQ(pc::PeekByte(kFlag), pc::kWaitOver);
    EXPECT_EQ(pc::PeekByte(kWaitByte), pc::kWaitOver);
    // Woken by it, the program may have changed what it shows: a second
    // tells again, then the long sleep.
    host::TimeOfDay before = host.Now();
    EXPECT_EQ(TicksFrom(before, NextWait(host)), pc::kIdleTicksPerWait);
    before = host.Now();
    EXPECT_EQ(TicksFrom(before, NextWait(host)), pc::kLongestSleepTicks);

    // A cancelled wait neither shortens a sleep nor marks its flag.
    pc::PokeByte(kFlag, 0);
    ASSERT_TRUE(pc::BiosSetEventWait(kHundredTicksUs, kFlag));
    pc::BiosCancelEventWait();
    EXPECT_EQ(pc::PeekByte(kWaitByte), 0);
    before = host.Now();
    EXPECT_EQ(TicksFrom(before, NextWait(host)), pc::kLongestSleepTicks);
    EXPECT_EQ(pc::PeekByte(kFlag), 0);
}

void CountingTimerHook(pc::InterruptFrame&);
int hookTicks = 0;
void CountingTimerHook(pc::InterruptFrame&) { ++hookTicks; }

TEST_F(Delivery, ATimerHookGetsEveryTickOfALongSleepOnWaking) {
    hookTicks = 0;
    pc::SetInterruptVector(pc::kUserTimerInterrupt, pc::CodeAddress(CountingTimerHook));
    NextWait(host);  // the still second
    const int afterSecond = hookTicks;
    EXPECT_EQ(afterSecond, pc::kIdleTicksPerWait);
    const host::TimeOfDay before = host.Now();
    const uint32_t countBefore = pc::ClockReadTicks().ticks;
    NextWait(host);  // a day, ticked through in one batch on waking
    pc::ClockReadTicks();
    EXPECT_EQ(hookTicks - afterSecond, TicksFrom(before, host.Now()));
    EXPECT_EQ(hookTicks - afterSecond, pc::kLongestSleepTicks);
    EXPECT_EQ(pc::ClockReadTicks().ticks, countBefore) << "a whole day on, the same tick of the day";
}

TEST_F(Delivery, KeystrokesTakenAreWorkedThroughBeforeTheMachineWaits) {
    // Ten keystrokes taken at once, which the program keeps and works
    // through between polls that find nothing: no wait until it has had
    // its polls for each of them.
    for (int i = 0; i < 10; ++i) machine.Keyboard().StrikeKey(PcKey::A, 0);
    for (int i = 0; i < 10; ++i) pc::KeyboardRead(pc::kKeyboardReadEnhanced);
    for (int i = 1; i < 11 * pc::kIdlePollsBeforeWait; ++i) pc::KeyboardPeek(pc::kKeyboardPeekEnhanced);
    EXPECT_TRUE(host.deadlines.empty());
    pc::KeyboardPeek(pc::kKeyboardPeekEnhanced);
    EXPECT_EQ(host.deadlines.size(), 1u);
    // After the wait, the usual count again.
    for (int i = 0; i < pc::kIdlePollsPerSecondAsleep; ++i) pc::KeyboardPeek(pc::kKeyboardPeekEnhanced);
    EXPECT_EQ(host.deadlines.size(), 2u);
}

TEST_F(Delivery, ABurstFarBeyondTheKeyboardArrivesWholeInOrderWithoutASleep) {
    // Ten thousand keys in one read of the terminal, as a paste brings
    // them: each is read in turn, none lost, and the machine never sleeps
    // while any is left.
    constexpr int kBurst = 10000;
    const PcKey letters[] = {PcKey::A, PcKey::B, PcKey::C};
    for (int i = 0; i < kBurst; ++i) host.QueueKey(letters[i % 3]);
    std::string read;
    for (int i = 0; i < kBurst; ++i) read += static_cast<char>(pc::KeyboardRead(pc::kKeyboardReadEnhanced) & 0xFF);
    EXPECT_EQ(host.deadlines.size(), 1u) << "only the wait that brought the burst";
    EXPECT_EQ(machine.LostHostEvents(), 0u);
    std::string expected;
    for (int i = 0; i < kBurst; ++i) expected += static_cast<char>('a' + i % 3);
    EXPECT_EQ(read, expected);
    // A key typed after it comes next.
    host.inputOnPolls = true;
    host.QueueKey(PcKey::Z);
    EXPECT_EQ(pc::KeyboardRead(pc::kKeyboardReadEnhanced) & 0xFF, 'z');
}

int runArgc = 0;
std::vector<std::string> runArgv;
bool argvEndsWithNull = false;

int Program(int argc, char** argv) {
    runArgc = argc;
    runArgv.assign(argv, argv + argc);
    argvEndsWithNull = argv[argc] == nullptr;
    return 7;
}

TEST(Run, TheProgramGetsItsPathAndArgumentsAndEndsThroughDosExit) {
    pctest::FakeHost host;
    pc::MachineSettings settings;
    settings.programPath = "C:\\MV\\MVINST.EXE";
    pc::Machine machine(host, settings);
    try {
        // zoë in UTF-8, and bytes that are not UTF-8.
        machine.Run(&Program, {"C:\\MV\\MV.EXE", "/BW", "zo\xc3\xab", "BAD\xff"});
        FAIL() << "Run returned";
    } catch (const pctest::ExitCalled& exit) {
        EXPECT_EQ(exit.code, 7);
    }
    EXPECT_EQ(runArgc, 5);
    // Read in code page 437 (ë is 89h) where the argument has that form, else as it came.
    EXPECT_EQ(runArgv, (std::vector<std::string>{"C:\\MV\\MVINST.EXE", "C:\\MV\\MV.EXE", "/BW", "zo\x89", "BAD\xff"}));
    EXPECT_TRUE(argvEndsWithNull);
}

}  // namespace
