// The page table of the description editor. Captions stand at column 5;
// "Name  :" and "Label :" are 7 characters, the IBM question 50, every
// other caption 17 with its colon in column 21.
#include "editor/editor_pages.h"

#include <iterator>
#include <string_view>

namespace mv {

namespace {

constexpr EditorItemEntry Codes(uint16_t row, const char* caption, CodeString PrinterDescription::*field) {
    return EditorItemEntry{row, caption, ItemKind::Codes, field, 0};
}
constexpr EditorItemEntry PcLabel(uint16_t row, const char* caption, uint16_t pcIndex) {
    return EditorItemEntry{row, caption, ItemKind::PcLabel, nullptr, pcIndex};
}
constexpr EditorItemEntry PcCodes(uint16_t row, const char* caption, uint16_t pcIndex) {
    return EditorItemEntry{row, caption, ItemKind::PcCodes, nullptr, pcIndex};
}

}  // namespace

constexpr EditorPageEntry EditorPageTable[] = {
    // Page 1: the Name, the label, the IBM-graphics answer and the four first code strings.
    {7,
     {
         {7, "Name  :", ItemKind::Name, nullptr, 0},
         {8, "Label :", ItemKind::Label, nullptr, 0},
         {9, "This printer displays the IBM graphics characters?", ItemKind::IbmGraphics, nullptr, 0},
         Codes(12, "Initialize      :", &PrinterDescription::initialize),
         Codes(14, "Reset           :", &PrinterDescription::reset),
         Codes(17, "Superscript ON  :", &PrinterDescription::superscriptOn),
         Codes(19, "Superscript OFF :", &PrinterDescription::superscriptOff),
     }},
    // Page 2: subscript, underline and bold on and off.
    {6,
     {
         Codes(7, "Subscript   ON  :", &PrinterDescription::subscriptOn),
         Codes(9, "Subscript   OFF :", &PrinterDescription::subscriptOff),
         Codes(12, "Underline   ON  :", &PrinterDescription::underlineOn),
         Codes(14, "Underline   OFF :", &PrinterDescription::underlineOff),
         Codes(17, "Bold        ON  :", &PrinterDescription::boldOn),
         Codes(19, "Bold        OFF :", &PrinterDescription::boldOff),
     }},
    // Page 3: pc1 to pc3.
    {6,
     {
         PcLabel(7, "pc1 label       :", 0),
         PcCodes(9, "pc1 codes       :", 0),
         PcLabel(12, "pc2 label       :", 1),
         PcCodes(14, "pc2 codes       :", 1),
         PcLabel(17, "pc3 label       :", 2),
         PcCodes(19, "pc3 codes       :", 2),
     }},
    // Page 4: pc4 to pc6.
    {6,
     {
         PcLabel(7, "pc4 label       :", 3),
         PcCodes(9, "pc4 codes       :", 3),
         PcLabel(12, "pc5 label       :", 4),
         PcCodes(14, "pc5 codes       :", 4),
         PcLabel(17, "pc6 label       :", 5),
         PcCodes(19, "pc6 codes       :", 5),
     }},
    // Page 5: pc7.
    {2,
     {
         PcLabel(12, "pc7 label       :", 6),
         PcCodes(14, "pc7 codes       :", 6),
     }},
};
static_assert(std::size(EditorPageTable) == EditorPages, "one entry per page");

namespace {

// 27 items in all; every caption of a code string or a pc label is 17
// characters with its colon last, so that the values line up at column 23.
constexpr bool PageTableIsWellFormed() {
    uint16_t items = 0;
    for (const EditorPageEntry& page : EditorPageTable) {
        if (page.itemCount < 1 || page.itemCount > MostItemsOnAPage) return false;
        for (uint16_t i = 0; i < page.itemCount; ++i) {
            const EditorItemEntry& item = page.items[i];
            std::string_view caption(item.caption);
            bool aligned =
                item.kind == ItemKind::Name || item.kind == ItemKind::Label || item.kind == ItemKind::IbmGraphics;
            if (!aligned && (caption.size() != 17 || caption.back() != ':')) return false;
            if (item.kind == ItemKind::Codes && item.codes == nullptr) return false;
            if ((item.kind == ItemKind::PcLabel || item.kind == ItemKind::PcCodes) && item.pcIndex >= PcCodeCount) {
                return false;
            }
            ++items;
        }
    }
    return items == 27;
}
static_assert(PageTableIsWellFormed());
static_assert(CaptionColumn + 17 + 1 == ValueColumn);

}  // namespace

}  // namespace mv
