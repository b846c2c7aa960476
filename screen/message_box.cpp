#include "screen/message_box.h"

namespace mv {

void ShowMessage(uint16_t) {}

}  // namespace mv
