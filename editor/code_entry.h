// Control-code entry: a code string edited as one line of text in the
// current entry mode and parsed back into at most 32 codes.
#pragma once

#include <cstdint>

#include "editor/code_text.h"
#include "printer/description.h"

namespace mv {

void EnterCodeString(CodeString& codes);
void EditCodes(CodeString& codes, uint16_t row, uint16_t column);

}  // namespace mv
