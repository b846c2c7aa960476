#include "frame/main_menu.h"

namespace mv {

uint16_t MenuChoice = MenuCreate;
char EntryModeLine[64] = {};

void BuildEntryModeLine() {}
void ShowOpeningScreen() {}
int AskYesNo() { return 0; }
int CharInSet(const char* set, uint8_t character) {
    for (; *set != '\0'; ++set) {
        if (static_cast<uint8_t>(*set) == character) return 1;
    }
    return 0;
}
void RunMainMenu() {}

}  // namespace mv
