// Timer channel 2 and the speaker bits of port 61h, as a tone and a sweep
// program them; the keyboard acknowledge bit of the same port.
#include <gtest/gtest.h>

#include "pc/cpu/port_services.h"
#include "pc/machine.h"
#include "tests/pc/fake_host.h"

namespace {

// Drives the speaker as a program does, by byte writes to the timer ports and the system control
// port, and then looks at the state the machine derived from them. A divisor reaches channel 2 in
// two halves after a command byte, while two bits of the control port switch the sound. Tests read
// the control port first and write the old bits back, since the keyboard's acknowledge bit shares
// it.
class SpeakerTest : public ::testing::Test {
protected:
    const pc::SpeakerState& State() { return machine.Sound().State(); }
    // The command comes first because it makes the channel expect the low byte and then the high
    // byte.
    void LoadDivisor(uint16_t divisor) {
        pc::OutPort(pc::kTimerCommandPort, pc::kTimerChannel2SquareWave);
        pc::OutPort(pc::kTimerChannel2Port, static_cast<uint8_t>(divisor));
        pc::OutPort(pc::kTimerChannel2Port, static_cast<uint8_t>(divisor >> 8));
    }
    pctest::FakeHost host;
    pc::Machine machine{host, pc::MachineSettings{}};
};

TEST_F(SpeakerTest, AToneLoadsItsDivisorAndSwitchesTheSpeakerOnAndOff) {
    // 1193182 / 1000 is cut to 1193, the divisor for a tone of about 1000 Hz.
    LoadDivisor(static_cast<uint16_t>(pc::kTimerInputHz / 1000));
    EXPECT_EQ(State().divisor, 1193);
    EXPECT_EQ(State().control, pc::kTimerChannel2SquareWave);
    const uint8_t before = pc::InPort(pc::kSystemControlPort);
    pc::OutPort(pc::kSystemControlPort, before | pc::kSpeakerGateBit | pc::kSpeakerDataBit);
    EXPECT_TRUE(State().gate);
    EXPECT_TRUE(State().data);
    // This counts changes from off to on, not writes.
    EXPECT_EQ(State().switchedOn, 1u);
    pc::OutPort(pc::kSystemControlPort, before);
    EXPECT_FALSE(machine.Sound().Sounding());
    EXPECT_EQ(pc::InPort(pc::kSystemControlPort), before);
}

TEST_F(SpeakerTest, ASweepKeepsTheSpeakerOnThroughItsSteps) {
    const uint8_t before = pc::InPort(pc::kSystemControlPort);
    for (uint16_t divisor = 1200; divisor >= 600; divisor -= 100) {
        LoadDivisor(divisor);
        pc::OutPort(pc::kSystemControlPort, before | pc::kSpeakerGateBit | pc::kSpeakerDataBit);
        EXPECT_EQ(State().divisor, divisor);
    }
    pc::OutPort(pc::kSystemControlPort, before);
    // All seven steps write the same two bits while they are already set, so only the first one
    // counts.
    EXPECT_EQ(State().switchedOn, 1u);
}

TEST_F(SpeakerTest, OnlyChannelTwoIsTheProgramsAndOneByteAccessWorks) {
    LoadDivisor(0x1234);
    pc::OutPort(pc::kTimerCommandPort, 0x36);  // channel 0, the tick: not modelled, not changed
    // The low byte 34h is replaced at once while the high byte 12h stays.
    pc::OutPort(pc::kTimerChannel2Port, 0x99);
    EXPECT_EQ(State().divisor, 0x1299);        // still low-then-high on channel 2: this was its low byte
    pc::OutPort(pc::kTimerCommandPort, 0xA6);  // channel 2, high byte only
    pc::OutPort(pc::kTimerChannel2Port, 0x56);
    // In this mode both writes go to the high byte: 78h replaces 56h, and the low byte 99h is
    // kept.
    pc::OutPort(pc::kTimerChannel2Port, 0x78);
    EXPECT_EQ(State().divisor, 0x7899);
}

TEST_F(SpeakerTest, Bit7OfPort61hAcknowledgesTheKeyboard) {
    const uint32_t before = machine.Keyboard().Acknowledgements();
    const uint8_t control = pc::InPort(pc::kSystemControlPort);
    pc::OutPort(pc::kSystemControlPort, control | pc::kKeyboardAcknowledgeBit);
    pc::OutPort(pc::kSystemControlPort, control | pc::kKeyboardAcknowledgeBit);  // still high: no new edge
    pc::OutPort(pc::kSystemControlPort, control);
    // Only the first write raises the bit from low to high.
    EXPECT_EQ(machine.Keyboard().Acknowledgements() - before, 1u);
    EXPECT_EQ(State().switchedOn, 0u);
}

}  // namespace
