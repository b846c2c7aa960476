// The screen saver: run from KeyWaiting while the program waits for a key.
#include "screen/screen_saver.h"

#include "pc/bios/clock_services.h"
#include "pc/bios/wait_services.h"
#include "pc/cpu/memory_services.h"
#include "screen/keyboard.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"
#include "screen/work_buffers.h"

namespace mv {

uint16_t SaverSuppressed = 0;

namespace {

// The box: 3 rows by 31 columns, its left column 1 to 50, so that it ends
// by column 80; its top row 1 to ScreenRows - 2.
constexpr uint16_t BoxLeftColumns = 50;
constexpr uint16_t BoxWidthLessOne = 30;
constexpr uint16_t BoxHeightLessOne = 2;
constexpr uint16_t TitleOffset = 5;
constexpr uint16_t PromptOffset = 3;
// How long the box stays in one place: this many empty keyboard polls.
constexpr int PollsPerMove = 10001;

constexpr const char* SaverTitle = " Screen Saver Active ";
constexpr const char* SaverPrompt = "Press any key to continue";

// The C library's pseudo-random generator (0 to 32767), never seeded, as
// in the ISO C standard's example of rand(): the same places every run.
uint32_t RandomState = 1;
uint16_t NextRandom() {
    RandomState = RandomState * 1103515245u + 12345u;
    return static_cast<uint16_t>((RandomState / 65536u) % 32768u);
}

// The byte the BIOS marks when the saver's wake-up is due: the first of the
// data area's bytes for the programs of a run.
constexpr pc::FarAddress SaverWakeFlag{pc::kBiosDataSegment, pc::kBdaApplicationArea};
constexpr pc::FarAddress WaitActiveByte{pc::kBiosDataSegment, pc::kBdaWaitActive};

// The deadline is the one moment at which a screen that waits for a key
// changes without one. The AT BIOS's event wait is set for it, so that a
// machine whose program waits need not look at the clock before then. A
// wait longer than the service can hold ends early; the next check sets
// the rest.
void SetSaverWake(uint32_t now) {
    if ((pc::PeekByte(WaitActiveByte) & pc::kWaitRunning) != 0) return;
    pc::PokeByte(SaverWakeFlag, 0);
    static_cast<void>(pc::BiosSetEventWait(pc::TicksAsMicroseconds(SaverDeadline - now), SaverWakeFlag));
}

uint16_t ScreenBytes() {
    const uint32_t bytes = static_cast<uint32_t>(ScreenRows) * BytesPerRow;
    return static_cast<uint16_t>(bytes < SaverBufferBytes ? bytes : SaverBufferBytes);
}

void DrawSaverBox() {
    const uint16_t left = static_cast<uint16_t>(NextRandom() % BoxLeftColumns + 1);
    const uint16_t rowsForTop =
        ScreenRows > BoxHeightLessOne ? static_cast<uint16_t>(ScreenRows - BoxHeightLessOne) : 1;
    const uint16_t top = static_cast<uint16_t>(NextRandom() % rowsForTop + 1);
    ClearBox(1, 1, ScreenRows, ScreenColumns, AttributeGreyOnBlack);
    DrawWindow(top, left, top + BoxHeightLessOne, left + BoxWidthLessOne, AttributeGreyOnBlack);
    WriteText(SaverTitle, AttributeBlinkingWhite, top, left + TitleOffset);
    WriteText(SaverPrompt, AttributeWhiteOnBlack, top + 1, left + PromptOffset);
}

void ShowSaver() {
    const uint16_t keptShape = GetCursorShape();
    SetCursorShape(HiddenCursor);
    const uint16_t bytes = ScreenBytes();
    CopyCells(VideoMemory, SaverBuffer, bytes);
    const uint16_t keptSoundEffects = PermanentChoices.SoundEffects;
    PermanentChoices.SoundEffects = 0;  // the saver's windows make no sound

    // Only a keystroke at the BIOS ends the saver; keys the mouse puts in
    // the ring meanwhile wait there.
    while (BiosKeyWaiting() == 0) {
        DrawSaverBox();
        for (int poll = 0; poll < PollsPerMove && BiosKeyWaiting() == 0; ++poll) {
        }
    }
    // The help key opens help from inside this poll, while SaverBuffer
    // still holds the screen: no second saver may start over it and take
    // the buffer.
    const uint16_t keptSuppressed = SaverSuppressed;
    SaverSuppressed = 1;
    PollKeyboard();
    SaverSuppressed = keptSuppressed;
    // The key that ended the saver does not reach the screen beneath.
    if (KeyRingCount != 0) ReadKey();

    CopyCells(SaverBuffer, VideoMemory, bytes);
    SetCursorShape(keptShape);
    PermanentChoices.SoundEffects = keptSoundEffects;
}

}  // namespace

void RestartSaverPeriod() {
    LastKeyTicks = pc::ClockReadTicks().ticks;
    SaverDeadline = LastKeyTicks + PermanentChoices.SaverDelay * SaverTicksPerUnit;
    // The wake-up set for the old deadline goes; the next check sets one
    // for the new.
    pc::BiosCancelEventWait();
}

void ScreenSaverCheck() {
    const uint32_t now = pc::ClockReadTicks().ticks;
    const uint32_t delayTicks = PermanentChoices.SaverDelay * SaverTicksPerUnit;
    if (LastKeyTicks == 0) LastKeyTicks = now;
    // The count passed midnight and started again from 0: the deadline
    // counts from midnight.
    if (LastKeyTicks > now) SaverDeadline = delayTicks;
    if (now < SaverDeadline) {
        SetSaverWake(now);
        return;
    }

    // While the critical-error handler runs the help viewer, SaverBuffer
    // holds its screen band: the deadline only moves on.
    if (SaverSuppressed == 0) ShowSaver();

    RestartSaverPeriod();
}

}  // namespace mv
