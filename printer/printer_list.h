// The list of printers: the directory prompt of Modify, the list of the
// .MVP files found there, and the loading of the one chosen.
#pragma once

#include <cstdint>

namespace mv {

// 1 when ChooseDescription loaded a description (the list was left with
// Enter), 0 otherwise.
extern uint16_t DescriptionChosen;

void ChooseDescription();

}  // namespace mv
