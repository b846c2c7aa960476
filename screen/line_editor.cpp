// The one-line text editor. It edits a row of 81 screen cells (character
// and attribute) so that what is shown is exactly the editor's buffer, and
// hands the text back on Enter; Esc leaves the caller's text as it came.
#include "screen/line_editor.h"

#include "interrupts/interrupt_variables.h"
#include "interrupts/mouse_mode.h"
#include "screen/color_set.h"
#include "screen/keyboard.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"
#include "screen/sound.h"

namespace mv {

uint16_t EditCancelled = 0;
uint16_t EntryAccepted = 0;

namespace {

constexpr uint16_t ShownCellsLimit = 60;  // a longer field scrolls
constexpr uint16_t LegendRowOffset = 2;   // the legend stands two rows below the field
constexpr uint16_t LegendColumn = 16;
// → and ← are the code-page-437 characters 1Ah and 1Bh.
constexpr char Legend[] = " \x1A  \x1B  Home  End  Ins  Del  Backspace  Enter  Esc ";
static_assert(sizeof(Legend) - 1 == 50);

// The field: 81 cells as they lie in video memory. Positions are 1-based,
// as the cursor position counts them.
struct Field {
    uint8_t cells[LineEditorCells * BytesPerCell] = {};
    uint16_t maxLength = 1;
    uint16_t textLength = 0;
    uint16_t cursor = 1;
    uint8_t attribute = 0;

    uint8_t Character(uint16_t position) const { return cells[(position - 1) * BytesPerCell]; }
    void SetCharacter(uint16_t position, uint8_t character) { cells[(position - 1) * BytesPerCell] = character; }
    void ClearAll() {
        for (uint16_t i = 0; i < LineEditorCells; ++i) {
            cells[i * BytesPerCell] = Blank;
            cells[i * BytesPerCell + 1] = attribute;
        }
    }
    // Removes the cell at `position`: the cells behind it up to `last` move
    // one left and `last` becomes a blank.
    void RemoveCell(uint16_t position, uint16_t last) {
        for (uint16_t p = position; p < last; ++p) SetCharacter(p, Character(p + 1));
        SetCharacter(last, Blank);
    }
    // Opens a blank at `position`: the cells from there move one right and
    // the field's last cell falls off.
    void OpenCell(uint16_t position) {
        for (uint16_t p = maxLength; p > position; --p) SetCharacter(p, Character(p - 1));
    }
    void RecountLength() {
        textLength = maxLength;
        while (textLength > 0 && Character(textLength) == Blank) --textLength;
    }
};

void ShowField(const Field& field, uint16_t shownWidth, uint16_t row, uint16_t column) {
    uint16_t firstShown = field.cursor <= ShownCellsLimit ? 0 : static_cast<uint16_t>(field.cursor - ShownCellsLimit);
    PutCells(field.cells + firstShown * BytesPerCell, shownWidth, row, column);
    uint16_t offset = field.cursor <= ShownCellsLimit ? field.cursor - 1 : ShownCellsLimit - 1;
    SetCursorPosition(row, static_cast<uint16_t>(column + offset));
}

void SetInsertCursor(bool insert) { SetCursorShape(insert ? UnderlineCursor : HalfCursor); }

void WaitForKey() {
    while (KeyWaiting() == 0) {
    }
    ReadKey();
}

// An extended key; the editing keys of the line.
void ExtendedKey(Field& field, bool& insert) {
    TranslateKey();
    switch (CurrentKeyCode) {
        case KeyCode::KeyLeft:
            if (field.cursor > 1) --field.cursor;
            break;
        case KeyCode::KeyRight:
            if (field.cursor < field.maxLength) ++field.cursor;
            break;
        case KeyCode::KeyHome:
            field.cursor = 1;
            break;
        case KeyCode::KeyEnd:
            field.cursor = field.textLength < field.maxLength ? field.textLength + 1 : field.maxLength;
            break;
        case KeyCode::KeyIns:
            insert = !insert;
            SetInsertCursor(insert);
            break;
        case KeyCode::KeyDel:
            if (field.cursor <= field.textLength) {
                field.RemoveCell(field.cursor, field.textLength);
                --field.textLength;
            }
            break;
        default:
            // With a mouse the routine makes keys the line does not use: no tone for them.
            if (MousePresent == 0) Tone(LowNote);
            break;
    }
}

void TypeCharacter(Field& field, bool insert, bool& clearOnFirstKey, uint8_t character) {
    if (clearOnFirstKey) {
        field.ClearAll();
        field.textLength = 0;
        field.cursor = 1;
    }
    if (insert && field.cursor <= field.textLength) field.OpenCell(field.cursor);
    field.SetCharacter(field.cursor, character);
    if (field.cursor < field.maxLength) ++field.cursor;
    field.RecountLength();
}

}  // namespace

void EditLine(char* buffer, uint16_t maxLength, uint16_t row, uint16_t column, uint16_t clearOnFirstKey) {
    if (maxLength < 1) maxLength = 1;
    if (maxLength > LineEditorCells) maxLength = LineEditorCells;

    uint16_t keptMouseMode = MouseMode;
    MouseMode = MouseLineEditor;
    WriteText(Legend, ColorSet.windowFrame, static_cast<uint16_t>(row + LegendRowOffset), LegendColumn);

    uint16_t keptShape = GetCursorShape();
    bool insert = true;
    SetInsertCursor(insert);
    uint16_t keptRow = GetCursorRow();
    uint16_t keptColumn = GetCursorColumn();

    // The caller's text, cut in its own memory when it is too long.
    uint16_t length = 0;
    while (length < maxLength && buffer[length] != '\0') ++length;
    buffer[length] = '\0';

    Field field;
    field.maxLength = maxLength;
    field.attribute = ColorSet.inputField;
    field.textLength = length;
    field.cursor = field.textLength == maxLength ? maxLength : static_cast<uint16_t>(field.textLength + 1);
    field.ClearAll();
    for (uint16_t i = 0; i < field.textLength; ++i) field.SetCharacter(i + 1, static_cast<uint8_t>(buffer[i]));
    uint16_t shownWidth = maxLength < ShownCellsLimit ? maxLength : ShownCellsLimit;
    bool clearFirst = clearOnFirstKey != 0;

    bool accepted = false;
    for (;;) {
        ShowField(field, shownWidth, row, column);
        WaitForKey();
        if (KeyExtended != 0) {
            ExtendedKey(field, insert);
        } else if (KeyChar == CharEsc) {
            break;
        } else if (KeyChar == CharEnter) {
            accepted = true;
            break;
        } else if (KeyChar == CharBackspace) {
            if (field.cursor > 1) {
                --field.cursor;
                field.RemoveCell(field.cursor, field.maxLength);
                if (field.cursor <= field.textLength) --field.textLength;
            }
        } else {
            TypeCharacter(field, insert, clearFirst, KeyChar);
        }
        clearFirst = false;
    }

    SetCursorPosition(keptRow, keptColumn);
    SetCursorShape(keptShape);
    if (accepted) {
        EditCancelled = 0;
        EntryAccepted = 1;
        for (uint16_t i = 0; i < field.textLength; ++i) buffer[i] = static_cast<char>(field.Character(i + 1));
        buffer[field.textLength] = '\0';
    } else {
        EditCancelled = 1;
        EntryAccepted = 0;
    }
    MouseMode = keptMouseMode;
}

}  // namespace mv
