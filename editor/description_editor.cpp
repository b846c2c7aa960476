// The five-page editor of the current description: PgUp and PgDn turn the
// pages (and wrap), Up and Down move the highlight (and wrap), Enter opens
// the prompt that suits the item, Esc leaves.
#include "editor/description_editor.h"

#include <algorithm>

#include "editor/code_entry.h"
#include "editor/code_text.h"
#include "editor/editor_pages.h"
#include "editor/editor_variables.h"
#include "editor/entry_mode.h"
#include "editor/text_prompts.h"
#include "help/help_variables.h"
#include "interrupts/interrupt_variables.h"
#include "interrupts/mouse_mode.h"
#include "printer/printer_variables.h"
#include "screen/color_set.h"
#include "screen/dialog_layout.h"
#include "screen/keyboard.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"
#include "screen/sound.h"
#include "text_and_files/text_and_paths.h"

namespace mv {

// Draws the current description one page at a time and runs the key loop that changes it. The
// layout comes from EditorPageTable: each entry gives a row, a caption and a kind, and the kind
// selects both how ShowValue displays the item and how ChangeItem alters it. EditDescription binds
// the tables, draws the fixed frames, then reads keys until Esc; a page turn or a change redraws
// the whole page area, while a highlight move rewrites only captions. The page and item numbers
// here count from 1 and are shared by drawing and key handling.
uint16_t editorPage = 1;
uint16_t editorItem[EditorPages] = {1, 1, 1, 1, 1};

namespace {

constexpr int16_t EditorHelp = 804;

constexpr uint16_t TitleRow = 2;
constexpr uint16_t TitleColumn = 22;
constexpr uint16_t PageLineRow = 3;
constexpr uint16_t PageLineColumn = 32;
constexpr uint16_t PageAreaTop = 5;
constexpr uint16_t PageAreaBottom = 21;
constexpr uint16_t InstructionTop = 22;
constexpr uint16_t FirstInstructionRow = 23;
constexpr uint16_t SecondInstructionRow = 24;
constexpr uint16_t FirstInstructionColumn = 4;
constexpr uint16_t SecondInstructionColumn = 5;

// The last column a code may end before the next one goes to the next row.
constexpr uint16_t LastCodeColumn = 79;
constexpr uint16_t RoomForACode = 3;  // kept free on a row for the next code
constexpr uint16_t CodeGap = 1;       // the blank after each code on a page, in every mode
constexpr uint8_t DecimalBase = 10;

constexpr char Title[] = "Miravo Printer Description Facility";
constexpr char FirstInstruction[] = "Use PgUp and PgDn to change pages, arrow keys to highlight what you want";
constexpr char SecondInstruction[] = "to change, Enter to make the change and Esc to return to the main menu.";
constexpr char NotNamed[] = "Not named!";
constexpr char NotLabeled[] = "Not labeled!";
// Padded to the length of "Yes", so either answer fully covers the other.
constexpr char AnswerYes[] = "Yes";
constexpr char AnswerNo[] = "No ";

// Requires editorPage in 1..EditorPages, as nothing is checked here. DrawEditorPage puts a bad
// number right before it uses this.
const EditorPageEntry& CurrentPage() { return EditorPageTable[editorPage - 1]; }

// Returns a reference, so callers move the highlight by assigning to it, and each page keeps its
// own.
uint16_t& CurrentItem() { return editorItem[editorPage - 1]; }

// A highlighted item out of its page's range (it cannot be, but the
// numbers are plain words) is taken as the first.
const EditorItemEntry& CurrentEntry() {
    uint16_t& item = CurrentItem();
    // The correction is stored, not just used for this call, so later arithmetic on the item also
    // starts from a valid number.
    if (item < 1 || item > CurrentPage().itemCount) item = 1;
    return CurrentPage().items[item - 1];
}

void WriteCaption(const EditorItemEntry& entry, uint8_t attribute) {
    WriteText(entry.caption, attribute, entry.row, CaptionColumn);
}

// A text field of the record shown as it stands, but never more than its
// own characters, whatever a loaded file put in it.
void WriteBoundedText(const char* text, std::size_t limit, uint16_t row, uint16_t column) {
    char shown[LabelLength + 1];
    // The size passed counts the terminator: one more than the characters wanted, and never more
    // than the buffer holds even if the limit exceeds LabelLength.
    CopyBounded(shown, std::min(limit, LabelLength) + 1, text);
    WriteText(shown, ColorSet.windowText, row, column);
}

// The kind must be tested before a field is used: the member pointer in codes is null for
// everything but ItemKind::Codes, and pcIndex means something only for the two pc kinds.
void ShowValue(const EditorItemEntry& entry) {
    switch (entry.kind) {
        case ItemKind::Name:
            // The name is held in printerName, apart from CurrentDescription, where the label is.
            WriteText(printerName[0] == '\0' ? NotNamed : printerName, ColorSet.windowText, entry.row, NameColumn);
            break;
        case ItemKind::Label:
            if (CurrentDescription.label[0] == '\0') {
                WriteText(NotLabeled, ColorSet.windowText, entry.row, NameColumn);
            } else {
                WriteBoundedText(CurrentDescription.label, LabelLength, entry.row, NameColumn);
            }
            break;
        case ItemKind::IbmGraphics:
            WriteText(HasIbmGraphics() ? AnswerYes : AnswerNo, ColorSet.windowText, entry.row, IbmAnswerColumn);
            break;
        case ItemKind::Codes:
            ShowCodeString(CurrentDescription.*entry.codes, entry.row);
            break;
        case ItemKind::PcLabel:
            WriteBoundedText(PcLabelTable[entry.pcIndex], PcLabelLength, entry.row, ValueColumn);
            break;
        case ItemKind::PcCodes:
            ShowCodeString(*PcCodeTable[entry.pcIndex], entry.row);
            break;
    }
}

void ChangeItem(const EditorItemEntry& entry) {
    switch (entry.kind) {
        case ItemKind::Name:
            EnterPrinterName(printerName);
            break;
        case ItemKind::Label:
            EnterPrinterLabel(CurrentDescription.label);
            break;
        case ItemKind::IbmGraphics:
            // The answer has two values, so Enter flips it at once without a prompt. No editor
            // runs that could note the change, so the modified flag is set here; for code strings
            // EditCodes sets it on acceptance.
            SetIbmGraphics(!HasIbmGraphics());
            descriptionModified = 1;
            break;
        case ItemKind::Codes:
            EnterCodeString(CurrentDescription.*entry.codes);
            break;
        case ItemKind::PcLabel:
            EnterPcName(PcLabelTable[entry.pcIndex]);
            break;
        case ItemKind::PcCodes:
            EnterCodeString(*PcCodeTable[entry.pcIndex]);
            break;
    }
}

// Up and Down: only the two captions change.
void MoveHighlight(bool down) {
    uint16_t& item = CurrentItem();
    uint16_t last = CurrentPage().itemCount;
    // The old caption must lose its highlight before item changes, since CurrentEntry finds it
    // through that same number. This call also brings an out-of-range item back to 1 before the
    // steps below.
    WriteCaption(CurrentEntry(), ColorSet.windowText);
    if (down) {
        // On a page of six items, Down from 6 gives 1 and Up from 1 gives 6. Testing before the
        // step keeps the unsigned number from reaching 0.
        item = item >= last ? 1 : static_cast<uint16_t>(item + 1);
    } else {
        item = item <= 1 ? last : static_cast<uint16_t>(item - 1);
    }
    WriteCaption(CurrentEntry(), ColorSet.windowTitle);
}

void WrongKey() { Tone(MiddleNote); }

}  // namespace

char HexDigit(uint8_t value) {
    // Only the low four bits count, so a caller can pass a whole byte to get its second digit: 1Bh
    // gives 'B', and 1Bh shifted right by four gives '1'.
    value &= 0x0F;
    return static_cast<char>(value < DecimalBase ? '0' + value : 'A' + (value - DecimalBase));
}

void ShowCodeString(const CodeString& codes, uint16_t row) {
    const uint8_t attribute = ColorSet.windowText;
    const EntryMode mode = CurrentMode();
    uint16_t column = ValueColumn;
    for (uint8_t code : codes.codes) {
        if (code == CodeStringEnd) break;
        const CodeCharacters text = CodeAsText(code, mode);
        for (uint16_t i = 0; i < text.count; ++i)
            PutCell(text.characters[i], attribute, row, static_cast<uint16_t>(column + i));
        column = static_cast<uint16_t>(column + text.count + CodeGap);
        // The next code goes to the next row when it might not end before column 79.
        if (column + RoomForACode > LastCodeColumn) {
            ++row;
            column = ValueColumn;
        }
    }
}

void DrawEditorPage() {
    if (editorPage < 1 || editorPage > EditorPages) editorPage = 1;
    char pageLine[] = "Page 1 of 5 pages";
    // Overwrites the '1' in the text. One character is enough only while EditorPages is below 10.
    pageLine[5] = static_cast<char>('0' + editorPage);
    WriteText(pageLine, ColorSet.windowText, PageLineRow, PageLineColumn);
    // Clearing the area first removes the previous page and the tail of any longer old value. It
    // ends one row above the instruction window, which therefore stays on screen.
    ClearBox(PageAreaTop, 1, PageAreaBottom, ScreenColumns, ColorSet.windowFrame);

    const EditorPageEntry& page = CurrentPage();
    for (uint16_t i = 0; i < page.itemCount; ++i) WriteCaption(page.items[i], ColorSet.windowText);
    // Must follow the loop, which has just drawn this caption in the plain colour as well.
    WriteCaption(CurrentEntry(), ColorSet.windowTitle);
    for (uint16_t i = 0; i < page.itemCount; ++i) ShowValue(page.items[i]);
}

void EditDescription() {
    // The tables are bound at start-up; binding them again costs nothing
    // and keeps the editor sound if it is ever opened first.
    BindDescriptionTables();

    ClearBox(1, 1, WorkAreaBottom, ScreenColumns, ColorSet.windowFrame);
    DrawWindow(1, 1, TitleWindowBottom, ScreenColumns, ColorSet.windowFrame);
    WriteText(Title, ColorSet.windowTitle, TitleRow, TitleColumn);
    DrawWindow(InstructionTop, 1, WorkAreaBottom, ScreenColumns, ColorSet.windowFrame);
    WriteText(FirstInstruction, ColorSet.windowText, FirstInstructionRow, FirstInstructionColumn);
    WriteText(SecondInstruction, ColorSet.windowText, SecondInstructionRow, SecondInstructionColumn);
    // Only the page starts afresh; editorItem is left alone, so each page reopens on the item last
    // highlighted there.
    editorPage = 1;
    DrawEditorPage();

    for (;;) {
        // Set again on each pass because the prompts change them: EnterCodeString sets its own
        // help number and EditCodes its own mouse mode.
        HelpContext = EditorHelp;
        MouseMode = MouseVerticalList;
        while (KeyWaiting() == 0) {
        }
        ReadKey();
        if (KeyExtended != 0) {
            // TranslateKey has to run before CurrentKeyCode is examined. The continue after the
            // switch keeps an extended key from also being tested as a character.
            TranslateKey();
            switch (CurrentKeyCode) {
                case KeyCode::KeyPgUp:
                    editorPage = editorPage <= 1 ? EditorPages : static_cast<uint16_t>(editorPage - 1);
                    DrawEditorPage();
                    break;
                case KeyCode::KeyPgDn:
                    editorPage = editorPage >= EditorPages ? 1 : static_cast<uint16_t>(editorPage + 1);
                    DrawEditorPage();
                    break;
                case KeyCode::KeyUp:
                    MoveHighlight(false);
                    break;
                case KeyCode::KeyDown:
                    MoveHighlight(true);
                    break;
                default:
                    WrongKey();
                    break;
            }
            continue;
        }
        if (KeyChar == CharEnter) {
            ChangeItem(CurrentEntry());
            // Redrawn whether the prompt was accepted or cancelled, so the page shows the values
            // as they now stand.
            DrawEditorPage();
        } else if (KeyChar == CharEsc) {
            return;
        } else {
            WrongKey();
        }
    }
}

}  // namespace mv
