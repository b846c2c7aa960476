#include "editor/description_editor.h"

namespace mv {

uint16_t editorPage = 1;
uint16_t editorItem[EditorPages] = {1, 1, 1, 1, 1};

void EditDescription() {}
void DrawEditorPage() {}
void ShowCodeString(const CodeString& codes, uint16_t row) { (void)codes; (void)row; }
char HexDigit(uint8_t value) { return static_cast<char>(value < 10 ? '0' + value : 'A' + value - 10); }

}  // namespace mv
