#include "screen/line_editor.h"

namespace mv {

uint16_t EditCancelled = 0;
uint16_t EntryAccepted = 0;

void EditLine(char* buffer, uint16_t maxLength, uint16_t row, uint16_t column, uint16_t clearOnFirstKey) {
    (void)buffer; (void)maxLength; (void)row; (void)column; (void)clearOnFirstKey;
    EditCancelled = 1;
    EntryAccepted = 0;
}

}  // namespace mv
