// The " Message To You " box: one line from the message table in a window
// over rows 10 to 15, an error beep, and nothing but a plain Esc closes it.
#include "screen/message_box.h"

#include <cstring>

#include "help/help_variables.h"
#include "interrupts/interrupt_variables.h"
#include "interrupts/mouse_mode.h"
#include "screen/color_set.h"
#include "screen/dialog_layout.h"
#include "screen/keyboard.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"
#include "screen/sound.h"
#include "screen/work_buffers.h"
#include "text_and_files/text_and_paths.h"

namespace mv {

namespace {

// The window and where its texts stand.
constexpr uint16_t TitleColumn = 33;
constexpr uint16_t PromptColumn = 30;
constexpr uint16_t TextRow = 12;

constexpr const char* BoxTitle = " Message To You ";
constexpr const char* BoxPrompt = " Press Esc to continue ";

// The centred line; CentreText needs the width and its NUL.
char MessageLine[DialogTextWidth + 1] = {};

void WaitForPlainEsc() {
    for (;;) {
        while (KeyWaiting() == 0) {
        }
        ReadKey();
        if (KeyExtended == 0 && KeyChar == CharEsc) return;
    }
}

}  // namespace

void ShowMessage(uint16_t messageNumber) {
    // The user has just cancelled the critical error whose failure this
    // message would only repeat.
    if (CriticalErrorCancelled != 0) {
        CriticalErrorCancelled = 0;
        return;
    }

    const int16_t keptHelpContext = HelpContext;
    const uint16_t keptMouseMode = MouseMode;
    MouseMode = MouseButtonsOnly;
    const uint16_t keptCursorShape = GetCursorShape();
    SetCursorShape(HiddenCursor);
    // The band buffer may hold the rows under a box that is still open: the
    // help key in a box whose help the file lacks opens a second box over
    // it. The outer one's rows are kept here until this box is closed.
    uint8_t outerBand[WindowSaveBufferBytes];
    std::memcpy(outerBand, WindowSaveBuffer, WindowSaveBufferBytes);
    SaveWindowBand();

    DrawWindow(DialogTop, DialogLeft, DialogBottom, DialogRight, ColorSet.messageFrame);
    WriteText(BoxTitle, ColorSet.messageTitle, DialogTop, TitleColumn);
    WriteText(BoxPrompt, ColorSet.messagePrompt, DialogBottom, PromptColumn);
    HelpContext = static_cast<int16_t>(MessageHelpBase + messageNumber);

    CopyBounded(MessageLine, MessageText(messageNumber));
    CentreText(MessageLine, DialogTextWidth);
    WriteText(MessageLine, ColorSet.messageText, TextRow, DialogTextColumn);
    ErrorBeep();

    WaitForPlainEsc();
    KeyChar = 0;

    RestoreWindowBand();
    std::memcpy(WindowSaveBuffer, outerBand, WindowSaveBufferBytes);
    SetCursorShape(keptCursorShape);
    HelpContext = keptHelpContext;
    MouseMode = keptMouseMode;
}

}  // namespace mv
