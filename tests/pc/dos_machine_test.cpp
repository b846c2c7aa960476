// The DOS services as the program calls them, on the whole machine: files
// on the host, the vector table in modelled memory, interrupt 24h through
// the machine's handlers, the console on video memory and the BIOS
// keyboard, and a file test that keeps failing waiting in the host.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pc/bios/keyboard_services.h"
#include "pc/bios/video_services.h"
#include "pc/cpu/interrupt_services.h"
#include "pc/cpu/memory_services.h"
#include "pc/devices/clock_ticks.h"
#include "pc/dos/critical_error.h"
#include "pc/dos/services.h"
#include "pc/machine.h"
#include "tests/pc/dos_fake_host.h"
#include "tests/pc/fake_host.h"

namespace {

// Runs the DOS services through the free functions a program calls, on a complete pc::Machine over
// a fake host. Those functions take no machine argument, so the fixture's machine must exist
// before a test calls them. The tests then look for the effects where they should arrive: in host
// files, modelled memory, video memory, the keyboard queue and the host's waits. An interrupt
// handler is a plain function without captures, so it leaves what it saw in a file-wide record.
struct HandlerRecord {
    uint16_t ax = 0;
    uint16_t di = 0;
    int calls = 0;
};
HandlerRecord record;

void AbandoningHandler(pc::InterruptFrame& frame) {
    record.ax = frame.ax;
    record.di = frame.di;
    ++record.calls;
    // A DOS service called while the failed open is still in progress: nested use from the handler
    // must work.
    pc::DosGetVerifyFlag();
    // Ends the open that raised the error, which then returns kDosRequestAbandoned to its caller.
    pc::DosAbandonRequest();
}

class DosOnTheMachine : public ::testing::Test {
protected:
    // The record outlives each test, so it is cleared here for the call count to start from 0.
    DosOnTheMachine() { record = {}; }

    pc::MachineSettings Settings() {
        pc::MachineSettings settings;
        // No test creates the floppy directory, which is what makes A: a drive that is not ready.
        settings.drives = {{'C', disk.Path()}, {'A', disk.Path() + "/floppy"}};
        settings.currentDirectory = "\\MV";
        settings.environment = {"MV=C:\\MV"};
        return settings;
    }

