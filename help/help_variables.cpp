#include "help/help_variables.h"

namespace mv {

// Defined here: every screen sets it, and no one file of the folder owns it.
// HelpTextBuffer and HelpTextBytes are defined beside their reader.
int16_t HelpContext = 0;

}  // namespace mv
