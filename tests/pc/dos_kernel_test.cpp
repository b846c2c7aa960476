// The kernel's services as a whole: delivery points, file tests that keep
// failing as idle polls, the vectors, the current drive and directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/pc/dos_kernel_fixture.h"

namespace dostest {
namespace {

// Calls the kernel's services one by one on a fake machine and checks what they return together
// with what they leave in the link: its deliveries, idle polls and vectors. Each test gets its own
// fixture, with a new temporary directory as C:. The kernel is built at the first Dos() call from
// the settings as they stand then, so a test that changes the drives or the current directory must
// do so before that call.
class DosKernelServices : public DosKernelTest {};

TEST_F(DosKernelServices, EveryServiceIsADeliveryPoint) {
    disk.WriteText("F.TXT", "f");
    // The 07h row below reads the console, so a key has to be waiting: scan code 1Ch with
    // character 0Dh, the Enter key.
    link.keystrokes = {0x1C0D};
    pc::DiskTransferArea area;
    char directory[64];
    const struct {
        const char* name;
        std::function<void()> call;  // made for its delivery; what it returns does not matter here
    } services[] = {
        {"02h", [this] { Dos().CharacterOutput('x'); }},
        {"07h", [this] { (void)Dos().ConsoleInput(); }},
        {"19h", [this] { (void)Dos().GetCurrentDrive(); }},
        {"25h",
         [this] {
             Dos().SetVector(0x60, {0x1234, 0x5678});
         }},
        {"35h", [this] { (void)Dos().GetVector(0x60); }},
        {"3Ch", [this] { (void)Dos().Close(Dos().Create("C:\\G.TXT", 0).value); }},
        {"3Dh", [this] { (void)Dos().Open("C:\\F.TXT", pc::kAccessRead); }},
        {"3Fh", [this] { (void)Dos().Read(5, nullptr, 0); }},
        {"40h", [this] { (void)Dos().Write(1, "", 0); }},
        {"41h", [this] { (void)Dos().Delete("C:\\G.TXT"); }},
        {"42h", [this] { (void)Dos().Seek(5, 0, pc::kSeekFromStart); }},
        {"43h", [this] { (void)Dos().GetFileAttributes("C:\\F.TXT"); }},
        {"47h", [this, &directory] { (void)Dos().GetCurrentDirectory(0, directory); }},
        {"4Eh", [this, &area] { (void)Dos().FindFirst("C:\\*.TXT", 0, area); }},
        {"4Fh", [this, &area] { (void)Dos().FindNext(area); }},
        {"4Bh", [this] { (void)Dos().ExecReplace("C:\\NONE.EXE", nullptr); }},
        {"54h", [this] { (void)Dos().GetVerifyFlag(); }},
        {"56h", [this] { (void)Dos().Rename("C:\\F.TXT", "C:\\H.TXT"); }},
    };
    // The rows share one kernel and depend on their order: 41h deletes the G.TXT that 3Ch made,
    // 4Fh continues the search 4Eh left in area, and F.TXT is renamed only after the rows that
    // look for it.
    for (const auto& service : services) {
        const int before = link.deliveries;
        service.call();
        // One delivery is the least, not the exact number, because a row may make two service
        // calls, as 3Ch does with Create and Close.
        EXPECT_GE(link.deliveries - before, 1) << service.name;
    }
}

TEST_F(DosKernelServices, AFileTestThatFailsAgainIsAnIdlePoll) {
    pc::DiskTransferArea area;
    const struct {
        const char* name;
        std::function<bool()> test;  // true when the file is there
    } tests[] = {
        {"find first", [&] { return Dos().FindFirst("C:\\MIRAVO\\MV.EXE", 0, area).ok(); }},
        {"open", [&] { return Dos().Open("C:\\MIRAVO\\MV.EXE", pc::kAccessRead).ok(); }},
        {"get attributes", [&] { return Dos().GetFileAttributes("C:\\MIRAVO\\MV.EXE").ok(); }},
    };
    for (const auto& t : tests) {
        // The directory is present in each round, so the tests fail on the file name alone.
        disk.MakeDirectory("MIRAVO");
        const int before = link.idlePolls;
        for (int i = 0; i < 10; ++i) EXPECT_FALSE(t.test()) << t.name;
        EXPECT_EQ(link.idlePolls - before, 9) << t.name;  // every failure after the first

        // Another path, or the file found, starts again.
        EXPECT_FALSE(Dos().GetFileAttributes("C:\\OTHER").ok());
        disk.WriteText("MIRAVO/MV.EXE", "x");
        // Taken after the failure on the other path, so the comparison below covers only the two
        // successes.
        const int found = link.idlePolls;
        EXPECT_TRUE(t.test()) << t.name;
        EXPECT_TRUE(t.test()) << t.name;
        EXPECT_EQ(link.idlePolls, found) << t.name;
        // The next row needs the file missing again. The successes above ended the run of
        // failures, so that row's first failure is once more not counted and its ten failures give
        // 9 polls.
        std::filesystem::remove(disk.Path() + "/MIRAVO/MV.EXE");
        (void)Dos().Close(5);  // the handle the open test took, if it ran
    }
}

TEST_F(DosKernelServices, VectorsAreKeptInTheVectorTable) {
    Dos().SetVector(0x09, {0x1234, 0x0010});
    EXPECT_EQ(Dos().GetVector(0x09), (pc::FarAddress{0x1234, 0x0010}));
    // The value must also be in the link's table, which shows that SetVector does not merely
    // remember it inside the kernel.
    EXPECT_EQ(link.vectors[0x09], (pc::FarAddress{0x1234, 0x0010}));
    link.vectors[0x33] = {0xC800, 0x0004};  // set by someone else: read back as it is
    EXPECT_EQ(Dos().GetVector(0x33), (pc::FarAddress{0xC800, 0x0004}));
    // DOS's own critical-error handler is there before the program's.
    EXPECT_TRUE(link.HasHandlerAt(link.vectors[pc::kCriticalErrorInterrupt]));
    Dos().SetVector(pc::kCriticalErrorInterrupt, {0x2000, 0x0100});
    // Any service call will do here: it shows that later kernel work does not put DOS's own
    // handler back over the program's.
    Dos().GetVerifyFlag();
    EXPECT_EQ(link.vectors[pc::kCriticalErrorInterrupt], (pc::FarAddress{0x2000, 0x0100}));
}

TEST_F(DosKernelServices, CurrentDriveAndDirectory) {
    settings.drives.push_back({'A', disk.Path() + "/floppy"});
    settings.currentDrive = 'c';
    settings.currentDirectory = "\\home\\Ana\\PRN";
    // This service counts drives from 0, so C is 2, while GetCurrentDirectory below counts from 1
    // and takes 0 as the current drive, so there C is 3.
    EXPECT_EQ(Dos().GetCurrentDrive(), 2);
    char directory[64];
    ASSERT_TRUE(Dos().GetCurrentDirectory(0, directory).ok());
    EXPECT_STREQ(directory, "HOME\\ANA\\PRN");  // without the drive and the "\", upper case
    ASSERT_TRUE(Dos().GetCurrentDirectory(3, directory).ok());
    EXPECT_STREQ(directory, "HOME\\ANA\\PRN");
    ASSERT_TRUE(Dos().GetCurrentDirectory(1, directory).ok());  // another drive: its root
    EXPECT_STREQ(directory, "");
    EXPECT_EQ(Dos().GetCurrentDirectory(2, directory).error, pc::kDosInvalidDrive);  // B:
    // 26 would be Z, so 27 is past the last drive letter.
    EXPECT_EQ(Dos().GetCurrentDirectory(27, directory).error, pc::kDosInvalidDrive);
    EXPECT_EQ(Dos().GetVerifyFlag(), 0);
}

TEST_F(DosKernelServices, TheDeepestCurrentDirectoryFitsTheBuffer) {
    // The service drops the leading backslash, so 63 characters and the terminating NUL fill the
    // 64-byte buffer exactly.
    const std::string deepest = "\\" + std::string(31, 'A') + "\\" + std::string(31, 'B');  // 64 characters
    settings.currentDirectory = deepest;
    char directory[64];
    ASSERT_TRUE(Dos().GetCurrentDirectory(0, directory).ok());
    EXPECT_EQ(std::string(directory), deepest.substr(1));
}

TEST_F(DosKernelServices, ACurrentDirectoryTooDeepForDosIsNotGivenOut) {
    // 1 + 40 + 1 + 40 makes 82 characters, beyond the 64 that DOS keeps.
    settings.currentDirectory = "\\" + std::string(40, 'A') + "\\" + std::string(40, 'B');
    char directory[64];
    // A mark that must be gone afterwards: the buffer is set to an empty string even when the call
    // fails.
    directory[0] = 'x';
    EXPECT_EQ(Dos().GetCurrentDirectory(0, directory).error, pc::kDosPathNotFound);
    EXPECT_STREQ(directory, "");
}

TEST_F(DosKernelServices, WithoutAMappingCIsTheHostRoot) {
    settings.drives.clear();
    disk.WriteText("Sub/File.Txt", "f");
    std::string dosPath = "C:";
    // Turns the host path into a DOS path, so /tmp/ab would become C:\TMP\AB. Its letters no
    // longer match the host's, so the lookup has to find each component regardless of case.
    for (char character : disk.Path()) dosPath += character == '/' ? '\\' : pc::DosUpperCase(character);
    dosPath += "\\SUB\\FILE.TXT";
    const pc::DosResult<uint8_t> attributes = Dos().GetFileAttributes(dosPath.c_str());
    ASSERT_TRUE(attributes.ok()) << dosPath;
    EXPECT_EQ(attributes.value, pc::kAttributeArchive);
    EXPECT_EQ(Dos().GetFileAttributes("C:\\").value, pc::kAttributeDirectory);
}

}  // namespace
}  // namespace dostest
