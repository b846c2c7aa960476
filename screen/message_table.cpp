#include "screen/message_box.h"

namespace mv {

const char* MessageText(uint16_t) { return ""; }

}  // namespace mv
