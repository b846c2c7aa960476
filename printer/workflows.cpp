// The two workflows of the main menu's first choices: create a description
// from nothing, or modify one chosen from the list of printers; both edit
// it and offer to save it when it was changed.
#include "printer/workflows.h"

#include "editor/description_editor.h"
#include "printer/description.h"
#include "printer/printer_list.h"
#include "printer/printer_variables.h"
#include "screen/screen_variables.h"

namespace mv {

namespace {

void EditAndOfferToSave() {
    EditDescription();
    if (descriptionModified != 0) {
        OfferToSave();
    } else {
        descriptionModified = 0;
    }
}

}  // namespace

void CreateDescription() {
    ResetDescription();
    EditAndOfferToSave();
}

void ModifyDescription() {
    ChooseDescription();
    if (EditCancelled != 0) {
        EditCancelled = 0;
        return;
    }
    // Left with Esc, or nothing found: nothing was loaded, so there is
    // nothing to modify; back to the menu.
    if (DescriptionChosen == 0) return;
    EditAndOfferToSave();
}

}  // namespace mv
