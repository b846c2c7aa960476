// The facility's entry point: the start-up in its order, the opening
// question and the menu loop. The return to the caller is the only way out.
#include "dos/critical_error_handler.h"
#include "editor/entry_mode.h"
#include "frame/file_exists.h"
#include "frame/main_menu.h"
#include "frame/permanent_choices.h"
#include "frame/program_entry.h"
#include "frame/return_to_caller.h"
#include "frame/start_up.h"
#include "printer/description.h"
#include "printer/workflows.h"
#include "screen/keyboard.h"
#include "screen/screen_output.h"
#include "screen/screen_saver.h"
#include "screen/video_setup.h"

namespace mv {

namespace {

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
    // 1. The critical-error handler for the whole run (interrupt 24h),
    //    before any file is touched.
    InstallCriticalErrorHandler();

    // 2. The keyboard (the hook and the mouse have their places inside).
    InitKeyboard();

    // 3. The work buffers are static arrays of start_up.cpp: nothing to
    //    allocate, nothing that can fail.

    // 4. and 5. The command line, the environment and the home directory.
    ReadCommandLine(argc, argv);
    FindHomeDirectory();

    // 6. The permanent choices, when MV.SYS is in the home directory;
    //    otherwise the built-in defaults stay.
    if (FileExists(PermanentChoicesPath)) ReadPermanentChoices(PermanentChoicesPath);

    //    The help of the critical-error window, kept in memory now: DOS
    //    allows no file services inside the window.
    KeepCriticalErrorHelp();

    // 7. The screen as found decides the rows afresh.
    PermanentChoices.HighResolution = 0;
    SetUpScreen();

    // 8. The delay loop is calibrated by the sound code when it first needs it.

    // 9. The screen-saver period starts now, as when a key arrives.
    RestartSaverPeriod();

    // 10. The cursor stays hidden until a screen shows it.
    SetCursorShape(HiddenCursor);

    // 11. Silent for the whole run; the kept value is what MV.SYS receives.
    KeptSoundEffects = PermanentChoices.SoundEffects;
    PermanentChoices.SoundEffects = 0;

    // 12. to 14. An empty description, menu line 3, and the editor's tables
    //     of the pc labels and codes bound to the record.
    ResetDescription();
    BuildEntryModeLine();
    BindDescriptionTables();

    // 15. The opening question; "N" goes straight to the return.
    ShowOpeningScreen();
    if (AskYesNo() != 0) RunMenuLoop();
    ReturnToCaller();
}

}  // namespace mv
