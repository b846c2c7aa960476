// Creating and modifying a description, and the save dialog they share.
#pragma once

namespace mv {

void CreateDescription();
void ModifyDescription();
void OfferToSave();

}  // namespace mv
