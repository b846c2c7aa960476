// The message box and the message table, run on a machine of their own:
// what the box leaves behind (screen, cursor shape, help number, mouse
// mode, the keys it did not take) and when it shows nothing at all.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "help/help_variables.h"
#include "interrupts/interrupt_variables.h"
#include "interrupts/mouse_mode.h"
#include "screen/keyboard.h"
#include "screen/message_box.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"
#include "tests/support/facility_unit.h"
#include "tests/support/scenario.h"

namespace {

using mvtest::ScreenImage;

void PushKeys(const std::vector<uint8_t>& bytes) {
    for (uint8_t byte : bytes) mv::PushKey(byte);
}

TEST(MessageTable, TheTextsThisProgramShows) {
    EXPECT_STREQ(mv::MessageText(3), "The directory you requested cannot be found");
    EXPECT_STREQ(mv::MessageText(7), "No number was entered");
    EXPECT_STREQ(mv::MessageText(8), "Your number is outside of the allowable range");
    EXPECT_STREQ(mv::MessageText(44), "Unknown Help Request");
    EXPECT_STREQ(mv::MessageText(mv::MessageSaveFailed), "The printer description could not be saved");
    EXPECT_STREQ(mv::MessageText(mv::MessageDescriptionUnreadable), "This printer description cannot be read");
    EXPECT_STREQ(mv::MessageText(mv::MessageChoicesNotKept), "The new entry mode could not be written to MV.SYS");
    // Positions of the product's other programs have no text here.
    for (uint16_t position : {0, 1, 2, 4, 9, 43, 45, 99, 65535}) {
        EXPECT_STREQ(mv::MessageText(position), "") << position;
    }
    // The facility's own messages follow the product's, and their help
    // numbers are no other screen's (308 is the critical error).
    EXPECT_EQ(mv::MessageSaveFailed, 100);
    EXPECT_EQ(mv::MessageDescriptionUnreadable, 101);
    EXPECT_EQ(mv::MessageChoicesNotKept, 102);
    EXPECT_NE(mv::MessageHelpBase + mv::MessageChoicesNotKept, 308);
}

TEST(MessageBox, LeavesEverythingAsItWasAndTakesKeysUpToThePlainEsc) {
    mvtest::InFreshProcess(pc::MachineSettings{}, [] {
        mvtest::StartScreenAndKeyboard();
        mvtest::FillScreenDistinctly();
        mv::SetCursorShape(mv::UnderlineCursor);
        mv::SetCursorPosition(13, 20);
        const uint16_t shape = mv::GetCursorShape();
        const std::vector<uint8_t> before = ScreenImage();
        mv::HelpContext = 812;
        mv::MouseMode = mv::MouseLineEditor;

        // Alt+Esc, Alt+] (whose extended code is 27, Esc's character),
        // Enter and a letter are ignored; the plain Esc closes; the z waits.
        PushKeys({0, 0x01, 0, 0x1B, mv::CharEnter, 'x', mv::CharEsc, 'z'});
        mv::ShowMessage(mv::MessageNoNumber);

        EXPECT_EQ(ScreenImage(), before);
        EXPECT_EQ(mv::GetCursorShape(), shape);
        EXPECT_EQ(mv::GetCursorRow(), 13);
        EXPECT_EQ(mv::GetCursorColumn(), 20);
        EXPECT_EQ(mv::HelpContext, 812);
        EXPECT_EQ(mv::MouseMode, mv::MouseLineEditor);
        EXPECT_EQ(mv::KeyChar, 0);
        ASSERT_EQ(mv::KeyRingCount, 1);
        mv::ReadKey();
        EXPECT_EQ(mv::KeyChar, 'z');
    });
}

TEST(MessageBox, AfterACancelledCriticalErrorTheNextMessageIsNotShown) {
    mvtest::InFreshProcess(pc::MachineSettings{}, [] {
        mvtest::StartScreenAndKeyboard();
        mvtest::FillScreenDistinctly();
        const std::vector<uint8_t> before = ScreenImage();
        mv::CriticalErrorCancelled = 1;
        PushKeys({'q', mv::CharEsc});

        mv::ShowMessage(mv::MessageSaveFailed);
        EXPECT_EQ(mv::CriticalErrorCancelled, 0);
        EXPECT_EQ(mv::KeyRingCount, 2);  // no key taken
        EXPECT_EQ(ScreenImage(), before);

        // The one after it shows again, and takes the keys up to the Esc.
        mv::ShowMessage(mv::MessageDirectoryNotFound);
        EXPECT_EQ(mv::KeyRingCount, 0);
        EXPECT_EQ(ScreenImage(), before);
    });
}

}  // namespace
