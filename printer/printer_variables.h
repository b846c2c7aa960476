// The printer folder's shared variables: the current description, its name,
// whether it has changed, and the tables into it. The record's layout and
// sizes are constants of printer/description.h.
#pragma once

#include <cstdint>

#include "printer/description.h"

namespace mv {

// The description being created or modified; written by ResetDescription, SetIbmGraphics, the file's load,
// and the editor (its prompts and code entry, through PcLabelTable and PcCodeTable).
extern PrinterDescription CurrentDescription;
// The printer's Name, the file's base name; written by NameFromFileName, ResetDescription and the save's prompt.
extern char printerName[PrinterNameBytes];
// 1 when CurrentDescription has changes not yet saved; set by the editor, cleared by ResetDescription,
// the workflows and a save.
extern uint16_t descriptionModified;
// The pc labels and pc codes of CurrentDescription by number (index 0 is pc1), through which the editor
// reaches them; bound once by BindDescriptionTables.
extern char* PcLabelTable[PcCodeCount];
extern CodeString* PcCodeTable[PcCodeCount];
// 1 when ChooseDescription loaded a description (the list was left with Enter), 0 otherwise; written by
// ChooseDescription.
extern uint16_t DescriptionChosen;

}  // namespace mv
