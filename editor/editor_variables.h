// The editor's shared variables: where the five-page editor stands.
#pragma once

#include <cstdint>

#include "editor/description_editor.h"

namespace mv {

// The page shown, 1..5, 1 each time the editor opens; written by EditDescription.
extern uint16_t editorPage;
// The highlighted item of each page, kept for the run; written by EditDescription.
extern uint16_t editorItem[EditorPages];

}  // namespace mv
