// The facility's entry point: the start-up in its phases, the opening
// question and the menu loop. The return to the caller is the only way out.
#include "frame/program_entry.h"

#include "editor/entry_mode.h"
#include "frame/frame_variables.h"
#include "frame/main_menu.h"
#include "frame/permanent_choices.h"
#include "frame/return_to_caller.h"
#include "frame/start_up.h"
#include "interrupts/critical_error_handler.h"
#include "printer/description.h"
#include "printer/workflows.h"
#include "screen/keyboard.h"
#include "screen/screen_output.h"
#include "screen/screen_saver.h"
#include "screen/screen_variables.h"
#include "screen/video_setup.h"
#include "text_and_files/file_exists.h"

namespace mv {

namespace {

// The start-up, phase by phase, in the order main runs them.

// The machine's hooks for the whole run: the critical-error handler for
// interrupt 24h first, before any file is touched; then the keyboard, with
// the keyboard hook and the mouse in their places inside InitKeyboard.
void TakeOverMachine() {
    InstallCriticalErrorHandler();
    InitKeyboard();
}

// The command line, the environment and the home directory. The work
// buffers need nothing here: they are static arrays, nothing to allocate,
// nothing that can fail.
void FindCallerAndHome(int argc, char** argv) {
    ReadCommandLine(argc, argv);
    FindHomeDirectory();
}

// The permanent choices, when MV.SYS is in the home directory; otherwise
// the built-in defaults stay.
void LoadPermanentChoices() {
    if (FileExists(PermanentChoicesPath)) ReadPermanentChoices(PermanentChoicesPath);
}

// The screen as found decides the rows afresh; the screen-saver period
// starts now, as when a key arrives; the cursor stays hidden until a screen
// shows it. The delay loop is calibrated by the sound code when it first
// needs it.
void SetUpScreenForRun() {
    PermanentChoices.HighResolution = 0;
    SetUpScreen();
    RestartSaverPeriod();
    SetCursorShape(HiddenCursor);
}

// Silent for the whole run; the kept value is what MV.SYS receives.
void SilenceSoundForRun() {
    KeptSoundEffects = PermanentChoices.SoundEffects;
    PermanentChoices.SoundEffects = 0;
}

// An empty description, menu line 3, and the editor's tables of the pc
// labels and codes bound to the record.
void StartWithEmptyDescription() {
    ResetDescription();
    BuildEntryModeLine();
    BindDescriptionTables();
}

void RunMenuLoop() {
    for (;;) {
        RunMainMenu();
        switch (MenuChoice) {
            case MenuCreate:
                CreateDescription();
                break;
            case MenuModify:
                ModifyDescription();
                break;
            case MenuEntryMode:
                ChangeEntryMode();
                break;
            default:
                return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    TakeOverMachine();
    FindCallerAndHome(argc, argv);
    LoadPermanentChoices();
    // The help of the critical-error window, kept in memory now that the
    // help file's place is known: DOS allows no file services inside it.
    KeepCriticalErrorHelp();
    SetUpScreenForRun();
    SilenceSoundForRun();
    StartWithEmptyDescription();

    // The opening question; "N" goes straight to the return.
    ShowOpeningScreen();
    if (AskYesNo() != 0) RunMenuLoop();
    ReturnToCaller();
}

}  // namespace mv
