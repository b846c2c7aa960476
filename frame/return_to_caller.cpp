// The end of the run: the word processor is started again in this
// process's place; started on its own, the facility simply ends.
#include "frame/return_to_caller.h"

#include "frame/frame_variables.h"
#include "help/help_variables.h"
#include "interrupts/interrupt_variables.h"
#include "interrupts/keyboard_hook.h"
#include "interrupts/mouse_keys.h"
#include "interrupts/mouse_mode.h"
#include "pc/bios/clock_services.h"
#include "pc/bios/keyboard_services.h"
#include "pc/dos/services.h"
#include "screen/color_set.h"
#include "screen/dialog_layout.h"
#include "screen/keyboard.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"
#include "screen/sound.h"
#include "text_and_files/file_exists.h"
#include "text_and_files/text_and_paths.h"

namespace mv {

namespace {

constexpr int16_t ReturnHelp = 802;
constexpr uint8_t StandAloneExitCode = 0;
constexpr uint8_t ExecFailedExitCode = 255;

constexpr const char* NoticeTitle = " Can't Find Miravo ";
constexpr const char* NoticePleaseMake = "Please make";
constexpr const char* NoticeReady = "ready! Press Enter to continue.";

// The program's name, two arguments and the end of the list.
constexpr int ArgumentListEntries = 4;

// What the start-up put in the machine goes back out.
void RemoveHooks() {
    if (KeyReadFunction == pc::kKeyboardRead) RemoveKeyboardHook();
    if (MousePresent != 0) RemoveMouse();
}

void ShowCantFindNotice() {
    MouseMode = MouseButtonsOnly;  // the left button gives Enter
    // Nothing is typed here; after N at the opening question the cursor
    // would still stand behind the question, on the cleared screen.
    SetCursorShape(HiddenCursor);
    ClearBox(1, 1, WorkAreaBottom, ScreenColumns, AttributeBlack);
    DrawNoticeFrame();
    WriteText(NoticeTitle, ColorSet.windowTitle, 10, 31);
    WriteText(NoticePleaseMake, ColorSet.windowText, 11, 35);
    char path[DialogTextWidth + 1] = {};
    // CallerPath holds up to 84 characters; the field is 60 wide.
    CopyBounded(path, CallerPath);
    CentreText(path, DialogTextWidth);
    WriteText(path, ColorSet.windowEmphasis, 12, DialogTextColumn);
    WriteText(NoticeReady, ColorSet.windowText, 13, 25);
    ErrorBeep();
    for (;;) {
        while (KeyWaiting() == 0) {
        }
        ReadKey();
        if (KeyExtended == 0 && KeyChar == CharEnter) return;
        Tone(HighNote);
    }
}

// The arguments handed back: the two further arguments when they came in,
// else the switch; the list ends at its first empty entry.
void BuildArgumentList(const char* list[ArgumentListEntries]) {
    int count = 0;
    list[count++] = CallerPath;
    if (CallerArgument1[0] != '\0') list[count++] = CallerArgument1;
    if (CallerArgument2[0] != '\0') list[count++] = CallerArgument2;
    if (count == 1) list[count++] = CallerSwitch;
    list[count] = nullptr;
    for (int entry = 1; entry < count; ++entry) {
        if (list[entry][0] == '\0') {
            list[entry] = nullptr;
            break;
        }
    }
}

}  // namespace

void ReturnToCaller() {
    HelpContext = ReturnHelp;
    if (StandAlone != 0) {
        ClearBox(1, 1, WorkAreaBottom, ScreenColumns, AttributeGreyOnBlack);
        RemoveHooks();
        SetCursorShape(StartCursorShape);
        pc::DosExit(StandAloneExitCode);
    }

    if (!FileExists(CallerPath)) {
        ShowCantFindNotice();
        // The notice stays until the file can be found. A test that fails
        // again is the machine's sign of a program that waits for a disk: it
        // sleeps until the file's directory changes (or, where it cannot be
        // watched, tests again a few times a second). Started with MVPRINT
        // but no program named, no file can ever come and the wait, which
        // reads no keys, would never end: the start below fails at once
        // instead.
        const bool named = CallerPath[0] != '\0';
        while (named && !FileExists(CallerPath)) {
        }
    }
    ClearBox(1, 1, WorkAreaBottom, ScreenColumns, AttributeBlack);
    SetCursorShape(StartCursorShape);
    RemoveHooks();

    const char* arguments[ArgumentListEntries] = {};
    BuildArgumentList(arguments);
    // Returns only when the word processor could not be started: nothing is
    // reported.
    (void)pc::DosExecReplace(CallerPath, arguments);
    pc::DosExit(ExecFailedExitCode);
}

}  // namespace mv
