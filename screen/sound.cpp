// The program's sounds on the PC speaker: channel 2 of the 8253 interval
// timer makes a square wave of 1193180 Hz / divisor, and bits 0 (timer 2
// gate) and 1 (speaker data) of port 61h connect it to the speaker (IBM PC
// technical reference). Every sound leaves port 61h as it found it.
#include "screen/sound.h"

#include "pc/bios/clock_services.h"
#include "pc/cpu/port_services.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_variables.h"

namespace mv {

uint16_t DelayCount = 0;

namespace {

// The sound-effects choice: 0 silent, 1 tones only, 2 tones and chirps.
constexpr uint16_t SoundSilent = 0;
constexpr uint16_t SoundWithChirps = 2;

constexpr uint8_t SpeakerOnBits = pc::kSpeakerGateBit | pc::kSpeakerDataBit;
// The longest count channel 2 takes: the lowest pitch it can make.
constexpr uint32_t LargestDivisor = 0xFFFF;

// The error signal: two tones, twice.
constexpr Note ErrorLowNote{500, 1};
constexpr Note ErrorHighNote{800, 1};

// The chirp: seven steps from this divisor.
constexpr uint16_t ChirpFirstDivisor = 1200;
constexpr int ChirpSteps = 7;

// The calibration: eight rounds of a partial and a whole tick; a chirp
// step counts three sixteenths of the polls they took.
constexpr int CalibrationRounds = 8;
constexpr uint32_t CalibrationDivisor = 16;
constexpr uint16_t CalibrationFactor = 3;
constexpr uint16_t SlowestDelayCount = 3;

bool DelayCalibrated = false;

void ProgramChannel2(uint16_t divisor) {
    pc::OutPort(pc::kTimerCommandPort, pc::kTimerChannel2SquareWave);
    pc::OutPort(pc::kTimerChannel2Port, static_cast<uint8_t>(divisor & 0xFF));
    pc::OutPort(pc::kTimerChannel2Port, static_cast<uint8_t>(divisor >> 8));
}

uint16_t ClockLowWord() { return static_cast<uint16_t>(pc::ClockReadTicks().ticks & 0xFFFF); }

// Polls the clock until its low word differs from `from`, counting every
// reading; gives the new value.
uint16_t PollUntilTickChanges(uint16_t from, uint32_t& polls) {
    uint16_t now = from;
    do {
        now = ClockLowWord();
        ++polls;
    } while (now == from);
    return now;
}

// The empty counting loop that one chirp step lasts; volatile, so that the
// compiler keeps it.
void CountTo(uint16_t turns) {
    volatile uint32_t turn = 0;
    while (turn < turns) {
        turn = turn + 1;
    }
}

}  // namespace

void Tone(uint16_t frequencyHz, uint16_t lengthTickPairs) {
    if (PermanentChoices.SoundEffects == SoundSilent || frequencyHz == 0) {
        return;
    }
    uint32_t divisor = pc::kTimerInputHz / frequencyHz;
    if (divisor > LargestDivisor) {
        divisor = LargestDivisor;
    }
    ProgramChannel2(static_cast<uint16_t>(divisor));
    const uint8_t portB = pc::InPort(pc::kSystemControlPort);
    pc::OutPort(pc::kSystemControlPort, static_cast<uint8_t>(portB | SpeakerOnBits));
    DelayTicks(lengthTickPairs);
    pc::OutPort(pc::kSystemControlPort, portB);
}

void Tone(Note note) { Tone(note.frequencyHz, note.lengthTickPairs); }

void ErrorBeep() {
    if (PermanentChoices.SoundEffects == SoundSilent) {
        return;
    }
    Tone(ErrorLowNote);
    Tone(ErrorHighNote);
    Tone(ErrorLowNote);
    Tone(ErrorHighNote);
}

void WindowChirp(int16_t step) {
    if (PermanentChoices.SoundEffects != SoundWithChirps) {
        return;
    }
    // The counting loop is measured the first time a chirp sounds rather
    // than at start-up: the half second it takes would delay the first
    // screen, and most runs never chirp.
    if (!DelayCalibrated) {
        CalibrateDelay();
    }
    const uint8_t portB = pc::InPort(pc::kSystemControlPort);
    uint16_t divisor = ChirpFirstDivisor;
    for (int i = 0; i < ChirpSteps; ++i) {
        ProgramChannel2(divisor);
        pc::OutPort(pc::kSystemControlPort, static_cast<uint8_t>(portB | SpeakerOnBits));
        CountTo(DelayCount);
        divisor = static_cast<uint16_t>(divisor + step);
    }
    pc::OutPort(pc::kSystemControlPort, portB);
}

void DelayTicks(uint16_t tickPairs) {
    const uint32_t start = pc::ClockReadTicks().ticks;
    const uint32_t target = start + 2u * tickPairs;
    for (;;) {
        const uint32_t now = pc::ClockReadTicks().ticks;
        // A count below the first one: midnight has passed, the wait is over.
        if (now >= target || now < start) {
            return;
        }
    }
}

void CalibrateDelay() {
    uint32_t polls = 0;
    for (int round = 0; round < CalibrationRounds; ++round) {
        const uint16_t first = ClockLowWord();
        const uint16_t next = PollUntilTickChanges(first, polls);
        PollUntilTickChanges(next, polls);
    }
    const uint16_t count = static_cast<uint16_t>(polls / CalibrationDivisor);
    DelayCount = count == 0 ? SlowestDelayCount : static_cast<uint16_t>(count * CalibrationFactor);
    DelayCalibrated = true;
}

}  // namespace mv
