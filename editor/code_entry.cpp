// Control-code entry: the instruction window of the entry mode in use and
// the code editor, which edits the code string as one line of 135 cells
// and parses it back on Enter. Esc is a code here (in ASCII mode); only
// Alt+Esc cancels.
#include "editor/code_entry.h"

#include <algorithm>
#include <iterator>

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

namespace mv {

namespace {

// The instruction windows.
constexpr uint16_t WindowTop = 10;
constexpr uint16_t WindowLeft = 9;
constexpr uint16_t WindowRight = 73;
constexpr uint16_t FirstTextRow = 12;
constexpr uint16_t TextColumn = 11;
constexpr uint16_t LastLineColumn = 34;
constexpr uint16_t EditColumn = 10;
constexpr uint16_t MostTextLines = 9;

struct EntryWindow {
    int16_t help = 0;
    uint16_t bottom = 0;
    const char* title = "";
    uint16_t titleColumn = 0;
    uint16_t editRow = 0;
    uint16_t lineCount = 0;  // the last line stands at column 34
    const char* lines[MostTextLines] = {};
};

constexpr const char* FirstLine = "Enter the printer control codes into the line below. Each";
constexpr const char* NumbersLine3 = "Separate each number with one space. You are limited to 32";
constexpr const char* NumbersLine4 = "numbers per code. Press Enter to accept your codes. To cancel";

constexpr EntryWindow HexadecimalWindow{
    .help = 807,
    .bottom = 20,
    .title = " Hexadecimal Entry Mode ",
    .titleColumn = 29,
    .editRow = 18,
    .lineCount = 5,
    .lines = {FirstLine, "code should be entered as a hexadecimal number (i.e 0 1A 19).", NumbersLine3, NumbersLine4,
              "press Alt+Esc"},
};
constexpr EntryWindow DecimalWindow{
    .help = 805,
    .bottom = 20,
    .title = " Decimal Entry Mode ",
    .titleColumn = 31,
    .editRow = 18,
    .lineCount = 5,
    .lines = {FirstLine, "code should be entered as a decimal number (i.e 0 123 19).", NumbersLine3, NumbersLine4,
              "press Alt+Esc"},
};
constexpr EntryWindow AsciiWindow{
    .help = 806,
    .bottom = 23,
    .title = " ASCII Entry Mode ",
    .titleColumn = 32,
    .editRow = 21,
    .lineCount = 9,
    .lines = {FirstLine, "code should be entered as an ASCII character by pressing the",
              "keyboard key that corresponds to the ASCII character you want",
              "to enter. You can enter control characters using the Ctl key",
              "with a keyboard key. The Esc key generates the ESC ASCII code.",
              "DO NOT separate each character with a space, as the space is a",
              "valid ASCII character. You are limited to 32 ASCII characters",
              "per code. Press Enter to accept your codes. To cancel, press", "Alt+Esc"},
};
// The editor's legend falls on the window's bottom frame row.
static_assert(HexadecimalWindow.editRow + 2 == HexadecimalWindow.bottom);
static_assert(DecimalWindow.editRow + 2 == DecimalWindow.bottom);
static_assert(AsciiWindow.editRow + 2 == AsciiWindow.bottom);
static_assert(FirstTextRow + AsciiWindow.lineCount - 1 < AsciiWindow.editRow);

// The code editor.
constexpr uint16_t LastCell = CodeLineCells - 1;  // 134
constexpr uint16_t ShownCells = 63;
constexpr uint16_t LastShownOffset = ShownCells - 1;
constexpr uint16_t LegendRowOffset = 2;
constexpr uint16_t LegendColumn = 14;
// → and ← are the code-page-437 characters 1Ah and 1Bh.
constexpr char Legend[] = " \x1A  \x1B  Home  End  Ins  Del  Backspace  Enter  Alt+Esc ";
static_assert(sizeof(Legend) - 1 == 54);

constexpr uint8_t EscCode = 0x1B;
constexpr uint8_t CtrlAtLetter = '@';
constexpr uint8_t FirstCtrlKeyCharacter = 2;  // KeyCtrlB is control character 2

struct CodeLine {
    uint8_t cells[CodeLineCells * BytesPerCell] = {};
    uint16_t length = 0;  // up to and including the last non-blank cell
    uint16_t cursor = 0;  // 0..134
    bool insert = true;

