// The five pages of the description editor: where each item stands, its
// caption, and what it shows and changes.
#pragma once

#include <cstdint>

#include "editor/description_editor.h"
#include "printer/description.h"

namespace mv {

enum class ItemKind : uint8_t {
    Name,         // printerName, the Name prompt
    Label,        // the label, the label prompt
    IbmGraphics,  // the IBM-graphics answer, toggled in place
    Codes,        // a named code string, control-code entry
    PcLabel,      // a pc label by number, the pc-name prompt
    PcCodes,      // a pc code string by number, control-code entry
};

struct EditorItemEntry {
    uint16_t row = 0;
    const char* caption = "";
    ItemKind kind = ItemKind::Codes;
    CodeString PrinterDescription::*codes = nullptr;  // ItemKind::Codes
    uint16_t pcIndex = 0;                             // ItemKind::PcLabel and PcCodes: 0 is pc1
};

inline constexpr uint16_t MostItemsOnAPage = 7;

struct EditorPageEntry {
    uint16_t itemCount = 0;
    EditorItemEntry items[MostItemsOnAPage] = {};
};

extern const EditorPageEntry EditorPageTable[];  // EditorPages entries

inline constexpr uint16_t CaptionColumn = 5;
inline constexpr uint16_t NameColumn = 13;  // the Name and the label
inline constexpr uint16_t IbmAnswerColumn = 56;
inline constexpr uint16_t ValueColumn = 23;  // code strings and pc labels

}  // namespace mv
