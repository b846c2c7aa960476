// Turns the terminal's mouse reports (absolute cells, presses, releases)
// into what the PC mouse driver is told: motion in cells and button
// releases. A both-buttons click reaches the terminal as two releases, or
// (through tmux) as one while both were held: the second within
// kReleasePairWindowMs, or none, makes one report with both bits, which is
// how the program sees its help click.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/key_sequences.h"
#include "pc/host_interface.h"

namespace host {

// Time on a monotonic clock, from an arbitrary start.
using MonotonicTime = std::chrono::nanoseconds;

class MouseTracker {
public:
    static constexpr std::chrono::milliseconds kReleasePairWindowMs{100};

    // Where the PC screen's cells are in the terminal, 1-based as reports
    // are. A report outside is taken at the nearest cell inside, as the
    // driver stops the pointer at the screen's edge, so that the pointer
    // does not run on while the terminal's is in the border.
    struct Area {
        uint16_t firstColumn = 1;
        uint16_t firstRow = 1;
        uint16_t columns = UINT16_MAX;
        uint16_t rows = UINT16_MAX;
    };
    void SetArea(const Area& area) { area_ = area; }

    void Report(const keys::MouseReport& report, MonotonicTime now, std::vector<InputEvent>& events);
    // Sends a waiting release now (a key follows it).
    void Flush(std::vector<InputEvent>& events);
    // Sends a waiting release whose partner did not come in time.
    void Expire(MonotonicTime now, std::vector<InputEvent>& events);
    std::optional<MonotonicTime> Deadline() const;

    uint8_t ButtonsHeld() const { return held_; }

private:
    // The motion of one report, the position's change since the last one.
    struct Motion {
        int16_t columns = 0;
        int16_t rows = 0;
    };
    [[nodiscard]] Motion MoveTo(const keys::MouseReport& report);
    // Motion of its own, where nothing waits to take it.
    void SendMotion(Motion motion, std::vector<InputEvent>& events) const;
    void Press(const keys::MouseReport& report, Motion motion, std::vector<InputEvent>& events);
    void Move(const keys::MouseReport& report, Motion motion, std::vector<InputEvent>& events);
    void Release(const keys::MouseReport& report, Motion motion, MonotonicTime now, std::vector<InputEvent>& events);

    Area area_{};
    bool havePosition_ = false;
    uint16_t column_ = 0;
    uint16_t row_ = 0;
    uint8_t held_ = 0;             // MouseButton bits
    uint8_t assumedReleased_ = 0;  // counted as let go before the terminal said so
    bool pending_ = false;
    InputEvent pendingEvent_{};
    MonotonicTime pendingSince_{0};
};

}  // namespace host
