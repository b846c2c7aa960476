/*
 * Moves keyboard events out of a batch into a store while the screen is hidden, and back into a
 * later batch once it shows.
 */
#include "host/held_input.h"

#include <algorithm>

namespace host {

namespace {

bool IsCtrlC(const InputEvent& event) {
    return event.kind == InputEvent::Kind::Key && event.key == PcKey::C && event.modifiers == ModCtrl;
}

}  // namespace

bool HeldInput::Sieve(bool screenShown, std::vector<InputEvent>& events, std::size_t from) {
    from = std::min(from, events.size());
    if (screenShown) {
        if (held_.empty()) return false;
        events.insert(events.begin() + static_cast<std::ptrdiff_t>(from), held_.begin(), held_.end());
        held_.clear();
        return false;
    }
    bool endAsked = false;
    // The write position never overtakes the reading one, so events that stay can be moved down in
    // place.
    auto kept = events.begin() + static_cast<std::ptrdiff_t>(from);
    for (auto it = kept; it != events.end(); ++it) {
        // Tested before the cap, so Ctrl+C is noticed even when held_ is full; it is also stored
        // like other keys.
        endAsked = endAsked || IsCtrlC(*it);
        switch (it->kind) {
            case InputEvent::Kind::Key:
            case InputEvent::Kind::Character:
                if (held_.size() < kMaxHeld) held_.push_back(*it);
                break;
            case InputEvent::Kind::Mouse:
                break;
            case InputEvent::Kind::Resize:
            case InputEvent::Kind::Suspend:
                *kept++ = *it;
                break;
        }
    }
    events.erase(kept, events.end());
    return endAsked;
}

}  // namespace host
