#include "help/help_context.h"

namespace mv {

int16_t HelpContext = 0;

}  // namespace mv
