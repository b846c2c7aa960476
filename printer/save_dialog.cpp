// The save dialog shared by Create and Modify: the question, the directory,
// the Name when there is none or it cannot be a file name, and the write.
#include <cstdint>
#include <cstring>

#include "frame/frame_variables.h"
#include "frame/main_menu.h"
#include "help/help_variables.h"
#include "printer/description.h"
#include "printer/description_file.h"
#include "printer/directory_prompt.h"
#include "printer/printer_name.h"
#include "printer/printer_variables.h"
#include "printer/workflows.h"
#include "screen/color_set.h"
#include "screen/dialog_layout.h"
#include "screen/line_editor.h"
#include "screen/message_box.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"
#include "screen/sound.h"
#include "text_and_files/text_and_paths.h"

namespace mv {

namespace {

constexpr int16_t SaveQuestionHelp = 811;
constexpr int16_t SaveDirectoryHelp = 812;
constexpr int16_t PrinterNameHelp = 813;

// The work area is cleared; the dialogs share one window.
constexpr uint16_t LegendRow = 14;

constexpr uint16_t NameRow = 13;
constexpr uint16_t NameColumn = 37;
constexpr uint16_t ClearOnFirstKey = 1;

constexpr char Extension[] = ".MVP";

// The directory, the backslash, the Name and ".MVP".
char SavePath[DescriptionPathBytes] = {};
static_assert(DirectoryLength + 1 + PrinterNameLength + sizeof Extension <= DescriptionPathBytes,
              "the longest directory the prompt takes, a Name and its extension always fit");
char NameEntry[PrinterNameLength + 1] = {};

void DrawQuestion() {
    DrawWindow(DialogTop, DialogLeft, DialogBottom, DialogRight, ColorSet.windowFrame);
    WriteText(" Save This Description? ", ColorSet.windowTitle, 10, 29);
    WriteText("Should this printer description be saved ? (Y/N)", ColorSet.windowTitle, 12, 18);
    // A blinking half block after the question.
    PutCell(LowerHalfBlock, static_cast<uint8_t>(ColorSet.windowText | AttributeBlinkBit), 12, 67);
}

void DrawDirectoryWindow() {
    HelpContext = SaveDirectoryHelp;
    DrawWindow(DialogTop, DialogLeft, DialogBottom, DialogRight, ColorSet.windowFrame);
    WriteText("Where should this printer description be copied to?", ColorSet.windowText, 12, 15);
    WriteText(EntryLegend, ColorSet.windowText, LegendRow, EntryLegendColumn);
}

void DrawNameWindow() {
    HelpContext = PrinterNameHelp;
    DrawWindow(DialogTop, DialogLeft, DialogBottom, DialogRight, ColorSet.windowFrame);
    WriteText(" Printer Name ", ColorSet.windowTitle, 10, 34);
    WriteText("The printer description MUST BE NAMED!", ColorSet.windowTitle, 11, 22);
    WriteText("Enter the name of the printer on the line below.", ColorSet.windowText, 12, 17);
    WriteText(EntryLegend, ColorSet.windowText, LegendRow, EntryLegendColumn);
}

// The Name dialog, until a Name that can be a file name or Esc; false after
// Esc. A refused Name is answered with what a Name may hold, and the entry
// comes back as typed.
bool AskForName() {
    NameEntry[0] = '\0';
    DrawNameWindow();
    for (;;) {
        ErrorBeep();
        EditLine(NameEntry, PrinterNameLength, NameRow, NameColumn, ClearOnFirstKey);
        if (EditCancelled != 0) return false;
        if (IsValidPrinterName(NameEntry)) break;
        ShowMessage(MessageNameRefused);
    }
    UpperCaseText(NameEntry);
    CopyBounded(printerName, NameEntry);
    return true;
}

}  // namespace

void OfferToSave() {
    HelpContext = SaveQuestionHelp;
    descriptionModified = 0;
    SaveScreen();
    ClearBox(WorkAreaTop, 1, WorkAreaBottom, ScreenColumns, AttributeGreyOnBlack);
    DrawQuestion();
    if (AskYesNo() == 0) {
        RestoreScreen();
        return;
    }

    CopyBounded(SavePath, DescriptionDirectory);
    for (;;) {
        DrawDirectoryWindow();
        if (!AskForDirectory(SavePath)) {
            RestoreScreen();
            return;
        }
        UpperCaseText(SavePath);
        CopyBounded(DescriptionDirectory, SavePath);

        // A Name typed in the editor is taken as it came; one that cannot
        // be a file name here is asked for again, like a missing one, after
        // the user has been told what a Name may hold: the Name dialog's
        // own words ("MUST BE NAMED!") give no reason for a Name refused.
        if (!IsValidPrinterName(printerName)) {
            if (printerName[0] != '\0') ShowMessage(MessageNameRefused);
            if (!AskForName()) {
                RestoreScreen();
                return;
            }
        }
        JoinDirectoryAndName(SavePath, DescriptionDirectory, printerName);
        AppendBounded(SavePath, Extension);
        if (WriteDescriptionFile(SavePath)) break;

        // Not saved (a file in the way, no permission, a full disk): the
        // description stays in memory and the user may choose another
        // directory or give up. A write the user cancelled in the
        // critical-error window is not reported again.
        ShowMessage(MessageSaveFailed);
        CopyBounded(SavePath, DescriptionDirectory);
    }
    // The menu draws its whole screen anew.
    descriptionModified = 0;
}

}  // namespace mv
