#include "editor/text_prompts.h"

namespace mv {

void EnterPrinterName(char* name) { (void)name; }
void EnterPrinterLabel(char* label) { (void)label; }
void EnterPcName(char* pcLabel) { (void)pcLabel; }

}  // namespace mv
