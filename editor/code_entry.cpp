#include "editor/code_entry.h"

namespace mv {

void EnterCodeString(CodeString& codes) { (void)codes; }
void EditCodes(CodeString& codes, uint16_t row, uint16_t column) { (void)codes; (void)row; (void)column; }

}  // namespace mv
