// The Name, label and pc-name prompts of the editor. Each saves the
// screen, blanks the area under the title window, draws its window, edits
// a work copy of the text with the line editor and, on Enter, stores it
// back; Esc leaves the record as it was.
#include "editor/text_prompts.h"

#include "help/help_variables.h"
#include "printer/description.h"
#include "printer/printer_variables.h"
#include "screen/color_set.h"
#include "screen/dialog_layout.h"
#include "screen/line_editor.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"
#include "text_and_files/text_and_paths.h"

namespace mv {

namespace {

// The dialog window, one row taller for the edited line above the legend.
constexpr uint16_t WindowBottom = DialogBottom + 1;
constexpr uint16_t LegendRow = 15;
constexpr uint16_t EditRow = 14;

// The longest text edited here is the 60-character label.
constexpr uint16_t WorkBufferBytes = LabelLength + 1;
char WorkBuffer[WorkBufferBytes] = {};

struct TextLine {
    uint16_t row = 0;
    uint16_t column = 0;
    const char* text = "";
};

struct PromptLayout {
    int16_t help = 0;
    const char* title = "";
    uint16_t titleColumn = 0;
    TextLine lines[3] = {};
    uint16_t lineCount = 0;
    uint16_t maxLength = 0;
    uint16_t editColumn = 0;
    uint16_t clearOnFirstKey = 0;  // 1: a character typed as the very first key replaces the whole text
};

constexpr PromptLayout NamePrompt{
    .help = 809,
    .title = " Enter Printer Name ",
    .titleColumn = 31,
    .lines = {{11, 11, "Enter the name of the printer into the line below. The name"},
              {12, 12, "can be up to 8 characters long. Miravo will automatically"},
              {13, 14, "add the .MVP extension when the description is saved."}},
    .lineCount = 3,
    .maxLength = PrinterNameLength,
    .editColumn = 37,
    .clearOnFirstKey = 1,
};

constexpr PromptLayout LabelPrompt{
    .help = 808,
    .title = " Enter Printer Description ",
    .titleColumn = 27,
    .lines = {{12, 16, "Enter the printer description into the line below."},
              {13, 20, "The label can be up to 60 characters long."},
              {0, 0, ""}},
    .lineCount = 2,
    .maxLength = LabelLength,
    .editColumn = 11,
    .clearOnFirstKey = 0,
};

constexpr PromptLayout PcNamePrompt{
    .help = 810,
    .title = " Enter pc Name ",
    .titleColumn = 33,
    .lines = {{12, 18, "Enter the name of the pc into the line below. The"},
              {13, 22, "name can be up to 15 characters long."},
              {0, 0, ""}},
    .lineCount = 2,
    .maxLength = PcLabelLength,
    .editColumn = 33,
    .clearOnFirstKey = 1,
};

static_assert(LabelPrompt.maxLength < WorkBufferBytes && NamePrompt.maxLength < WorkBufferBytes &&
              PcNamePrompt.maxLength < WorkBufferBytes);

constexpr char UndefinedLabel[] = "undefined";

// Runs the dialog on `text` (at most layout.maxLength characters kept);
// true when it was left with Enter, the result then in WorkBuffer.
bool RunPrompt(const PromptLayout& layout, const char* text) {
    HelpContext = layout.help;
    SaveScreen();
    ClearBox(WorkAreaTop, 1, WorkAreaBottom, ScreenColumns, AttributeGreyOnBlack);
    DrawWindow(DialogTop, DialogLeft, WindowBottom, DialogRight, ColorSet.windowFrame);
    WriteText(layout.title, ColorSet.windowTitle, DialogTop, layout.titleColumn);
    for (uint16_t i = 0; i < layout.lineCount; ++i) {
        WriteText(layout.lines[i].text, ColorSet.windowText, layout.lines[i].row, layout.lines[i].column);
    }
    WriteText(EntryLegend, ColorSet.windowFrame, LegendRow, EntryLegendColumn);
    CopyBounded(WorkBuffer, layout.maxLength + 1u, text);
    EditLine(WorkBuffer, layout.maxLength, EditRow, layout.editColumn, layout.clearOnFirstKey);
    bool accepted = EditCancelled == 0;
    if (accepted) {
        descriptionModified = 1;
    } else {
        KeyChar = 0;  // the Esc that cancelled must not also leave the editor
    }
    return accepted;
}

}  // namespace

void EnterPrinterName(char* name) {
    if (RunPrompt(NamePrompt, name)) {
        CopyBounded(name, PrinterNameLength + 1, WorkBuffer);
        UpperCaseText(name);
    }
    RestoreScreen();
}

void EnterPrinterLabel(char* label) {
    if (RunPrompt(LabelPrompt, label)) CopyBounded(label, LabelLength + 1, WorkBuffer);
    RestoreScreen();
}

void EnterPcName(char* pcLabel) {
    if (RunPrompt(PcNamePrompt, pcLabel)) {
        bool onlyBlanks = true;
        for (uint16_t i = 0; WorkBuffer[i] != '\0'; ++i) {
            if (WorkBuffer[i] != ' ') onlyBlanks = false;
        }
        CopyBounded(pcLabel, PcLabelLength + 1, onlyBlanks ? UndefinedLabel : WorkBuffer);
        // Always 15 characters, blank-padded, and the NUL.
        uint16_t length = 0;
        while (pcLabel[length] != '\0') ++length;
        for (; length < PcLabelLength; ++length) pcLabel[length] = ' ';
        pcLabel[PcLabelLength] = '\0';
    }
    RestoreScreen();
}

}  // namespace mv
