// The built-in permanent choices (being filled in).
#include "frame/permanent_choices.h"

namespace mv {

const uint8_t DefaultPermanentChoices[PermanentChoicesBytes] = {};
PermanentChoicesBlock PermanentChoices{};

}  // namespace mv
