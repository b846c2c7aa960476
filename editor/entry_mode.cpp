// The entry mode in use, the Change Entry Mode window and the whole-number
// prompt it uses.
#include "editor/entry_mode.h"

#include <cstdint>

#include "frame/frame_variables.h"
#include "frame/main_menu.h"
#include "frame/permanent_choices.h"
#include "help/help_variables.h"
#include "screen/dialog_layout.h"
#include "screen/line_editor.h"
#include "screen/message_box.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"

namespace mv {

namespace {

constexpr int16_t EntryModeHelp = 803;

// The number prompt: five characters, and the largest number it takes
// whatever the bounds (a signed 16-bit word's).
constexpr uint16_t NumberFieldLength = 5;
constexpr uint32_t LargestNumber = 32767;

// The window.
constexpr uint16_t WindowTop = 10;
constexpr uint16_t WindowLeft = 5;
constexpr uint16_t WindowBottom = 24;
constexpr uint16_t WindowRight = 76;
constexpr uint16_t TitleColumn = 31;
constexpr uint16_t ChoiceRow = 22;
constexpr uint16_t ChoiceColumn = 36;

struct WindowLine {
    uint16_t row;
    uint16_t column;
    const char* text;
};

// The explanation, in windowText.
constexpr WindowLine ExplanationLines[] = {
    {11, 8, "The Entry Mode is the format in which you want to enter printer"},
    {12, 8, "control codes. Miravo supports three modes of entry :"},
    {13, 30, "1) Hexadecimal mode"},
    {14, 30, "2) Decimal mode"},
    {15, 30, "3) ASCII mode"},
    {16, 8, "Codes are entered as decimal numbers in Decimal Mode and as"},
    {17, 8, "hexadecimal numbers in Hexadecimal Mode. ASCII mode allows you to"},
    {18, 8, "enter the codes by pressing the keyboard key corresponding to the"},
    {19, 8, "ASCII character you want to generate."},
};
static_assert(sizeof(ExplanationLines) / sizeof(ExplanationLines[0]) == 9);

// The prompt lines, in windowEmphasis.
constexpr WindowLine PromptLines[] = {
    {21, 15, "Enter your choice of an entry mode on the line below :"},
    {23, EntryLegendColumn, EntryLegend},
};
static_assert(sizeof(PromptLines) / sizeof(PromptLines[0]) == 2);

// The prompt's text: five characters and the NUL.
char NumberText[NumberFieldLength + 1] = {};

// `value` in decimal into NumberText (five digits at most).
void FormatNumber(uint16_t value) {
    char digits[NumberFieldLength] = {};
    uint16_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value = static_cast<uint16_t>(value / 10);
    } while (value != 0 && count < NumberFieldLength);
    for (uint16_t i = 0; i < count; ++i) NumberText[i] = digits[count - 1 - i];
    NumberText[count] = '\0';
}

// The decimal digits of NumberText read in order as one number, every
// other character skipped; false when there is no digit at all. The
// number stops growing once it is past any number the prompt takes.
bool ReadNumber(uint32_t& number) {
    bool anyDigit = false;
    number = 0;
    for (const char* c = NumberText; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') continue;
        anyDigit = true;
        if (number <= LargestNumber) number = number * 10 + static_cast<uint32_t>(*c - '0');
    }
    return anyDigit;
}

}  // namespace

// The entry mode in use, read from the permanent choices each time it is
// needed: 1 is Hexadecimal, 2 Decimal, every other value ASCII.
EntryMode CurrentMode() {
    switch (PermanentChoices.CurrentEntryMode) {
        case static_cast<uint16_t>(EntryMode::Hexadecimal):
            return EntryMode::Hexadecimal;
        case static_cast<uint16_t>(EntryMode::Decimal):
            return EntryMode::Decimal;
        default:
            return EntryMode::Ascii;
    }
}

void EnterNumber(uint16_t& value, uint16_t minimum, uint16_t maximum, uint16_t row, uint16_t column) {
    FormatNumber(value);
    uint32_t number = 0;
    do {
        EditLine(NumberText, NumberFieldLength, row, column, 1);
        if (EditCancelled != 0) return;
        EntryAccepted = ReadNumber(number) ? 1 : 0;
        if (EntryAccepted == 0) {
            ShowMessage(MessageNoNumber);
        } else if (number > LargestNumber || number < minimum || number > maximum) {
            ShowMessage(MessageOutOfRange);
            EntryAccepted = 0;
        }
    } while (EntryAccepted == 0);
    value = static_cast<uint16_t>(number);
    EntryAccepted = 1;
}

void ChangeEntryMode() {
    HelpContext = EntryModeHelp;
    SaveScreen();
    ClearBox(WorkAreaTop, 1, WorkAreaBottom, ScreenColumns, ColorSet.windowFrame);
    DrawWindow(WindowTop, WindowLeft, WindowBottom, WindowRight, ColorSet.windowFrame);
    WriteText(" Change Entry Mode ", ColorSet.windowTitle, WindowTop, TitleColumn);
    for (const WindowLine& line : ExplanationLines) {
        WriteText(line.text, ColorSet.windowText, line.row, line.column);
    }
    for (const WindowLine& line : PromptLines) {
        WriteText(line.text, ColorSet.windowEmphasis, line.row, line.column);
    }

    EnterNumber(PermanentChoices.CurrentEntryMode, static_cast<uint16_t>(EntryMode::Hexadecimal),
                static_cast<uint16_t>(EntryMode::Ascii), ChoiceRow, ChoiceColumn);

    // The menu line is rebuilt whether or not the choice was made.
    BuildEntryModeLine();
    // Started by the word processor: it and later runs share the new mode.
    // Where MV.SYS cannot take it, the mode holds for this run only, and
    // the user is told so.
    if (EditCancelled == 0 && StandAlone == 0 && !WritePermanentChoices(PermanentChoicesPath)) {
        ShowMessage(MessageChoicesNotKept);
    }
    RestoreScreen();
}

}  // namespace mv
