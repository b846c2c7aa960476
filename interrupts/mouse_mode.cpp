/*
 * Gives the mouse mode and presence words their storage and starting values.
 */
#include "interrupts/mouse_mode.h"

#include "interrupts/interrupt_variables.h"

namespace mv {

uint16_t MouseMode = MouseModeAtStart;
uint16_t MousePresent = 0;

}  // namespace mv
