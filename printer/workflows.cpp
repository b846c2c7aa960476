#include "printer/workflows.h"

namespace mv {

void CreateDescription() {}
void ModifyDescription() {}
void OfferToSave() {}

}  // namespace mv
