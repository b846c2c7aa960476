// The entry mode in use, read from the permanent choices each time it is
// needed: 1 is Hexadecimal, 2 Decimal, every other value ASCII.
#include "editor/entry_mode.h"
#include "screen/permanent_choices_block.h"

namespace mv {

EntryMode CurrentMode() {
    switch (PermanentChoices.CurrentEntryMode) {
        case static_cast<uint16_t>(EntryMode::Hexadecimal):
            return EntryMode::Hexadecimal;
        case static_cast<uint16_t>(EntryMode::Decimal):
            return EntryMode::Decimal;
        default:
            return EntryMode::Ascii;
    }
}

}  // namespace mv
