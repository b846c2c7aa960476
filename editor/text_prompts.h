// The Name, label and pc-name prompts of the editor.
#pragma once

namespace mv {

void EnterPrinterName(char* name);
void EnterPrinterLabel(char* label);
void EnterPcName(char* pcLabel);

}  // namespace mv
