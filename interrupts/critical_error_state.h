// Set when the user cancels a critical error; the next message box, which
// would only repeat the failure, is then not shown (and clears it).
#pragma once

#include <cstdint>

namespace mv {

extern uint16_t CriticalErrorCancelled;

}  // namespace mv
