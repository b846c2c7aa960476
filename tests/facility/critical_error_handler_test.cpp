// The critical-error handler on a machine of its own, called by small
// programs: as DOS calls interrupt 24h with a code and a device word of the
// test's choosing, and through the DOS kernel for a drive that is not ready.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/frame_variables.h"
#include "help/help_variables.h"
#include "interrupts/critical_error_handler.h"
#include "interrupts/interrupt_variables.h"
#include "pc/cpu/interrupt_services.h"
#include "pc/dos/critical_error.h"
#include "pc/dos/services.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_output.h"
#include "tests/support/facility_unit.h"
#include "tests/support/help_file_image.h"
#include "tests/support/scenario.h"

namespace {

using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;

// The shipped colours of the error slots.
constexpr uint8_t ErrorFrame = 0x40;
// A text-mode attribute holds the background in its high nibble and the foreground in its low one,
// so 4Fh is bright white on red.
constexpr uint8_t ErrorTitle = 0x4F;
constexpr uint8_t ErrorPrompt = 0x47;
constexpr uint8_t ErrorText = 0x4E;
// Equal to ErrorText, but kept apart because rows 11 and 13 of the window are checked against
// separate slots.
constexpr uint8_t ErrorDetail = 0x4E;
constexpr uint16_t ProgramCursorShape = 0x0607;
// Differs from the handler's own help number, 308, so a context left behind by the handler would
// show.
constexpr int16_t ProgramHelpContext = 812;

// The vector has to be in place before a test program raises an error, whether it looks the vector
// up itself or gets there through DosCreate.
void StartServices() {
    mv::InstallCriticalErrorHandler();
    mvtest::StartScreenAndKeyboard();
}

// `text` centred in the 60 columns from column 11, as the window shows it.
std::string Centred(const std::string& text) {
    // The division rounds down, so an odd space goes to the right: "Drive not ready" has 15
    // characters, which gives 22 spaces before it and 23 after. The text must not exceed 60
    // characters, because the subtraction is unsigned and would wrap.
    const std::size_t left = (60 - text.size()) / 2;
    return std::string(left, ' ') + text + std::string(60 - left - text.size(), ' ');
}

// Calls interrupt 24h as DOS does, with DI = argument 1 and AX = argument
// 2 (hexadecimal), and ends with the handler's answer in AL.
int RaiseCriticalError(int argc, char** argv) {
    // EEh lies outside the answers 0 to 3 that DOS defines for interrupt 24h, so a call with too
    // few arguments cannot pass for a retry.
    if (argc < 3) return 0xEE;
    StartServices();
    mvtest::FillScreenDistinctly();
    pc::InterruptFrame frame;
    // The whole word is passed on, high byte included, so that the case FF0D really reaches the
    // handler as FF0Dh.
    frame.di = static_cast<uint16_t>(std::strtoul(argv[1], nullptr, 16));
    frame.ax = static_cast<uint16_t>(std::strtoul(argv[2], nullptr, 16));
    // BP:SI points to the header of the failing device's driver, as it does when DOS raises the
    // interrupt.
    frame.bp = pc::kDiskDriverHeader.segment;
    frame.si = pc::kDiskDriverHeader.offset;
    // Going through the vector rather than calling the handler directly tests its installation as
    // well.
    pc::CallHandler(pc::GetInterruptVector(pc::kCriticalErrorInterrupt), frame);
    // The answer is in AL alone; AH may still hold the flags that were passed in.
    return frame.ax & 0xFF;
}

// The inputs are text because they travel to the program as arguments. The expected lines are
// stored without padding, and Centred adds it.
struct WindowCase {
    const char* name;
    const char* errorCode;   // DI, hexadecimal
    const char* deviceWord;  // AX, hexadecimal: DOS's AH flags and AL drive
    std::string deviceLine;
    std::string errorLine;
};

// Bit 7 of AH chooses the device line: 39h has it clear, a disk, and B8h has it set, a character
// device. For a disk AL counts drives from 0 = A, so 19h = 25 gives Z.
TEST(CriticalErrorWindow, TheDeviceAndTheErrorInWords) {
    const WindowCase cases[] = {
        {"write-protected A", "0", "3900", "DOS Reports A Disk Error On Drive A:", "Disk is write protected"},
        {"printer out of paper", "9", "B800", "DOS Reports A Character Device Error", "Printer out of paper"},
        {"drive D not ready", "2", "1A03", "DOS Reports A Disk Error On Drive D:", "Drive not ready"},
        {"write error on Z", "A", "3919", "DOS Reports A Disk Error On Drive Z:", "General write error"},
        {"the last known code", "C", "3802", "DOS Reports A Disk Error On Drive C:", "Possibly unformatted diskette"},
        // A code without a text: the first line twice; only DI's low byte counts.
        {"code 15", "0F", "3800", "DOS Reports A Disk Error On Drive A:", "DOS Reports A Disk Error On Drive A:"},
        {"code 13 with a high byte", "FF0D", "B800", "DOS Reports A Character Device Error",
         "DOS Reports A Character Device Error"},
    };
    for (const WindowCase& c : cases) {
        // The snapshot step stands before the R, so it catches the window while the handler is
        // waiting for a key.
        const Outcome outcome = Scenario()
                                    .Arguments({c.errorCode, c.deviceWord})
                                    .Snapshot("window")
                                    .Keys("R")
                                    .RunProgram(&RaiseCriticalError);
        ASSERT_EQ(outcome.end, Outcome::End::Exited) << c.name;
        EXPECT_EQ(outcome.exitCode, mv::CriticalErrorRetry) << c.name;
        const Screen& window = outcome.At("window");
        EXPECT_EQ(window.Text(11, 11, 60), Centred(c.deviceLine)) << c.name << "\n" << window.Dump();
        EXPECT_EQ(window.Text(13, 11, 60), Centred(c.errorLine)) << c.name;
        EXPECT_TRUE(window.AttributeRun(11, 11, 60, ErrorText)) << c.name;
        EXPECT_TRUE(window.AttributeRun(13, 11, 60, ErrorDetail)) << c.name;
        EXPECT_EQ(outcome.bells, 1u) << c.name;
    }
}

// The corners put the frame in columns 10 to 71, which leaves the 60 columns from 11 to 70 for the
// texts that Centred pads.
TEST(CriticalErrorWindow, FrameTitleAndKeysAtTheirPlaces) {
    const Outcome outcome =
        Scenario().Arguments({"0", "3900"}).Snapshot("window").Keys("R").RunProgram(&RaiseCriticalError);
    const Screen& window = outcome.At("window");
    EXPECT_EQ(window.Character(10, 10), 0xC9) << window.Dump();
    EXPECT_EQ(window.Character(10, 71), 0xBB);
    EXPECT_EQ(window.Character(15, 10), 0xC8);
    EXPECT_EQ(window.Character(15, 71), 0xBC);
    EXPECT_EQ(window.Attribute(15, 40), ErrorFrame);
    EXPECT_EQ(window.Text(10, 30, 20), " DOS Critical Error ");
    EXPECT_TRUE(window.AttributeRun(10, 30, 20, ErrorTitle));
    // The prompt lies inside the frame, one row above the bottom border in row 15.
    EXPECT_EQ(window.Text(14, 24, 33), " Press Esc to cancel, R to retry ");
    EXPECT_TRUE(window.AttributeRun(14, 24, 33, ErrorPrompt));
    EXPECT_EQ(window.Text(12, 11, 60), std::string(60, ' '));
    EXPECT_FALSE(window.CursorVisible());
    // Nothing outside rows 10 to 15 is touched: row 9 is the program's.
    EXPECT_NE(window.Text(9, 10, 62), std::string(62, ' '));
}

TEST(CriticalErrorWindow, OnlyRAndInsRetryAndOtherKeysAreIgnored) {
    struct KeyCase {
        const char* name;
        PcKey key;
        uint8_t modifiers;
    };
    // R counts with and without Shift, and Ins from either part of the keyboard.
    const KeyCase retries[] = {
        {"R", PcKey::R, host::ModShift},
        {"r", PcKey::R, 0},
        {"grey Ins", PcKey::GreyIns, 0},
        {"keypad Ins", PcKey::KpIns, 0},
    };
    for (const KeyCase& c : retries) {
        // Enter, x, an arrow and F1 first: the window stays.
        const Outcome outcome = Scenario()
                                    .Arguments({"0", "3900"})
                                    .Keys("\rx")
                                    .Key(PcKey::Up)
                                    .Key(PcKey::F1)
                                    .Snapshot("still")
                                    .Key(c.key, c.modifiers)
                                    .RunProgram(&RaiseCriticalError);
        // A key that was not accepted would leave the handler waiting until the script ran out,
        // and the run would then end as ScriptEnded instead of Exited.
        ASSERT_EQ(outcome.end, Outcome::End::Exited) << c.name << "\n" << outcome.last.Dump();
        EXPECT_EQ(outcome.exitCode, mv::CriticalErrorRetry) << c.name;
        // Had one of the four earlier keys closed the window, the program would have ended before
        // this snapshot. The exit code alone could not show that.
        EXPECT_EQ(outcome.At("still").Text(10, 30, 20), " DOS Critical Error ") << c.name;
    }
}

// Makes D:\NEW.TXT on a drive whose directory is missing, with help 308
// kept from E:\MV.HLP, the screen filled, the cursor an underline at
// (13, 20) and HelpContext 812. Ends with the bits of what it found
// afterwards (the ...Kept bits below).
constexpr int ScreenKept = 1;
constexpr int CursorShapeKept = 2;
constexpr int CursorPlaceKept = 4;
constexpr int HelpContextKept = 8;
constexpr int RequestAbandoned = 16;
constexpr int CancelNoted = 32;
// The sum of the six bits, 1 + 2 + 4 + 8 + 16 + 32. A new bit has to be added here too, or
// ExpectAllKept fails.
constexpr int AllKept = 63;

int CancelledCreate(int, char**) {
    StartServices();
    // The path must be set first, because KeepCriticalErrorHelp reads the help from it.
    std::strcpy(mv::HelpFilePath, "E:\\MV.HLP");
    mv::KeepCriticalErrorHelp();
    mvtest::FillScreenDistinctly();
    mv::SetCursorShape(ProgramCursorShape);
    mv::SetCursorPosition(13, 20);
    mv::HelpContext = ProgramHelpContext;
    const uint16_t shape = mv::GetCursorShape();
    // Taken after all the setup and just before the request, so any difference found later arose
    // during DosCreate.
    const std::vector<uint8_t> before = mvtest::ScreenImage();

    // The critical error is raised inside this call: the window opens, takes its keys and closes
    // before the call returns.
    const pc::DosResult<uint16_t> created = pc::DosCreate("D:\\NEW.TXT", 0);

    const std::vector<uint8_t> after = mvtest::ScreenImage();
    int found = 0;
    if (after == before) found |= ScreenKept;
    if (mv::GetCursorShape() == shape) found |= CursorShapeKept;
    if (mv::GetCursorRow() == 13 && mv::GetCursorColumn() == 20) found |= CursorPlaceKept;
    if (mv::HelpContext == ProgramHelpContext) found |= HelpContextKept;
    if (!created.ok() && created.error == pc::kDosRequestAbandoned) found |= RequestAbandoned;
    if (mv::CriticalErrorCancelled == 1) found |= CancelNoted;
    return found;
}

// The bits are checked one by one so that a failure names what was lost. The ASSERT leaves this
// function only; the calling test goes on.
void ExpectAllKept(const Outcome& outcome) {
    ASSERT_EQ(outcome.end, Outcome::End::Exited) << outcome.last.Dump();
    EXPECT_TRUE(outcome.exitCode & ScreenKept) << "the screen differs";
    EXPECT_TRUE(outcome.exitCode & CursorShapeKept) << "the cursor shape differs";
    EXPECT_TRUE(outcome.exitCode & CursorPlaceKept) << "the cursor moved";
    EXPECT_TRUE(outcome.exitCode & HelpContextKept) << "HelpContext differs";
    EXPECT_TRUE(outcome.exitCode & RequestAbandoned) << "the request did not fail as abandoned";
    EXPECT_TRUE(outcome.exitCode & CancelNoted) << "CriticalErrorCancelled not set";
    // Also catches an exit code with bits above the six, which the single checks would let
    // through.
    EXPECT_EQ(outcome.exitCode, AllKept);
}

// D: leads to a directory that is never made, which is what makes the drive not ready. E: leads to
// the temporary directory itself, where a test may put MV.HLP.
Scenario OnMissingDrive(const TempDirectory& disks) {
    Scenario scenario;
    scenario.Drive('D', disks.File("floppy")).Drive('E', disks.Path());
    return scenario;
}

TEST(CriticalErrorHandler, EscCancelsTheRequestAndLeavesEverythingAsItWas) {
    TempDirectory disks;
    const Outcome outcome = OnMissingDrive(disks).Snapshot("window").Keys("\x1b").RunProgram(&CancelledCreate);
    ExpectAllKept(outcome);
    EXPECT_EQ(outcome.At("window").Text(13, 11, 60), Centred("Drive not ready")) << outcome.At("window").Dump();
    EXPECT_FALSE(disks.Exists("floppy"));
}

// The window over the missing drive, the help key in it ("help" is the
// screen it gives), Esc back to the window ("window again") and Esc to
// cancel the create.
Outcome HelpKeyInTheWindow(const TempDirectory& disks) {
    // The two Esc keys do different work: the first closes the help, the second answers the error
    // window and so fails the create.
    return OnMissingDrive(disks)
        .Snapshot("window")
        .Key(PcKey::H, host::ModCtrl)
        .Snapshot("help")
        .Keys("\x1b")
        .Snapshot("window again")
        .Keys("\x1b")
        .RunProgram(&CancelledCreate);
}

TEST(CriticalErrorHandler, TheHelpKeyShowsHelp308FromMemoryAndComesBack) {
    TempDirectory disks;
    // Topic 307 stands first, so a look-up that took the first topic instead of matching the
    // number would show the wrong text.
    disks.Write("MV.HLP", mvtest::HelpFileImage({{307, {"Not this one"}},
                                                 {mv::CriticalErrorHelp, {"A disk or device error.", "R retries."}}}));
    const Outcome outcome = HelpKeyInTheWindow(disks);
    ExpectAllKept(outcome);
    const Screen& help = outcome.At("help");
    // The help text begins in row 9, above the error window, so going back has to restore rows
    // outside that window as well.
    EXPECT_EQ(help.Text(9, 23, 23), "A disk or device error.") << help.Dump();
    EXPECT_EQ(help.Text(10, 23, 10), "R retries.");
    EXPECT_EQ(outcome.At("window again").Cells(), outcome.At("window").Cells()) << outcome.At("window again").Dump();
    // The bell belongs to the opening of the error window; neither the help nor the return from it
    // rings again.
    EXPECT_EQ(outcome.bells, 1u);
}

TEST(CriticalErrorHandler, WithoutHelp308TheHelpKeySaysUnknownHelpRequest) {
    TempDirectory disks;
    disks.Write("MV.HLP", mvtest::HelpFileImage({{307, {"Not this one"}}}));
    const Outcome outcome = HelpKeyInTheWindow(disks);
    ExpectAllKept(outcome);
    const Screen& message = outcome.At("help");
    EXPECT_EQ(message.Text(12, 11, 60), Centred("Unknown Help Request")) << message.Dump();
    EXPECT_EQ(outcome.At("window again").Cells(), outcome.At("window").Cells()) << outcome.At("window again").Dump();
}

}  // namespace
