/*
 * Gives the cancelled-error flag its storage.
 */
#include "interrupts/critical_error_state.h"

namespace mv {

// Starts at 0: no message box is skipped before an Esc.
uint16_t CriticalErrorCancelled = 0;

}  // namespace mv