    uint8_t Character(uint16_t index) const { return cells[index * BytesPerCell]; }
    void SetCharacter(uint16_t index, uint8_t character) { cells[index * BytesPerCell] = character; }
    void RemoveCell(uint16_t index) {
        for (uint16_t i = index; i < LastCell; ++i) SetCharacter(i, Character(i + 1));
        SetCharacter(LastCell, Blank);
    }
    void Recount() {
        length = CodeLineCells;
        while (length > 0 && Character(length - 1) == Blank) --length;
    }
};

void ShowLine(const CodeLine& line, uint16_t row, uint16_t column) {
    uint16_t firstShown = line.cursor > LastShownOffset ? static_cast<uint16_t>(line.cursor - LastShownOffset) : 0;
    PutCells(line.cells + firstShown * BytesPerCell, ShownCells, row, column);
    uint16_t offset = line.cursor >= LastShownOffset ? LastShownOffset : line.cursor;
    SetCursorPosition(row, static_cast<uint16_t>(column + offset));
}

void WrongCharacter() { Tone(MiddleNote); }

// Enters one character, or a caret and its letter as one unit, at the
// cursor. A unit never starts on the last cell: it would not fit.
void EnterCells(CodeLine& line, uint8_t first, uint8_t second, uint16_t width) {
    if (width == 2 && line.cursor == LastCell) {
        WrongCharacter();
        return;
    }
    if (line.insert && line.cursor <= line.length) {
        for (uint16_t i = LastCell; i >= line.cursor + width; --i) line.SetCharacter(i, line.Character(i - width));
    }
    line.SetCharacter(line.cursor, first);
    if (width == 2) line.SetCharacter(line.cursor + 1, second);
    line.cursor = static_cast<uint16_t>(line.cursor + width);
    if (line.cursor > LastCell) line.cursor = LastCell;
}

void EnterControl(CodeLine& line, uint8_t control, EntryMode mode) {
    if (mode != EntryMode::Ascii) {
        WrongCharacter();
        return;
    }
    EnterCells(line, Caret, static_cast<uint8_t>(control + CaretOffset), 2);
}

// The extended keys; true when the edit is to end, cancelled.
bool ExtendedKey(CodeLine& line, EntryMode mode) {
    TranslateKey();
    uint16_t code = static_cast<uint16_t>(CurrentKeyCode);
    if (code <= static_cast<uint16_t>(KeyCode::KeyCtrlUnderscore)) {
        EnterControl(line, static_cast<uint8_t>(code + FirstCtrlKeyCharacter), mode);
        return false;
    }
    switch (CurrentKeyCode) {
        case KeyCode::KeyCtrlAt:
            EnterControl(line, CtrlAtLetter - CaretOffset, mode);
            break;
        case KeyCode::KeyLeft:
            if (line.cursor > 0) --line.cursor;
            break;
        case KeyCode::KeyRight:
            if (line.cursor < LastCell) ++line.cursor;
            break;
        case KeyCode::KeyHome:
            line.cursor = 0;
            break;
        case KeyCode::KeyEnd:
            line.cursor = line.length < LastCell ? line.length : LastCell;
            break;
        case KeyCode::KeyIns:
            line.insert = !line.insert;
            SetCursorShape(line.insert ? UnderlineCursor : HalfCursor);
            break;
        case KeyCode::KeyDel:
            if (line.cursor < line.length) line.RemoveCell(line.cursor);
            break;
        case KeyCode::KeyAltEsc:
            return true;
        default:
            Tone(LowNote);
            break;
    }
    return false;
}

void Backspace(CodeLine& line, EntryMode mode) {
    if (line.cursor == 0) return;
    --line.cursor;
    line.RemoveCell(line.cursor);
    // A control code goes whole: its caret with it.
    if (mode == EntryMode::Ascii && line.cursor > 0 && line.Character(line.cursor - 1) == Caret) {
        --line.cursor;
        line.RemoveCell(line.cursor);
    }
}

}  // namespace

void EditCodes(CodeString& codes, uint16_t row, uint16_t column) {
    const EntryMode mode = CurrentMode();
    CodeLine line;
    uint8_t text[CodeLineCells];
    uint16_t written = CodeStringToText(codes, mode, text);
    uint8_t opened[CodeLineCells];
    std::copy(std::begin(text), std::end(text), std::begin(opened));
    for (uint16_t i = 0; i < CodeLineCells; ++i) {
        line.cells[i * BytesPerCell] = text[i];
        line.cells[i * BytesPerCell + 1] = ColorSet.inputField;
    }
    // The cursor stands behind the last code (and its separating blank);
    // the line itself ends at its last non-blank cell.
    line.Recount();
    line.cursor = written < LastCell ? written : LastCell;

    WriteText(Legend, ColorSet.windowFrame, static_cast<uint16_t>(row + LegendRowOffset), LegendColumn);
    uint16_t keptShape = GetCursorShape();
    SetCursorShape(UnderlineCursor);
    uint16_t keptRow = GetCursorRow();
    uint16_t keptColumn = GetCursorColumn();
    CtrlAPressed = 0;
    MouseMode = MouseCodeEntry;

    bool cancelled = false;
    for (;;) {
        ShowLine(line, row, column);
        while (CtrlAPressed == 0 && KeyWaiting() == 0) {
        }
        if (CtrlAPressed != 0) {
            // Ctrl+A never reaches the ring; the keyboard layer only flags it.
            CtrlAPressed = 0;
            EnterControl(line, CharCtrlA, mode);
        } else {
            ReadKey();
            if (KeyExtended != 0) {
                if (ExtendedKey(line, mode)) {
                    cancelled = true;
                    break;
                }
            } else if (KeyChar == CharEnter) {
                break;
            } else if (KeyChar == CharBackspace) {
                Backspace(line, mode);
            } else if (KeyChar == CharEsc) {
                EnterControl(line, EscCode, mode);
            } else if (KeyChar < FirstPrintable) {
                WrongCharacter();
            } else {
                EnterCells(line, KeyChar, 0, 1);
            }
        }
        line.Recount();
    }

    SetCursorPosition(keptRow, keptColumn);
    SetCursorShape(keptShape);
    if (cancelled) {
        EditCancelled = 1;
        EntryAccepted = 0;
        KeyChar = 0;
        return;
    }
    EditCancelled = 0;
    EntryAccepted = 1;
    descriptionModified = 1;
    for (uint16_t i = 0; i < CodeLineCells; ++i) text[i] = line.Character(i);
    // ASCII mode shows some codes in a form its reading does not give back
    // (a caret followed by a character reads as one control code, a blank at
    // the end is no part of the line): a line accepted as it was opened keeps
    // the codes it was opened with.
    if (std::equal(std::begin(text), std::end(text), std::begin(opened))) return;
    ParseCodeLine(text, line.length, mode, codes);
}

void EnterCodeString(CodeString& codes) {
    const EntryMode mode = CurrentMode();
    const EntryWindow& window = mode == EntryMode::Hexadecimal ? HexadecimalWindow
                                : mode == EntryMode::Decimal   ? DecimalWindow
                                                               : AsciiWindow;
    HelpContext = window.help;
    SaveScreen();
    ClearBox(WorkAreaTop, 1, WorkAreaBottom, ScreenColumns, AttributeGreyOnBlack);
    DrawWindow(WindowTop, WindowLeft, window.bottom, WindowRight, ColorSet.windowFrame);
    WriteText(window.title, ColorSet.windowTitle, WindowTop, window.titleColumn);
    for (uint16_t i = 0; i < window.lineCount; ++i) {
        bool last = i + 1 == window.lineCount;
        WriteText(window.lines[i], ColorSet.windowText, static_cast<uint16_t>(FirstTextRow + i),
                  last ? LastLineColumn : TextColumn);
    }
    CodeString copy = codes;
    EditCodes(copy, window.editRow, EditColumn);
    codes = copy;
    RestoreScreen();
    if (EditCancelled != 0) KeyChar = 0;
}

}  // namespace mv
