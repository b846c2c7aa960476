// The opening screen with its question, and the main menu ("Choose").
#include "frame/main_menu.h"

#include "editor/entry_mode.h"
#include "frame/frame_variables.h"
#include "help/help_variables.h"
#include "interrupts/interrupt_variables.h"
#include "interrupts/mouse_mode.h"
#include "screen/color_set.h"
#include "screen/dialog_layout.h"
#include "screen/keyboard.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"
#include "screen/sound.h"
#include "text_and_files/text_and_paths.h"

namespace mv {

// Draws the two full screens that come before the editing work and turns keys into a decision. The
// yes/no answer is handed back as a value, while the menu leaves its result in MenuChoice, which
// the menu loop reads once RunMainMenu returns. Both screens share the title drawing and the key
// wait, and both set HelpContext and redraw from the top row down. EntryModeLine has to be built
// before the menu is drawn, since the menu only copies its text to the screen.
uint16_t MenuChoice = MenuCreate;
char EntryModeLine[64] = {};

namespace {

constexpr int16_t MenuHelp = 800;
constexpr int16_t OpeningHelp = 801;

constexpr uint16_t TitleWidth = 78;
constexpr uint16_t ItemColumn = 5;
constexpr uint16_t FirstItemRow = 9;  // the menu's item n stands at row 8 + n
constexpr uint16_t YesNoAnswerRow = 23;
// The question starts at column 24 and is 32 characters long with its final blank, so the answer
// stands at 24 + 32 = 56.
constexpr uint16_t YesNoAnswerColumn = 56;

constexpr const char* Title = "Miravo Printer Description Facility";
constexpr const char* Purpose = "The Miravo Printer Description Facility is used to : ";
constexpr const char* CreateItem = "1) Create a printer description for a printer not currently described";
constexpr const char* ModifyItem = "2) Modify an existing description to reflect new or additional features";
constexpr const char* ReturnItem = "4) Return to Miravo";
constexpr const char* Question = "Do you want to continue ? (Y/N) ";
constexpr const char* ChooseTitle = " Choose ";
// The arrows are the code-page-437 characters 19h and 18h.
constexpr const char* ArrowHint = "Use the \x19 and \x18 arrow keys to highlight your choice.";
constexpr const char* EnterHint = "Press Enter to select your choice.";

constexpr const char* EntryModePrefix = "3) Change current entry mode from ";
constexpr const char* YesNoKeys = "YyNn";
constexpr const char* YesKeys = "Yy";

// The title line that both screens share: the window and the centred title.
void DrawTitle() {
    ClearBox(1, 1, WorkAreaBottom, ScreenColumns, AttributeGreyOnBlack);
    DrawWindow(1, 1, TitleWindowBottom, ScreenColumns, ColorSet.windowFrame);
    // 78 characters and the NUL; written from column 2, the centred text fills columns 2 to 79.
    char centred[TitleWidth + 1] = {};
    CopyBounded(centred, Title);
    CentreText(centred, TitleWidth);
    WriteText(centred, ColorSet.windowTitle, 2, 2);
}

const char* MenuItemText(uint16_t item) {
    switch (item) {
        case MenuCreate:
            return CreateItem;
        case MenuModify:
            return ModifyItem;
        case MenuEntryMode:
            return EntryModeLine;
        default:
            return ReturnItem;
    }
}

// Item 1 lands on row 9 and item 4 on row 12, inside the window drawn from row 8 to row 13. The
// attribute alone makes a line look highlighted or plain.
void WriteMenuItem(uint16_t item, uint8_t attribute) {
    WriteText(MenuItemText(item), attribute, static_cast<uint16_t>(FirstItemRow + item - 1), ItemColumn);
}

// Returns only after a key has been read; the callers then judge it by KeyExtended and KeyChar.
void WaitForKey() {
    while (KeyWaiting() == 0) {
    }
    ReadKey();
}

}  // namespace

// Call it again after each change of CurrentEntryMode, or the menu goes on naming the old mode. A
// value such as 0 or 7 gives "ASCII", in step with CurrentMode.
void BuildEntryModeLine() {
    const char* modeName = "ASCII";  // every value but 1 and 2
    if (PermanentChoices.CurrentEntryMode == static_cast<uint16_t>(EntryMode::Hexadecimal)) modeName = "Hexadecimal";
    if (PermanentChoices.CurrentEntryMode == static_cast<uint16_t>(EntryMode::Decimal)) modeName = "Decimal";
    // The prefix has 34 characters and "Hexadecimal" 11; the strict comparison leaves room for the
    // NUL.
    static_assert(sizeof(EntryModeLine) > 34 + 11, "the prefix and the longest mode name fit");
    CopyBounded(EntryModeLine, EntryModePrefix);
    AppendBounded(EntryModeLine, modeName);
}

void ShowOpeningScreen() {
    HelpContext = OpeningHelp;
    DrawTitle();
    DrawWindow(8, 2, 12, 78, ColorSet.windowFrame);
    WriteText(Purpose, ColorSet.windowText, 9, 14);
    WriteText(CreateItem, ColorSet.windowText, 10, ItemColumn);
    WriteText(ModifyItem, ColorSet.windowText, 11, ItemColumn);
    DrawWindow(22, 6, 25, 76, ColorSet.windowFrame);
    WriteText(Question, ColorSet.windowText, 23, 24);
    // The cursor shows right after the question.
    SetCursorPosition(YesNoAnswerRow, YesNoAnswerColumn);
    SetCursorShape(HalfCursor);
}

int AskYesNo() {
    // The caller's mouse mode is put back after the loop, whose only way out is an accepted key.
    const uint16_t keptMouseMode = MouseMode;
    MouseMode = MouseYesNo;  // left button "Y", right button "N"
    for (;;) {
        WaitForKey();
        // KeyExtended is tested first, so an extended key is refused whatever KeyChar holds.
        if (KeyExtended == 0 && CharInSet(YesNoKeys, KeyChar) != 0) break;
        Tone(HighNote);
    }
    MouseMode = keptMouseMode;
    return CharInSet(YesKeys, KeyChar);
}

// The search stops at the NUL before comparing it, so character 0 is never found, and an empty set
// gives 0.
int CharInSet(const char* set, uint8_t character) {
    for (; *set != '\0'; ++set) {
        // The cast keeps characters above 127 comparable where plain char is signed.
        if (static_cast<uint8_t>(*set) == character) return 1;
    }
    return 0;
}

void RunMainMenu() {
    HelpContext = MenuHelp;
    DrawTitle();
    // The opening screen left the cursor showing after its question.
    SetCursorShape(HiddenCursor);
    DrawWindow(8, 2, 13, 78, ColorSet.windowFrame);
    for (uint16_t item = MenuCreate; item <= MenuReturn; ++item) WriteMenuItem(item, ColorSet.windowText);
    WriteMenuItem(MenuChoice, ColorSet.windowTitle);  // the highlight
    DrawWindow(22, 6, 25, 76, ColorSet.windowFrame);
    WriteText(ChooseTitle, ColorSet.windowTitle, 22, 37);
    WriteText(ArrowHint, ColorSet.windowText, 23, 15);
    WriteText(EnterHint, ColorSet.windowText, 24, 26);

    for (;;) {
        MouseMode = MouseVerticalList;
        WaitForKey();
        if (KeyExtended != 0) {
            // No extended key ends the menu; only the two changed lines
            // are written again.
            TranslateKey();
            // The old line must lose its highlight before MenuChoice changes, or two lines would
            // stay highlighted. After a key that moves nothing, the same line is simply
            // highlighted again below.
            WriteMenuItem(MenuChoice, ColorSet.windowText);
            if (CurrentKeyCode == KeyCode::KeyUp) {
                // The choice wraps: Up on 1 goes to 4, and Down on 4 goes to 1.
                MenuChoice = MenuChoice > MenuCreate ? static_cast<uint16_t>(MenuChoice - 1) : MenuReturn;
            } else if (CurrentKeyCode == KeyCode::KeyDown) {
                MenuChoice = MenuChoice < MenuReturn ? static_cast<uint16_t>(MenuChoice + 1) : MenuCreate;
            } else {
                Tone(MiddleNote);
            }
            WriteMenuItem(MenuChoice, ColorSet.windowTitle);
            continue;
        }
        if (KeyChar == CharEnter) return;
        if (KeyChar == CharEsc) {
            MenuChoice = MenuReturn;
            return;
        }
        if (KeyChar >= '1' && KeyChar <= '4') {
            // A digit chooses at once, without Enter: '3' - '0' is 3, the entry mode. The
            // highlight is not redrawn here; the next visit shows it on the new line.
            MenuChoice = static_cast<uint16_t>(KeyChar - '0');
            return;
        }
        Tone(MiddleNote);
    }
}

}  // namespace mv
