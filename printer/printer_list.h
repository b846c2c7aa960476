// The list of printers: the directory prompt of Modify, the list of the
// .MVP files found there, and the loading of the one chosen.
#pragma once

namespace mv {

void ChooseDescription();

}  // namespace mv
