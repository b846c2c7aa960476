// The entry mode: how control codes are typed and shown. Held in the
// permanent choices as CurrentEntryMode; every value but 1 and 2 is ASCII.
#pragma once

#include <cstdint>

namespace mv {

enum class EntryMode : uint16_t { Hexadecimal = 1, Decimal = 2, Ascii = 3 };

// The mode in use, read from CurrentEntryMode.
EntryMode CurrentMode();

void ChangeEntryMode();
// A whole number between minimum and maximum in a 5-character field.
void EnterNumber(uint16_t& value, uint16_t minimum, uint16_t maximum, uint16_t row, uint16_t column);

}  // namespace mv
