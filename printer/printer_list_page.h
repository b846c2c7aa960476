// The list of printers itself: the .MVP files of one directory with their
// labels, a page at a time, or the notice that there are none.
#pragma once

#include <cstdint>

#include "printer/directory_prompt.h"

namespace mv {

// Lists the descriptions of the directory `path` (ending in a separator);
// 1 when one was chosen, its file name then appended to `path`.
uint16_t ListDescriptions(char (&path)[DescriptionPathBytes]);

}  // namespace mv
