// Permanent choices (being filled in).
#include "frame/permanent_choices.h"

namespace mv {

void ReadPermanentChoices(const char*) {}
bool WritePermanentChoices(const char*) { return false; }

}  // namespace mv
