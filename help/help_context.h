// The help number every screen sets before it waits for keys; the help key
// shows the help for it. 0 asks for the list of general topics.
#pragma once

#include <cstdint>

namespace mv {

extern int16_t HelpContext;

}  // namespace mv
