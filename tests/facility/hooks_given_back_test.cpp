// The end of the run gives the machine back: whatever the start-up hooked
// (the keyboard interrupt on the standard BIOS, the mouse's routine and the
// clock tick when a driver answered) is as it was when the process ends,
// stand-alone or before the word processor is started in its place.
#include <gtest/gtest.h>

#include <string>

#include "frame/frame_variables.h"
#include "frame/return_to_caller.h"
#include "pc/cpu/interrupt_services.h"
#include "pc/devices/mouse_services.h"
#include "pc/dos/services.h"
#include "pc/machine.h"
#include "screen/keyboard.h"
#include "screen/video_setup.h"
#include "tests/support/scenario.h"
#include "text_and_files/text_and_paths.h"

namespace {

using mvtest::Outcome;

struct EndCase {
    const char* name;
    pc::KeyboardBiosKind keyboard;
    bool mouse;
    bool standAlone;
    Outcome::End end;
};

const EndCase kEnds[] = {
    {"standard BIOS and a mouse, stand-alone", pc::KeyboardBiosKind::Standard, true, true, Outcome::End::Exited},
    {"standard BIOS and a mouse, the word processor started", pc::KeyboardBiosKind::Standard, true, false,
     Outcome::End::Exec},
    {"enhanced BIOS and a mouse, the word processor started", pc::KeyboardBiosKind::Enhanced, true, false,
     Outcome::End::Exec},
    {"enhanced BIOS, no mouse, stand-alone", pc::KeyboardBiosKind::Enhanced, false, true, Outcome::End::Exited},
};

TEST(ReturnToCaller, GivesBackTheKeyboardInterruptTheMouseRoutineAndTheClockTick) {
    for (const EndCase& c : kEnds) {
        SCOPED_TRACE(c.name);
        mvtest::TempDirectory drive;
        drive.Write("MV.EXE", {'M', 'Z'});
        pc::MachineSettings settings;
        settings.keyboard = c.keyboard;
        settings.mouse = c.mouse;
        settings.drives = {{'D', drive.Path()}};
        pc::FarAddress keyboard{};
        pc::FarAddress timer{};
        mvtest::InFreshProcessToTheEnd(
            settings,
            [&] {
                keyboard = pc::DosGetVector(pc::kKeyboardInterrupt);
                timer = pc::DosGetVector(pc::kTimerInterrupt);
                mv::SetUpScreen();
                mv::InitKeyboard();
                // Hooked for the run, as the machine allows.
                EXPECT_EQ(pc::DosGetVector(pc::kKeyboardInterrupt) != keyboard,
                          c.keyboard == pc::KeyboardBiosKind::Standard);
                EXPECT_EQ(pc::DosGetVector(pc::kTimerInterrupt) != timer, c.mouse);
                mv::StandAlone = c.standAlone ? 1 : 0;
                mv::CopyBounded(mv::CallerPath, "D:\\MV.EXE");
                mv::ReturnToCaller();
            },
            [&](const Outcome& outcome) {
                EXPECT_EQ(outcome.end, c.end);
                EXPECT_EQ(pc::DosGetVector(pc::kKeyboardInterrupt), keyboard);
                EXPECT_EQ(pc::DosGetVector(pc::kTimerInterrupt), timer);
                if (c.mouse) {
                    // What the driver had before: no routine (the reset at
                    // detection cleared it), mask 0.
                    const pc::MouseUserRoutine left = pc::MouseExchangeUserRoutine(0, {});
                    EXPECT_EQ(left.mask, 0);
                    EXPECT_EQ(left.routine, pc::FarAddress{});
                }
            });
    }
}

}  // namespace
