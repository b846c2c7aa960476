// Keys typed while the terminal is too small to show the PC screen: held
// back until the screen shows again, so that none acts unseen and none is
// lost. Mouse reports meanwhile are dropped: they point at nothing the user
// can see. Resizes and suspends go through at once.
#pragma once

#include <cstddef>
#include <vector>

#include "host/host.h"

namespace host {

class HeldInput {
public:
    // More than anyone types while reading a notice; a paste beyond it is cut.
    static constexpr std::size_t kMaxHeld = 4096;

    // Sieves events[from..]: while the screen is not shown, keys and
    // characters are taken out and kept; once it is, the kept ones go back
    // in at `from`, before anything newer, in the order they were typed.
    void Sieve(bool screenShown, std::vector<InputEvent>& events, std::size_t from);
    bool Empty() const { return held_.empty(); }

private:
    std::vector<InputEvent> held_;
};

}  // namespace host