    mvtest::TempDirectory disk;
    dostest::TestFiles files;
    pctest::FakeHost host{files};
    // Declared last because it takes the host, and Settings() reads disk. Both must be built
    // before the machine and outlive it.
    pc::Machine machine{host, Settings()};
};

TEST_F(DosOnTheMachine, FilesOfTheHostThroughTheServices) {
    disk.WriteText("mv/Epson.mvp", "description");
    EXPECT_EQ(pc::DosGetCurrentDrive(), 2);
    ASSERT_NE(pc::DosGetEnvironmentValue("MV"), nullptr);
    EXPECT_STREQ(pc::DosGetEnvironmentValue("MV"), "C:\\MV");

    pc::DiskTransferArea area;
    ASSERT_TRUE(pc::DosFindFirst("*.MVP", 0, area).ok());
    EXPECT_STREQ(area.name, "EPSON.MVP");
    // The search gives a bare name, which resolves through the current directory \MV to
    // mv/Epson.mvp on the host.
    const pc::DosResult<uint16_t> opened = pc::DosOpen(area.name, pc::kAccessRead);
    ASSERT_TRUE(opened.ok());
    char content[16] = {};
    // The file holds 11 bytes, fewer than the 16 asked for, so the read comes back short and the
    // zeroed buffer still ends the string.
    EXPECT_EQ(pc::DosRead(opened.value, content, sizeof(content)).value, 11u);
    EXPECT_STREQ(content, "description");
    EXPECT_TRUE(pc::DosClose(opened.value).ok());

    const pc::DosResult<uint16_t> created = pc::DosCreate("MV.$$$", 0);
    ASSERT_TRUE(created.ok());
    EXPECT_EQ(pc::DosWrite(created.value, "choices", 7).value, 7u);
    EXPECT_TRUE(pc::DosClose(created.value).ok());
    EXPECT_TRUE(pc::DosRename("MV.$$$", "C:\\MV\\MV.SYS").ok());
    EXPECT_EQ(disk.ReadText("mv/MV.SYS"), "choices");
    // A drive without a backslash means that drive's current directory, so this deletes
    // C:\MV\MV.SYS.
    EXPECT_TRUE(pc::DosDelete("c:mv.sys").ok());
    EXPECT_EQ(pc::DosGetFileAttributes("C:\\MV\\MV.SYS").error, pc::kDosFileNotFound);
}

TEST_F(DosOnTheMachine, VectorsLieInTheVectorTable) {
    pc::DosSetVector(0x60, {0x1234, 0x5678});
    // Each vector takes four bytes from address 0, offset word first: 60h * 4 = 180h holds the
    // offset and 182h the segment.
    EXPECT_EQ(pc::PeekWord({0x0000, 0x60 * 4}), 0x5678);
    EXPECT_EQ(pc::PeekWord({0x0000, 0x60 * 4 + 2}), 0x1234);
    EXPECT_EQ(pc::GetInterruptVector(0x60), (pc::FarAddress{0x1234, 0x5678}));
    pc::SetInterruptVector(0x61, {0x2222, 0x0010});
    EXPECT_EQ(pc::DosGetVector(0x61), (pc::FarAddress{0x2222, 0x0010}));
    // DOS's own critical-error handler stands behind 24h: code, not an IRET.
    EXPECT_NE(pc::PeekByte(pc::DosGetVector(pc::kCriticalErrorInterrupt)), pc::kIretOpcode);
}

TEST_F(DosOnTheMachine, TheCriticalErrorReachesTheProgramsHandler) {
    // Without the program's handler, DOS's fails the request.
    EXPECT_EQ(pc::DosOpen("A:\\MV.SYS", pc::kAccessRead).error, pc::kDosFailOnCriticalError);

    pc::DosSetVector(pc::kCriticalErrorInterrupt, pc::CodeAddress(&AbandoningHandler));
    EXPECT_EQ(pc::DosOpen("A:\\MV.SYS", pc::kAccessRead).error, pc::kDosRequestAbandoned);
    EXPECT_EQ(record.calls, 1);
    // AH carries the flags and AL the drive, hence the shift by 8.
    EXPECT_EQ(record.ax, (pc::kCriticalRetryAllowed | pc::kCriticalFailAllowed | pc::kCriticalAreaDirectory) << 8)
        << "AL = 0: drive A";
    EXPECT_EQ(record.di, pc::kCriticalErrorDriveNotReady);
    // The machine goes on as before.
    disk.MakeDirectory("MV");
    EXPECT_EQ(pc::DosGetFileAttributes("C:\\MV").value, pc::kAttributeDirectory);
}

TEST_F(DosOnTheMachine, TheConsoleWritesVideoMemoryAtTheBiosCursor) {
    uint8_t* video = pc::TextVideoMemory(pc::kColourTextSegment);
    ASSERT_NE(video, nullptr);
    // Row 2, column 3 on 80 columns with two bytes a cell: (2 * 80 + 3) * 2 = 326 is the character
    // and 327 its attribute.
    const std::size_t cell = (2 * 80 + 3) * 2;
    // Set beforehand to show that the output changes the character and keeps the colour already
    // there.
    video[cell + 1] = 0x1F;
    pc::VideoSetCursorPosition(0, 2, 3);
    pc::DosCharacterOutput('A');
    EXPECT_EQ(video[cell], 'A');
    EXPECT_EQ(video[cell + 1], 0x1F);
    EXPECT_EQ(pc::VideoGetCursor(0).row, 2);
    EXPECT_EQ(pc::VideoGetCursor(0).column, 4);
    pc::DosCharacterOutput(0x07);
    EXPECT_EQ(host.bells, 1);
}

TEST_F(DosOnTheMachine, ConsoleInputReadsTheBiosKeyboard) {
    host.QueueKey(host::PcKey::Up);
    host.QueueKey(host::PcKey::R);
    // A key without a character takes two reads, first 0 and then its scan code, 48h for Up.
    EXPECT_EQ(pc::DosConsoleInput(), 0x00);
    EXPECT_EQ(pc::DosConsoleInput(), 0x48);
    EXPECT_EQ(pc::DosConsoleInput(), 'r');
}

TEST_F(DosOnTheMachine, ALoopWaitingForAFileWaitsInTheHost) {
    pc::DiskTransferArea area;
    // The first failure is not an idle poll, so one round more than kIdlePollsBeforeWait is needed
    // to reach the wait.
    for (int i = 0; i <= pc::kIdlePollsBeforeWait; ++i) {
        ASSERT_FALSE(pc::DosFindFirst("C:\\MIRAVO\\MV.EXE", 0, area).ok());
    }
    EXPECT_GE(host.deadlines.size(), 1u);
    EXPECT_GE(machine.Waits(), 1u);
}

// How a loop that tests for a missing file sleeps: until the file's
// directory changes where the host can watch it, else four ticks at a time
// (also while the directory itself is missing); once it has slept, every
// further test that fails sleeps again at once, and a change ends the
// sleep for the next test.
TEST_F(DosOnTheMachine, ALoopWaitingForAFileSleepsUntilItsDirectoryChangesOrTestsFourTimesASecond) {
    struct Case {
        const char* name;
        bool directoryThere;
        bool watchable;
        int64_t ticksAsleep;
    };
    const Case cases[] = {
        {"watched", true, true, pc::kLongestSleepTicks},
        {"cannot be watched", true, false, pc::kFileRetestTicks},
        {"no directory", false, true, pc::kFileRetestTicks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string directory = std::string("WAIT") + (c.directoryThere ? "ED" : "ING");
        if (c.directoryThere) disk.MakeDirectory(directory);
        host.watchable = c.watchable;
        const std::string path = "C:\\" + directory + "\\MV.EXE";
        pc::DiskTransferArea area;
        const std::size_t waitsBefore = host.deadlines.size();
        int tests = 0;
        int64_t lastTestTick = 0;
        while (host.deadlines.size() == waitsBefore) {
            lastTestTick = pc::AbsoluteTick(host.Now());
            ASSERT_FALSE(pc::DosFindFirst(path.c_str(), 0, area).ok());
            ASSERT_LE(++tests, 2 * pc::kIdlePollsBeforeWait);
        }
        EXPECT_EQ(host.watched, c.directoryThere && c.watchable ? disk.Path() + "/" + directory : "");
        EXPECT_EQ(pc::AbsoluteTick(host.deadlines.back()) - lastTestTick, c.ticksAsleep);
        for (int again = 1; again <= 3; ++again) {
            ASSERT_FALSE(pc::DosFindFirst(path.c_str(), 0, area).ok());
            EXPECT_EQ(host.deadlines.size(), waitsBefore + 1 + again) << "each test that fails again sleeps";
        }
        if (c.ticksAsleep == pc::kLongestSleepTicks) {
            // A change in the directory ends the sleep at once.
            host.QueueChange();
            const host::TimeOfDay before = host.Now();
            ASSERT_FALSE(pc::DosFindFirst(path.c_str(), 0, area).ok());
            EXPECT_EQ(pctest::FakeHost::Absolute(host.Now()), pctest::FakeHost::Absolute(before));
        }
        // Anything else the program does starts the count again.
        host.QueueKey(host::PcKey::A);
        pc::KeyboardRead(pc::kKeyboardRead);
        const std::size_t afterKey = host.deadlines.size();
        ASSERT_FALSE(pc::DosFindFirst(path.c_str(), 0, area).ok());
        EXPECT_EQ(host.deadlines.size(), afterKey);
    }
}

}  // namespace
