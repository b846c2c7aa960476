// The speaker through timer channel 2 and port 61h, governed by the
// sound-effects choice; the tick delay; the chirp's calibration on its first
// use. The machine keeps the speaker's state for tests.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "pc/bios/clock.h"
#include "pc/bios/clock_services.h"
#include "pc/cpu/port_services.h"
#include "pc/devices/speaker.h"
#include "pc/machine.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_variables.h"
#include "screen/sound.h"
#include "tests/support/child_process.h"
#include "tests/support/scripted_host.h"

namespace {

// Runs `body` on a fresh machine in a child process whose clock can run:
// the script lets up to `ticks` clock ticks pass while the body waits.
void WithRunningClock(uint32_t ticks, const std::function<void()>& body) {
    // The child has its own copy of the globals, so choices and calibration set by one body do not
    // reach the next.
    const mvtest::ChildResult child = mvtest::RunChild([&](int) {
        mvtest::ScriptStep step;
        step.kind = mvtest::ScriptStep::Kind::Ticks;
        step.ticks = ticks;
        // The last argument is what runs when the script has no more ticks to give. It ends the
        // child with status 2, so a wait that never finishes becomes a failure with a message.
        mvtest::ScriptedHost host({step}, mvtest::FileFaults{}, [](const mvtest::Outcome&) {
            std::fprintf(stderr, "the body waited longer than its ticks\n");
            std::fflush(nullptr);
            ::_exit(2);
        });
        pc::Machine machine(host, pc::MachineSettings{});
        body();
        // _exit does not flush the standard streams, so the messages of failed expectations would
        // be lost without this.
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    });
    // The order matters: an exit status can only be read from a child that ended by itself. Status
    // 1 is a failed expectation and 2 is a wait beyond the ticks granted.
    ASSERT_FALSE(child.hung);
    ASSERT_TRUE(WIFEXITED(child.status)) << "the body died";
    EXPECT_EQ(WEXITSTATUS(child.status), 0) << "the body failed in the child: see above";
}

// A reference to the live state, so each use sees the speaker as it is then and not as it was at
// an earlier call.
const pc::SpeakerState& Speaker() { return pc::Machine::Current().Sound().State(); }
uint8_t PortB() { return pc::Machine::Current().Sound().ReadSystemControl(); }
uint32_t Ticks() { return pc::ClockReadTicks().ticks; }

TEST(Sound, SilentChoiceTouchesNoPortAndTakesNoTime) {
    // No ticks are granted, so a call that waited would end the child with status 2.
    WithRunningClock(0, [] {
        mv::PermanentChoices.SoundEffects = 0;
        const uint32_t before = Ticks();
        mv::Tone(1000, 1);
        mv::ErrorBeep();
        mv::WindowChirp(-100);
        EXPECT_EQ(Speaker().control, 0);
        EXPECT_EQ(Speaker().divisor, 0);
        EXPECT_EQ(Speaker().switchedOn, 0u);
        EXPECT_EQ(Ticks(), before);
        EXPECT_EQ(mv::DelayCount, 0) << "no calibration";
    });
}

TEST(Sound, ToneProgramsTheDivisorForTwoTicksAndRestoresPort61) {
    struct Case {
        uint16_t frequencyHz;
        uint16_t divisor;
    };
    // The divisor is 1193180 / frequency, rounded down: 1193180 / 1500 = 795.45 gives 795. At 10
    // Hz the result is 119318, too large for 16 bits, and the largest divisor is used.
    const Case cases[] = {{1000, 1193}, {1500, 795}, {1200, 994}, {500, 2386}, {10, 0xFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequencyHz);
        WithRunningClock(10, [&c] {
            mv::PermanentChoices.SoundEffects = 1;
            pc::OutPort(pc::kSystemControlPort, 0x0C);  // bits the tone must put back
            const uint32_t before = Ticks();
            mv::Tone(c.frequencyHz, 1);
            EXPECT_EQ(Speaker().control, pc::kTimerChannel2SquareWave);
            EXPECT_EQ(Speaker().divisor, c.divisor);
            EXPECT_EQ(Speaker().switchedOn, 1u);
            EXPECT_EQ(PortB(), 0x0C);
            // A duration of 1 lasts two clock ticks, the same doubling that DelayTicks shows
            // below.
            EXPECT_EQ(Ticks(), before + 2);
        });
    }
}

TEST(Sound, ErrorBeepIsFourTonesOfFiveAndEightHundredHertz) {
    WithRunningClock(20, [] {
        mv::PermanentChoices.SoundEffects = 1;
        const uint32_t before = Ticks();
        mv::ErrorBeep();
        EXPECT_EQ(Speaker().switchedOn, 4u);
        // Only the last divisor can still be seen: 1193180 / 800 = 1491. The count of four above
        // stands for the tones before it.
        EXPECT_EQ(Speaker().divisor, 1193180 / 800);  // the last of them
        EXPECT_FALSE(pc::Machine::Current().Sound().Sounding());
        // Four tones of two ticks each.
        EXPECT_EQ(Ticks(), before + 8);
    });
}

TEST(Sound, ChirpOnlyWithChirpsChosenAndCalibratedOnItsFirstUse) {
    WithRunningClock(40, [] {
        mv::PermanentChoices.SoundEffects = 1;
        mv::WindowChirp(-100);
        EXPECT_EQ(Speaker().switchedOn, 0u) << "tones only: no chirp";
        // A chirp that is not chosen must not start the calibration either, since that takes
        // several ticks.
        EXPECT_EQ(mv::DelayCount, 0);

        mv::PermanentChoices.SoundEffects = 2;
        pc::OutPort(pc::kSystemControlPort, 0x0C);
        mv::WindowChirp(-100);
        // One sweep with the speaker on throughout, ending on divisor 600.
        EXPECT_EQ(Speaker().switchedOn, 1u);
        EXPECT_EQ(Speaker().divisor, 600);
        EXPECT_EQ(PortB(), 0x0C);
        const uint16_t calibrated = mv::DelayCount;
        EXPECT_NE(calibrated, 0);
        EXPECT_EQ(calibrated % 3, 0);

        // Read after the first chirp, so the ticks spent on its calibration are not counted
        // against the second.
        const uint32_t before = Ticks();
        mv::WindowChirp(100);
        EXPECT_EQ(Speaker().switchedOn, 2u);
        // The sign of the argument gives the direction of the sweep: -100 ended on 600, +100 ends
        // higher, on 1800.
        EXPECT_EQ(Speaker().divisor, 1800);
        EXPECT_EQ(mv::DelayCount, calibrated) << "calibrated once";
        EXPECT_EQ(Ticks(), before) << "no second calibration";
    });
}

TEST(Sound, CalibrationPollsThroughEightToSixteenTicks) {
    WithRunningClock(20, [] {
        const uint32_t before = Ticks();
        mv::CalibrateDelay();
        const uint32_t after = Ticks();
        EXPECT_GE(after - before, 8u);
        EXPECT_LE(after - before, 16u);
        EXPECT_NE(mv::DelayCount, 0);
        EXPECT_EQ(mv::DelayCount % 3, 0);
    });
}

TEST(Sound, DelayTicksWaitsTwiceItsCountAndEndsAtMidnight) {
    // Twenty ticks are enough for the six of the first wait and for the last one, even if that ran
    // its full ten.
    WithRunningClock(20, [] {
        uint32_t before = Ticks();
        mv::DelayTicks(3);
        EXPECT_EQ(Ticks(), before + 6);
        before = Ticks();
        mv::DelayTicks(0);
        // A count of zero returns without waiting for a tick.
        EXPECT_EQ(Ticks(), before);

        // One tick before midnight: the count starts again from 0, and a
        // wait of ten ticks ends there.
        pc::Machine::Current().Clock().Set(pc::kTicksPerDay - 1, false);
        mv::DelayTicks(5);
        // The first tick takes the clock to 0. A wait that ran its full ten ticks would leave it
        // at 9, so a value below 2 shows that it stopped at the turn of the day.
        EXPECT_LT(Ticks(), 2u);
    });
}

}  // namespace
