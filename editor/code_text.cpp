#include "editor/code_entry.h"

namespace mv {

uint16_t CodeStringToText(const CodeString& codes, EntryMode mode, uint8_t line[CodeLineCells]) {
    (void)codes; (void)mode;
    for (uint16_t i = 0; i < CodeLineCells; ++i) line[i] = ' ';
    return 0;
}
void ParseCodeLine(const uint8_t line[CodeLineCells], uint16_t length, EntryMode mode, CodeString& codes) {
    (void)line; (void)length; (void)mode;
    for (auto& c : codes.codes) c = CodeStringEnd;
}

}  // namespace mv
