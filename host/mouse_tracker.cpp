#include "host/mouse_tracker.h"

#include <algorithm>

namespace host {
namespace {

constexpr uint8_t kPcButtons = MouseLeft | MouseRight;

int16_t Delta(uint16_t to, uint16_t from) {
    return static_cast<int16_t>(std::clamp(static_cast<int>(to) - static_cast<int>(from), -0x7FFF, 0x7FFF));
}

int16_t Add(int16_t a, int16_t b) { return static_cast<int16_t>(std::clamp(a + b, -0x7FFF, 0x7FFF)); }

InputEvent MouseEvent(int16_t columns, int16_t rows, uint8_t released, uint8_t held) {
    InputEvent e;
    e.kind = InputEvent::Kind::Mouse;
    e.motionColumns = columns;
    e.motionRows = rows;
    e.buttonsReleased = released;
    e.buttonsHeld = held;
    return e;
}

uint16_t Within(uint16_t value, uint16_t first, uint16_t count) {
    const uint32_t last = std::min<uint32_t>(uint32_t{first} + count - 1, UINT16_MAX);
    return static_cast<uint16_t>(std::clamp<uint32_t>(value, first, std::max<uint32_t>(first, last)));
}

}  // namespace

MouseTracker::Motion MouseTracker::MoveTo(const keys::MouseReport& report) {
    const uint16_t column = Within(report.column, area_.firstColumn, area_.columns);
    const uint16_t row = Within(report.row, area_.firstRow, area_.rows);
    Motion motion;
    if (havePosition_) motion = {Delta(column, column_), Delta(row, row_)};
    havePosition_ = true;
    column_ = column;
    row_ = row;
    return motion;
}

void MouseTracker::SendMotion(Motion motion, std::vector<InputEvent>& events) const {
    if (motion.columns != 0 || motion.rows != 0) events.push_back(MouseEvent(motion.columns, motion.rows, 0, held_));
}

void MouseTracker::Report(const keys::MouseReport& report, MonotonicTime now, std::vector<InputEvent>& events) {
    const Motion motion = MoveTo(report);
    using Action = keys::MouseReport::Action;
    // While a release waits for its partner, the motion of any report but a
    // press joins the waiting event; a press sends that event on first, and
    // its motion goes after it.
    if (pending_ && report.action != Action::Press) {
        pendingEvent_.motionColumns = Add(pendingEvent_.motionColumns, motion.columns);
        pendingEvent_.motionRows = Add(pendingEvent_.motionRows, motion.rows);
    }
    switch (report.action) {
        case Action::Press:
            Press(report, motion, events);
            break;
        case Action::Motion:
            Move(report, motion, events);
            break;
        case Action::Release:
            Release(report, motion, now, events);
            break;
    }
}

void MouseTracker::Press(const keys::MouseReport& report, Motion motion, std::vector<InputEvent>& events) {
    Flush(events);  // a new press ends any wait for a partner release
    held_ |= report.button;
    assumedReleased_ &= static_cast<uint8_t>(~report.button);
    // A press is no event of its own: the next report carries it.
    SendMotion(motion, events);
}

void MouseTracker::Move(const keys::MouseReport& report, Motion motion, std::vector<InputEvent>& events) {
    // A motion report names one button held, or none: a release the
    // terminal did not report is forgotten, not invented...
    const uint8_t stillHeld = report.button != 0 ? static_cast<uint8_t>(held_ | report.button) : 0;
    if (pending_ && stillHeld == 0) {
        // ...except while a release waits for its partner: both buttons
        // went up, and the terminal told of one.
        pendingEvent_.buttonsReleased |= held_ & kPcButtons;
        held_ = 0;
        Flush(events);
        return;
    }
    held_ = stillHeld;
    if (!pending_) SendMotion(motion, events);
}

void MouseTracker::Release(const keys::MouseReport& report, Motion motion, MonotonicTime now,
                           std::vector<InputEvent>& events) {
    uint8_t released = report.allButtons ? held_ : report.button;
    released &= kPcButtons;
    // The release of a button already counted as let go with its partner.
    const uint8_t counted = released & assumedReleased_;
    assumedReleased_ &= static_cast<uint8_t>(~counted);
    released &= static_cast<uint8_t>(~counted);
    if (released == 0) {  // the middle button, or one counted before: only the motion counts
        if (!pending_) SendMotion(motion, events);
        return;
    }
    held_ &= static_cast<uint8_t>(~released);
    if (pending_) {
        pendingEvent_.buttonsReleased |= released;
        pendingEvent_.buttonsHeld = held_;
        if ((held_ & kPcButtons) == 0) Flush(events);
        return;
    }
    InputEvent e = MouseEvent(motion.columns, motion.rows, released, held_);
    if ((held_ & kPcButtons) != 0) {
        // The other button is still down: its release may be the second
        // half of a both-buttons click.
        pending_ = true;
        pendingEvent_ = e;
        pendingSince_ = now;
    } else {
        events.push_back(e);
    }
}

void MouseTracker::Flush(std::vector<InputEvent>& events) {
    if (!pending_) return;
    pending_ = false;
    pendingEvent_.buttonsHeld = held_;
    events.push_back(pendingEvent_);
}

void MouseTracker::Expire(MonotonicTime now, std::vector<InputEvent>& events) {
    if (!pending_ || now - pendingSince_ < kReleasePairWindowMs) return;
    // No second release came. A terminal may report one release for two
    // buttons let go together (tmux does, for a terminal outside it that
    // reports releases without saying which button): the other button
    // counts as let go too, and its own release, should it come later, as
    // nothing more.
    const uint8_t other = held_ & kPcButtons;
    pendingEvent_.buttonsReleased |= other;
    assumedReleased_ |= other;
    held_ &= static_cast<uint8_t>(~other);
    Flush(events);
}

std::optional<MonotonicTime> MouseTracker::Deadline() const {
    if (!pending_) return std::nullopt;
    return pendingSince_ + std::chrono::duration_cast<MonotonicTime>(kReleasePairWindowMs);
}

}  // namespace host
