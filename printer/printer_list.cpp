#include "printer/printer_list.h"

namespace mv {

uint16_t DescriptionChosen = 0;

void ChooseDescription() {}
uint16_t ListDescriptions(char*) { return 0; }
uint16_t FindDescriptionFiles(const char*) { return 0; }

}  // namespace mv
