/*
 * Hands out a pointer into the current machine's own settings string, so it is valid only while
 * that machine lives.
 */
#include "pc/dos/shipped_files.h"

#include "pc/machine.h"

namespace pc {

const char* ShippedHelpFile() { return Machine::Current().Settings().shippedHelpFile.c_str(); }

}  // namespace pc
