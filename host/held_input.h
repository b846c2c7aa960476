// Keys typed while the terminal is too small to show the PC screen: held
// back until the screen shows again, so that none acts unseen and none is
// lost. Mouse reports meanwhile are dropped: they point at nothing the user
// can see. Resizes and suspends go through at once. Ctrl+C, which the notice
// offers, is the one key that acts: a terminal that cannot grow would
// otherwise leave no way out but closing it.
#pragma once

#include <cstddef>
#include <vector>

#include "pc/host_interface.h"

namespace host {

class HeldInput {
public:
    // As much as the machine keeps for a program (a paste while the notice
    // shows is held whole); beyond it, keys are dropped.
    static constexpr std::size_t kMaxHeld = kMaxWaitingInputEvents;

    // Sieves events[from..]: while the screen is not shown, keys and
    // characters are taken out and kept; once it is, the kept ones go back
    // in at `from`, before anything newer, in the order they were typed.
    // True when Ctrl+C was among those taken out: the user asks to end.
    [[nodiscard]] bool Sieve(bool screenShown, std::vector<InputEvent>& events, std::size_t from);
    bool Empty() const { return held_.empty(); }

private:
    std::vector<InputEvent> held_;
};

}  // namespace host
