#include "frame/return_to_caller.h"

#include "pc/dos.h"

namespace mv {

void ReturnToCaller() { pc::DosExit(0); }

}  // namespace mv
