// The critical-error handler: the window, the beep and the keys through
// DOS's own character services (the program's key ring is not read here),
// help 308 from memory, and the answer.
#include "interrupts/critical_error_handler.h"

#include <array>
#include <cstring>

#include "help/help_variables.h"
#include "help/help_viewer.h"
#include "interrupts/interrupt_variables.h"
#include "pc/dos/services.h"
#include "screen/critical_error_window.h"
#include "screen/message_box.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"
#include "screen/work_buffers.h"

namespace mv {

namespace {

// The keys as DOS's console input gives them, one character at a time (an
// extended key is 0 and then its scan code, each taken on its own).
constexpr uint8_t HelpCharacter = 8;  // Ctrl+H, and Backspace too
constexpr uint8_t EscCharacter = 27;
// "R" and "r", and the Ins key's second character 52h: bits 5 and 7 do
// not count.
constexpr uint8_t RetryMask = 0x5F;
constexpr uint8_t RetryCharacter = 0x52;
constexpr uint8_t BeepCharacter = 7;

constexpr uint16_t LowByte = 0x00FF;  // AL
constexpr uint16_t HighByte = 0xFF00;

// Help 308, kept at start-up.
uint8_t KeptHelpText[HelpTextBufferBytes] = {};
uint16_t KeptHelpBytes = 0;

// The interrupt entry: the registers DOS hands over in, the answer out in AL.
void CriticalErrorEntry(pc::InterruptFrame& frame) {
    const uint8_t answer =
        CriticalErrorHandler(static_cast<uint8_t>(frame.di & LowByte), frame.ax, pc::FarAddress{frame.bp, frame.si});
    frame.ax = static_cast<uint16_t>((frame.ax & HighByte) | answer);
}

// The help key inside the window. The viewer and the message box it may
// open use WindowSaveBuffer, which holds the rows under this window; the
// error may also have come from the help viewer itself (its file on a drive
// that is not ready), whose HelpBuffer and text are then in use. All of
// them wait here meanwhile, not in the screen saver's buffer: the saver may
// be showing beneath, its buffer holding the screen (the key that ended it
// asked for help). The saver stays off while help 308 is shown.
void ShowCriticalErrorHelp() {
    const uint16_t keptSuppressed = SaverSuppressed;
    SaverSuppressed = 1;
    std::array<uint8_t, WindowSaveBufferBytes> keptBand{};
    std::memcpy(keptBand.data(), WindowSaveBuffer, WindowSaveBufferBytes);
    const uint16_t keptHelpActive = HelpActive;
    std::array<uint8_t, HelpBufferBytes> keptHelpRows{};
    std::array<uint8_t, HelpTextBufferBytes> keptHelpText{};
    const uint16_t keptHelpTextBytes = HelpTextBytes;
    if (keptHelpActive != 0) {
        std::memcpy(keptHelpRows.data(), HelpBuffer, HelpBufferBytes);
        std::memcpy(keptHelpText.data(), HelpTextBuffer, HelpTextBufferBytes);
        HelpActive = 0;
    }

    if (KeptHelpBytes != 0) {
        ShowHelpText(KeptHelpText, KeptHelpBytes);
    } else {
        ShowMessage(MessageUnknownHelpRequest);
    }

    if (keptHelpActive != 0) {
        std::memcpy(HelpBuffer, keptHelpRows.data(), HelpBufferBytes);
        std::memcpy(HelpTextBuffer, keptHelpText.data(), HelpTextBufferBytes);
        HelpTextBytes = keptHelpTextBytes;
        HelpActive = keptHelpActive;
    }
    std::memcpy(WindowSaveBuffer, keptBand.data(), WindowSaveBufferBytes);
    SaverSuppressed = keptSuppressed;
}

// Reads keys until R (retry) or Esc (cancel); true for Esc.
bool WaitForAnswer() {
    for (;;) {
        const uint8_t character = pc::DosConsoleInput();
        if (character == HelpCharacter) {
            ShowCriticalErrorHelp();
        } else if (character == EscCharacter) {
            return true;
        } else if ((character & RetryMask) == RetryCharacter) {
            return false;
        }
    }
}

}  // namespace

void InstallCriticalErrorHandler() {
    pc::DosSetVector(pc::kCriticalErrorInterrupt, pc::CodeAddress(&CriticalErrorEntry));
}

void KeepCriticalErrorHelp() {
    KeptHelpBytes = 0;
    if (!ReadHelpText(CriticalErrorHelp)) return;
    KeptHelpBytes = HelpTextBytes < HelpTextBufferBytes ? HelpTextBytes : HelpTextBufferBytes;
    std::memcpy(KeptHelpText, HelpTextBuffer, KeptHelpBytes);
}

uint8_t CriticalErrorHandler(uint8_t errorCode, uint16_t deviceWord, pc::FarAddress deviceHeader) {
    static_cast<void>(deviceHeader);
    const int16_t keptHelpContext = HelpContext;
    HelpContext = CriticalErrorHelp;
    const uint16_t keptCursorShape = GetCursorShape();
    SetCursorShape(HiddenCursor);
    OpenCriticalErrorWindow(errorCode, deviceWord);
    pc::DosCharacterOutput(BeepCharacter);

    const bool cancelled = WaitForAnswer();

    CloseCriticalErrorWindow();
    SetCursorShape(keptCursorShape);
    HelpContext = keptHelpContext;
    if (!cancelled) return CriticalErrorRetry;

    // Cancel: the request fails back to the program, whose own report of
    // the failure is then skipped once. Service 54h first, a request above
    // 0Ch, so that DOS leaves its critical-error state.
    CriticalErrorCancelled = 1;
    static_cast<void>(pc::DosGetVerifyFlag());
    pc::DosAbandonRequest();
}

}  // namespace mv
