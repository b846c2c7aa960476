// Channel 2 of the 8253/8254 interval timer (ports 42h and 43h) and the
// system control port 61h: bit 0 gates the timer's output to the speaker,
// bit 1 lets it through, bit 7 acknowledges the keyboard. The machine keeps
// the state for tests and makes no sound.
#pragma once

#include <cstdint>

namespace pc {

class KeyboardController;

struct SpeakerState {
    uint8_t control = 0;      // the last control word for channel 2
    uint16_t divisor = 0;     // the count last loaded into channel 2
    bool gate = false;        // port 61h bit 0
    bool data = false;        // port 61h bit 1
    uint32_t switchedOn = 0;  // times gate and data came on together
};

class Speaker {
public:
    explicit Speaker(KeyboardController& keyboard) : keyboard_(keyboard) {}

    void WriteControl(uint8_t value);   // port 43h
    void WriteChannel2(uint8_t value);  // port 42h
    uint8_t ReadChannel2();
    void WriteSystemControl(uint8_t value);  // port 61h
    uint8_t ReadSystemControl() const { return systemControl_; }

    const SpeakerState& State() const { return state_; }
    bool Sounding() const { return state_.gate && state_.data; }

private:
    // Which byte of the count the next access of port 42h moves.
    enum class Access : uint8_t { LowOnly, HighOnly, LowThenHigh };

    KeyboardController& keyboard_;
    SpeakerState state_{};
    Access access_ = Access::LowThenHigh;
    bool highByteNext_ = false;
    uint8_t systemControl_ = 0;
};

}  // namespace pc
