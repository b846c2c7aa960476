// The end of the run: the word processor is started again in this
// process's place, or, started on its own, the facility ends.
#pragma once

namespace mv {

[[noreturn]] void ReturnToCaller();

}  // namespace mv
