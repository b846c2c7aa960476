// The opening screen, its yes/no question and the main menu.
#pragma once

#include <cstdint>

namespace mv {

inline constexpr uint16_t MenuCreate = 1;
inline constexpr uint16_t MenuModify = 2;
inline constexpr uint16_t MenuEntryMode = 3;
inline constexpr uint16_t MenuReturn = 4;

// Rebuilds EntryModeLine from CurrentEntryMode.
void BuildEntryModeLine();
void ShowOpeningScreen();
// 1 for "Y" or "y", 0 for "N" or "n"; every other key is refused.
[[nodiscard]] int AskYesNo();
// 1 when `character` occurs in the NUL-ended `set`.
int CharInSet(const char* set, uint8_t character);
void RunMainMenu();

}  // namespace mv
