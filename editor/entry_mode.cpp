#include "editor/entry_mode.h"

namespace mv {

void ChangeEntryMode() {}
void EnterNumber(uint16_t&, uint16_t, uint16_t, uint16_t, uint16_t) {}

}  // namespace mv
