// The ColorSet (being filled in).
#include "frame/permanent_choices.h"

namespace mv {

ColorSetSlots ColorSet{};
const uint8_t MonochromeColorSet[ColorSlots] = {};

}  // namespace mv
