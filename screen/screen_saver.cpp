#include "screen/screen_saver.h"

namespace mv {

uint16_t SaverSuppressed = 0;

void ScreenSaverCheck() {}

}  // namespace mv
