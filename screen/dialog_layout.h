// Where the dialogs stand and the legends they share. Rows 1 to 4 hold the
// title window; the work area below it is what a dialog clears before it
// draws. The dialog window of the prompts, the message box and the notices
// covers rows 10 to 15 between columns 10 and 71, with a 60-character line
// of text inside its frame.
#pragma once

#include <cstdint>

namespace mv {

inline constexpr uint16_t TitleWindowBottom = 4;
// The work area: rows 5 to 25 of any screen, whatever its height.
inline constexpr uint16_t WorkAreaTop = TitleWindowBottom + 1;
inline constexpr uint16_t WorkAreaBottom = 25;

inline constexpr uint16_t DialogTop = 10;
inline constexpr uint16_t DialogLeft = 10;
inline constexpr uint16_t DialogBottom = 15;
inline constexpr uint16_t DialogRight = 71;
inline constexpr uint16_t DialogRows = DialogBottom - DialogTop + 1;
// A centred line of text inside the frame: columns 11 to 70.
inline constexpr uint16_t DialogTextColumn = DialogLeft + 1;
inline constexpr uint16_t DialogTextWidth = DialogRight - DialogLeft - 1;
static_assert(DialogTextWidth == 60);

// The legend under every text entry, at this column on its window's row.
inline constexpr char EntryLegend[] = " Press Enter to accept your entry, Esc to cancel ";
inline constexpr uint16_t EntryLegendColumn = 16;
// The legend of a notice that any key closes.
inline constexpr char AnyKeyLegend[] = " Press any key to continue ";

}  // namespace mv
