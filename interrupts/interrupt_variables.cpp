#include "interrupts/interrupt_variables.h"

namespace mv {

// Defined here: the handler sets it and a message box clears it, and no one
// file owns it. The mouse's variables are defined beside its routines.
uint16_t CriticalErrorCancelled = 0;

}  // namespace mv
