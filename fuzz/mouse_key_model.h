// The keys the mouse stands for, as the mouse table of docs/using.md and the
// mouse routine's own comments say, written as rules rather than as the
// routine's countdowns: what KeyRing must hold after each report and tick.
//
// Motion. Each report of the driver's user routine is one step, whatever the
// distance (a terminal reports every cell crossed). A report goes to the
// axis it moved more on (in mickeys: 8 a column, 16 a row); a tie, and a
// report without movement, is vertical, and downward unless it went up. On
// an axis the screen ignores it counts for nothing. In step mode the first
// vertical key comes on the sixth vertical report, the first horizontal one
// on the fourth horizontal report; after any motion key, the next vertical
// one needs the row step's number of vertical reports and the next
// horizontal one the column step's (both counted afresh; a step of 0 or 1
// gives a key on every report). In proportional mode one report gives its
// distance over the divisor (a divisor of 0 counts as 1, a quotient beyond
// 255 as 255) plus one keys across, and half that quotient plus one down or
// up; afterwards a step-mode count needs the divisors' numbers of reports.
// While a click waits, motion is thrown away.
//
// Clicks. A release starts a click (when the screen makes a key of it): its
// key comes on the tick after the double-click time (as read at the
// release) has run out, 9 ticks after the release with the usual 8. A
// release of the same button (or of either when both were let go) while
// fewer ticks than that time have passed is a double click: its own key at
// once and nothing for the first. A release of the other button then gives
// the first click's key at once and nothing for the second. A release once
// the time has run out, before the tick that would deliver the first key,
// delivers it at once and starts a click of its own. Which key: the screen's
// mode at each release; own codes first, then the Y/N question (Y, N),
// then any screen that takes Enter and Esc; both buttons are the help key
// everywhere but under own codes; a double click is PgUp or PgDn (Ins or
// Del where the screen asks for them; nothing for both buttons).
//
// The ring drops a key it has no room for (an extended key needs two
// bytes), and a dropped click is gone.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace fuzz {

class MouseKeyModel {
public:
    struct Rates {
        uint8_t rowStep = 0;
        uint8_t columnStep = 0;
        uint8_t rowDivisor = 0;
        uint8_t columnDivisor = 0;
    };
    explicit MouseKeyModel(const Rates& rates) : rates_(rates) {}

    // A host report through the driver: motion in cells, buttons let go.
    void Report(int16_t columns, int16_t rows, uint8_t released, uint16_t mode, uint16_t doubleClickTicks);
    void Tick();
    void ReadOut() { ring_.clear(); }

    // The bytes KeyRing should hold, oldest first.
    const std::deque<uint8_t>& Ring() const { return ring_; }
    bool ClickWaiting() const { return click_.has_value(); }

private:
    struct Click {
        uint16_t key = 0;
        uint8_t buttons = 0;
        uint32_t releasedAt = 0;  // tick
        uint16_t waitTicks = 0;
    };
    void Motion(uint16_t mode);
    void Release(uint8_t released, uint16_t mode, uint16_t doubleClickTicks);
    void Queue(uint16_t keyWord);
    void Step(bool vertical, uint16_t key);

    static constexpr int kFirstVerticalReports = 6;
    static constexpr int kFirstHorizontalReports = 4;

    Rates rates_;
    // The driver's motion counters since the routine last read them.
    int32_t mickeysAcross_ = 0;
    int32_t mickeysDown_ = 0;
    // Reports counted toward the next motion key, and how many it needs.
    int verticalReports_ = 0;
    int horizontalReports_ = 0;
    int verticalNeeded_ = kFirstVerticalReports;
    int horizontalNeeded_ = kFirstHorizontalReports;
    std::optional<Click> click_;
    uint32_t now_ = 0;  // ticks since the start
    std::deque<uint8_t> ring_;
};

}  // namespace fuzz
