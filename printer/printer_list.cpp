// The list of printers, its outer part: the directory prompt of Modify,
// then the list, then the loading of the chosen description.
#include "printer/printer_list.h"

#include <cstring>

#include "frame/frame_variables.h"
#include "help/help_variables.h"
#include "printer/description.h"
#include "printer/description_file.h"
#include "printer/directory_prompt.h"
#include "printer/printer_list_page.h"
#include "printer/printer_variables.h"
#include "screen/color_set.h"
#include "screen/dialog_layout.h"
#include "screen/message_box.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"
#include "text_and_files/text_and_paths.h"

namespace mv {

uint16_t DescriptionChosen = 0;

namespace {

constexpr int16_t ListDirectoryHelp = 814;

constexpr uint16_t LegendRow = 14;

// The directory, then the chosen file's name.
char ListPath[DescriptionPathBytes] = {};

void DrawDirectoryWindow() {
    // The whole of a 25-row screen, title rows included.
    ClearBox(1, 1, WorkAreaBottom, ScreenColumns, AttributeGreyOnBlack);
    DrawWindow(DialogTop, DialogLeft, DialogBottom, DialogRight, ColorSet.windowFrame);
    WriteText(" List Of Printers ", ColorSet.windowTitle, 10, 33);
    WriteText("Where are the printer descriptions?", ColorSet.windowText, 12, 23);
    WriteText(EntryLegend, ColorSet.windowText, LegendRow, EntryLegendColumn);
}

// The chosen file: loaded, named after its file, and its directory (as
// typed, without the last separator) offered next time. One that cannot be
// read is reported and changes nothing, as if the list had been left with
// Esc: its Name is not taken, and it could never be saved over with an
// empty record.
void LoadChosenDescription() {
    if (!ReadDescriptionFile(ListPath)) {
        ShowMessage(MessageDescriptionUnreadable);
        return;
    }
    NameFromFileName(ListPath);
    // The directory ends at the last separator, a slash as well as a
    // backslash; the root's own separator stays, so that "\" or "/" is not
    // offered next as an empty text.
    char* lastSeparator = LastSeparator(ListPath);
    if (lastSeparator == ListPath) ++lastSeparator;
    if (lastSeparator != nullptr) *lastSeparator = '\0';
    CopyBounded(DescriptionDirectory, ListPath);
    DescriptionChosen = 1;
}

}  // namespace

void ChooseDescription() {
    DescriptionChosen = 0;
    HelpContext = ListDirectoryHelp;
    const uint16_t notedCursorShape = GetCursorShape();
    SetCursorShape(HiddenCursor);
    SaveScreen();
    DrawDirectoryWindow();

    CopyBounded(ListPath, DescriptionDirectory);
    if (AskForDirectory(ListPath)) {
        if (!EndsWithSeparator(ListPath)) AppendBounded(ListPath, "\\");
        if (ListDescriptions(ListPath) != 0) LoadChosenDescription();
    }

    RestoreScreen();
    SetCursorShape(notedCursorShape);
}

}  // namespace mv
