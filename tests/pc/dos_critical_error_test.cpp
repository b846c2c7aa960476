// The critical-error call: a drive that is not ready, a write-protected
// disk and a failing one reach interrupt 24h, and its answer decides.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "pc/dos/critical_error.h"
#include "tests/common/tree_state.h"
#include "tests/pc/dos_kernel_fixture.h"

namespace dostest {
namespace {

using pc::DosResult;

// Used as a mask and as the expected value together, so a test passes only when both bits are set;
// a plain non-zero check would accept either one alone.
constexpr uint8_t kRetryAndFailAllowed = pc::kCriticalRetryAllowed | pc::kCriticalFailAllowed;
// Drive numbers in the critical-error call count from zero, A being 0, so C is 2 and D is 3.
constexpr uint8_t kDriveC = 2;
constexpr uint8_t kDriveD = 3;

// Fixture for two ways a disk fails: drive D is mapped to a directory that is not there, and the
// host's file calls go through a fault hook that two switches steer, one for write protection and
// one for an I/O error. The tests set the switches, make a DOS request, and look at the error it
// returns and at the calls that reached interrupt 24h.
class DosCriticalErrors : public DosKernelTest {
protected:
    // The floppy directory is named here but not made, which is what makes D a drive without a
    // disk. A test puts the disk in by writing a file below floppy.
    DosCriticalErrors() { settings.drives.push_back({'D', disk.Path() + "/floppy"}); }
    // The kernel outlives this class's members: it closes its files without faults.
    ~DosCriticalErrors() override { files.fault = nullptr; }

    // Makes the host answer -EROFS to every call that changes the disk.
    void WriteProtect(bool on) { writeProtected = on; }

    void SetUp() override {
        // A negative errno makes the host call fail with it, and 0 lets the call go through. The
        // hook reads the switches on each call, so a change made in the middle of a request, as by
        // a handler before it answers Retry, counts for the next attempt.
        files.fault = [this](FileCall call, const std::string&) {
            // The I/O error is looked at first and does not depend on write protection, so with
            // both set the chosen kind of call answers -EIO.
            if (ioErrorOn && call == *ioErrorOn) return -EIO;
            if (!writeProtected) return 0;
            // An open counts as a change only while openForWriting is set, because the hook sees
            // the kind of call and a name but not the access mode. The test has to say which sort
            // of open it is about to make.
            const bool changes = call == FileCall::Create || call == FileCall::Write || call == FileCall::Remove ||
                                 call == FileCall::Rename || call == FileCall::Truncate ||
                                 (call == FileCall::Open && openForWriting);
            return changes ? -EROFS : 0;
        };
    }

    bool writeProtected = false;
    bool openForWriting = false;
    // Holds one kind of call at a time: a new value replaces the last, and an empty one injects no
    // I/O error.
    std::optional<FileCall> ioErrorOn;
};

// One request of each kind that meets the drive, and whether it writes.
struct Request {
    const char* name;
    // Gives back the bare DOS error code, so that services with different result types can share
    // one table. The kernel comes in as an argument because the table is built outside the
    // fixture.
    std::function<uint16_t(pc::DosKernel&)> run;
    // The expected state of the write bit in the flags the handler receives.
    bool writes;
};

// Both names of the rename are on D, so it is the missing disk that stops it and not a rename
// between drives. Exec needs no .error since it returns the code itself.
std::vector<Request> RequestsOnDriveD() {
    return {
        {"open for reading", [](pc::DosKernel& dos) { return dos.Open("D:\\MV.SYS", pc::kAccessRead).error; }, false},
        {"open for writing", [](pc::DosKernel& dos) { return dos.Open("D:\\MV.SYS", pc::kAccessWrite).error; }, true},
        {"create", [](pc::DosKernel& dos) { return dos.Create("D:\\MV.SYS", 0).error; }, true},
        {"delete", [](pc::DosKernel& dos) { return dos.Delete("D:\\MV.SYS").error; }, true},
        {"rename", [](pc::DosKernel& dos) { return dos.Rename("D:\\MV.$$$", "D:\\MV.SYS").error; }, true},
        {"attributes", [](pc::DosKernel& dos) { return dos.GetFileAttributes("D:\\").error; }, false},
        {"find first",
         [](pc::DosKernel& dos) {
             pc::DiskTransferArea area;
             return dos.FindFirst("D:\\*.MVP", 0, area).error;
         },
         false},
        {"exec", [](pc::DosKernel& dos) { return dos.ExecReplace("D:\\MV.EXE", nullptr); }, false},
    };
}

TEST_F(DosCriticalErrors, AMissingDriveDirectoryIsADriveNotReady) {
    AnswerCriticalErrors(pc::kCriticalFail);
    for (const Request& request : RequestsOnDriveD()) {
        // Cleared for each request, so the count of one below belongs to this request alone: a
        // Fail answer must not lead to a second call.
        calls.clear();
        EXPECT_EQ(request.run(Dos()), pc::kDosFailOnCriticalError) << request.name;
        ASSERT_EQ(calls.size(), 1u) << request.name;
        const CriticalCall& call = calls.front();
        EXPECT_EQ(call.code, pc::kCriticalErrorDriveNotReady) << request.name;
        EXPECT_EQ(call.drive, kDriveD) << request.name;
        EXPECT_EQ(call.flags & pc::kCriticalNotDiskError, 0) << request.name;
        EXPECT_EQ(call.flags & kRetryAndFailAllowed, kRetryAndFailAllowed) << request.name;
        EXPECT_EQ(call.flags & pc::kCriticalIgnoreAllowed, 0) << request.name;  // an Ignore is taken as Fail
        // The masked bit is turned into a bool before the comparison, since a set flag need not
        // have the value 1. For "create" both sides are true, for "exec" both are false.
        EXPECT_EQ((call.flags & pc::kCriticalWriteOperation) != 0, request.writes) << request.name;
        EXPECT_EQ(call.header, pc::kDiskDriverHeader) << request.name;
    }
    // The exec request has to fail on the drive before it gets as far as starting a program on the
    // host.
    EXPECT_TRUE(host.execs.empty());
}

TEST_F(DosCriticalErrors, ARetryAfterTheDiskIsBackSucceeds) {
    InstallCriticalHandler([this](pc::InterruptFrame& frame) {
        calls.push_back({});
        // Writing the file also brings the missing floppy directory into being, so the drive is
        // ready by the time the handler returns and the repeated open finds MV.SYS.
        disk.WriteText("floppy/MV.SYS", "choices");  // the user puts the disk in
        // The answer goes back in AL, and AH is kept as it came: with AX at 1234h, an answer of 1
        // would leave 1201h.
        frame.ax = static_cast<uint16_t>((frame.ax & 0xFF00) | pc::kCriticalRetry);
    });
    // Both counters are compared as differences, so whatever moved them before the open does not
    // matter.
    const int pollsBefore = link.idlePolls;
    const int deliveriesBefore = link.deliveries;
    const DosResult<uint16_t> opened = Dos().Open("D:\\MV.SYS", pc::kAccessRead);
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(calls.size(), 1u);
    // The retry was a delivery point and an idle poll, besides the service's entry.
    EXPECT_EQ(link.idlePolls - pollsBefore, 1);
    EXPECT_EQ(link.deliveries - deliveriesBefore, 2);
    char content[8] = {};
    // "choices" has seven bytes and the buffer eight, so the read stops at the end of the file and
    // reports 7.
    EXPECT_EQ(Dos().Read(opened.value, content, sizeof(content)).value, 7u);
}

TEST_F(DosCriticalErrors, EachRetryIsAnIdlePollUntilTheHandlerGivesUp) {
    int answered = 0;
    InstallCriticalHandler([&answered](pc::InterruptFrame& frame) {
        ++answered;
        // Calls one to five answer Retry and the sixth answers Fail. That makes six calls but five
        // idle polls, since giving up is not followed by another attempt.
        const uint8_t answer = answered <= 5 ? pc::kCriticalRetry : pc::kCriticalFail;
        frame.ax = static_cast<uint16_t>((frame.ax & 0xFF00) | answer);
    });
    const int pollsBefore = link.idlePolls;
    pc::DiskTransferArea area;
    EXPECT_EQ(Dos().FindFirst("D:\\*.MVP", 0, area).error, pc::kDosFailOnCriticalError);
    EXPECT_EQ(answered, 6);
    EXPECT_EQ(link.idlePolls - pollsBefore, 5);
}

TEST_F(DosCriticalErrors, IgnoreFailsTheRequestTooAndTerminateEndsTheProgram) {
    AnswerCriticalErrors(pc::kCriticalIgnore);
    EXPECT_EQ(Dos().GetFileAttributes("D:\\").error, pc::kDosFailOnCriticalError);

    // Terminate: the program ends with its files closed.
    const DosResult<uint16_t> open = Dos().Create("C:\\WORK.TXT", 0);
    ASSERT_TRUE(Dos().Write(open.value, "unsaved", 7).ok());
    AnswerCriticalErrors(pc::kCriticalTerminate);
    // In the tests the end of the program arrives as an ExitCalled exception. The FAIL after the
    // request catches the case where the service returns to its caller instead.
    try {
        (void)Dos().GetFileAttributes("D:\\");  // ends the program instead of returning
        FAIL() << "the program went on";
    } catch (const ExitCalled& ended) {
        EXPECT_EQ(ended.code, pc::kCriticalAbortExitCode);
    }
    // The one open file is flushed once on the way out, and its text is on the host although the
    // program never closed it.
    EXPECT_EQ(files.flushes, 1);
    EXPECT_EQ(disk.ReadText("WORK.TXT"), "unsaved");
}

TEST_F(DosCriticalErrors, AnAbandonedRequestReturnsFFFF) {
    int verifyReads = 0;
    InstallCriticalHandler([this, &verifyReads](pc::InterruptFrame&) {
        calls.push_back({});
        // Counts the handler calls in which the verify flag reads 0. Both requests below reach the
        // handler, so the total must be 2.
        verifyReads += Dos().GetVerifyFlag() == 0 ? 1 : 0;  // leaves DOS's critical state, as the program does
        // Does not come back to the handler: control goes to the caller of the interrupted
        // request, which sees kDosRequestAbandoned. No answer is put in AX for that reason.
        Dos().AbandonRequest();
    });
    EXPECT_EQ(Dos().Open("D:\\MV.SYS", pc::kAccessRead).error, pc::kDosRequestAbandoned);
    EXPECT_EQ(Dos().Create("D:\\MV.SYS", 0).error, pc::kDosRequestAbandoned);  // the handler is called again
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(verifyReads, 2);
    // Outside the handler there is no request to abandon: the program ends.
    try {
        Dos().AbandonRequest();
        FAIL() << "the program went on";
    } catch (const ExitCalled& ended) {
        EXPECT_EQ(ended.code, pc::kAbandonOutsideHandlerExitCode);
    }
}

TEST_F(DosCriticalErrors, WithoutTheProgramsHandlerDosFailsTheRequest) {
    EXPECT_EQ(Dos().Open("D:\\MV.SYS", pc::kAccessRead).error, pc::kDosFailOnCriticalError);
    // The vector the kernel starts with must lead to a real handler, so a program that saves it
    // and chains to it has something to call.
    const pc::FarAddress standard = Dos().GetVector(pc::kCriticalErrorInterrupt);
    EXPECT_TRUE(link.HasHandlerAt(standard));
    // A vector with nothing behind it answers nothing: the request fails.
    Dos().SetVector(pc::kCriticalErrorInterrupt, pc::FarAddress{});
    EXPECT_EQ(Dos().GetFileAttributes("D:\\").error, pc::kDosFailOnCriticalError);
}

TEST_F(DosCriticalErrors, AnErrorInsideTheHandlerFailsWithoutASecondCall) {
    uint16_t nested = 0;
    InstallCriticalHandler([this, &nested](pc::InterruptFrame& frame) {
        calls.push_back({});
        // A second request on the same missing drive, made while the first is still waiting for
        // its answer. It has to fail at once; calling the handler again would bring it back to
        // this line without end.
        nested = Dos().GetFileAttributes("D:\\MV.HLP").error;
        frame.ax = static_cast<uint16_t>((frame.ax & 0xFF00) | pc::kCriticalFail);
    });
    EXPECT_EQ(Dos().Open("D:\\MV.SYS", pc::kAccessRead).error, pc::kDosFailOnCriticalError);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(nested, pc::kDosFailOnCriticalError);
}

TEST_F(DosCriticalErrors, AWriteProtectedDiskOnEveryRequestThatWrites) {
    disk.WriteText("MV.SYS", "old");
    disk.WriteText("MV.$$$", "new");
    // Opened before the protection goes on, so that the "write" and "cut" requests have a handle
    // that allows writing and fail at the disk, not at the open.
    const DosResult<uint16_t> open = Dos().Open("C:\\MV.SYS", pc::kAccessReadWrite);
    ASSERT_TRUE(open.ok());
    AnswerCriticalErrors(pc::kCriticalFail);
    WriteProtect(true);
    // Needed for the "open for writing" case, whose host call would otherwise pass the hook as a
    // harmless open.
    openForWriting = true;
    const struct {
        const char* name;
        std::function<uint16_t()> run;
    } requests[] = {
        {"create", [this] { return Dos().Create("C:\\NEW.TXT", 0).error; }},
        {"open for writing", [this] { return Dos().Open("C:\\MV.SYS", pc::kAccessWrite).error; }},
        {"write", [this, &open] { return Dos().Write(open.value, "x", 1).error; }},
        {"cut", [this, &open] { return Dos().Write(open.value, "", 0).error; }},
        {"delete", [this] { return Dos().Delete("C:\\MV.SYS").error; }},
        {"rename", [this] { return Dos().Rename("C:\\MV.$$$", "C:\\MV.SYS").error; }},
    };
    for (const auto& request : requests) {
        calls.clear();
        EXPECT_EQ(request.run(), pc::kDosFailOnCriticalError) << request.name;
        ASSERT_EQ(calls.size(), 1u) << request.name;
        EXPECT_EQ(calls.front().code, pc::kCriticalErrorWriteProtected) << request.name;
        EXPECT_EQ(calls.front().drive, kDriveC) << request.name;
        EXPECT_NE(calls.front().flags & pc::kCriticalWriteOperation, 0) << request.name;
    }
    // "cut" is a write of zero bytes, which in DOS ends the file at the current position. That
    // position is 0 here, so a cut that got through would leave MV.SYS empty.
    EXPECT_EQ(disk.ReadText("MV.SYS"), "old");
    EXPECT_EQ(disk.ReadText("MV.$$$"), "new");
    EXPECT_FALSE(disk.Exists("NEW.TXT"));
    calls.clear();
    EXPECT_TRUE(Dos().GetFileAttributes("C:\\MV.SYS").ok());  // reading goes on
    EXPECT_TRUE(calls.empty());
}

TEST_F(DosCriticalErrors, ARetriedWriteIsMadeOnceTheTabIsBack) {
    const DosResult<uint16_t> created = Dos().Create("C:\\SAVE.TXT", 0);
    ASSERT_TRUE(created.ok());
    WriteProtect(true);
    InstallCriticalHandler([this](pc::InterruptFrame& frame) {
        calls.push_back({});
        // The hook looks at this switch again when the write is repeated, so the second attempt
        // goes through and the handler is called once.
        WriteProtect(false);  // the user slides the write-protect tab back
        frame.ax = static_cast<uint16_t>((frame.ax & 0xFF00) | pc::kCriticalRetry);
    });
    const DosResult<uint16_t> written = Dos().Write(created.value, "whole", 5);
    EXPECT_TRUE(written.ok());
    // The caller sees the full count of five, as if the first attempt had not failed.
    EXPECT_EQ(written.value, 5u);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(Dos().Close(created.value).ok());
    EXPECT_EQ(disk.ReadText("SAVE.TXT"), "whole");
}

TEST_F(DosCriticalErrors, ADiskThatFailsToReadOrWrite) {
    disk.WriteText("DATA.BIN", "data");
    const DosResult<uint16_t> open = Dos().Open("C:\\DATA.BIN", pc::kAccessReadWrite);
    ASSERT_TRUE(open.ok());
    AnswerCriticalErrors(pc::kCriticalFail);
    char buffer[4];
    ioErrorOn = FileCall::Read;
    EXPECT_EQ(Dos().Read(open.value, buffer, sizeof(buffer)).error, pc::kDosFailOnCriticalError);
    ioErrorOn = FileCall::Write;
    EXPECT_EQ(Dos().Write(open.value, "x", 1).error, pc::kDosFailOnCriticalError);
    // A name in no usual case is looked for in the directory: one that
    // cannot be opened, or that fails part-way, fails to read.
    disk.WriteText("Mixed.Bin", "m");
    for (const FileCall failing : {FileCall::OpenDirectory, FileCall::ReadDirectory}) {
        ioErrorOn = failing;
        // The request asks only for attributes, yet the failed directory search must come back as
        // a critical error and not as a file that was not found.
        EXPECT_EQ(Dos().GetFileAttributes("C:\\mixed.bin").error, pc::kDosFailOnCriticalError);
    }
    // One call for the read, one for the write and one for each of the two directory failures, in
    // that order; the indexes below rely on it.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].code, pc::kCriticalErrorGeneralReadFailure);
    // The low three bits hold the write bit and the area of the disk. Comparing them whole also
    // proves the write bit is clear for a read.
    EXPECT_EQ(calls[0].flags & 0x07, pc::kCriticalAreaData);
    EXPECT_EQ(calls[1].code, pc::kCriticalErrorGeneralWriteFailure);
    EXPECT_EQ(calls[1].flags & 0x07, pc::kCriticalAreaData | pc::kCriticalWriteOperation);
    for (std::size_t call = 2; call < calls.size(); ++call) {
        EXPECT_EQ(calls[call].code, pc::kCriticalErrorGeneralReadFailure) << call;
        EXPECT_EQ(calls[call].flags & 0x07, pc::kCriticalAreaDirectory) << call;
    }
}

// A drive mapped with its write-protect tab set: the machine refuses each
// change itself, on a host that would allow every one (the files and
// directories writable by all, no fault injected; root, as the tests may
// run, would be refused nothing by the host anyway).
class WriteProtectedDrive : public DosKernelTest {
protected:
    WriteProtectedDrive() {
        disk.WriteText("library/MV.HLP", "help");
        disk.WriteText("library/PRINTERS/EPSON9.MVP", "epson");
        disk.WriteText("library/PRINTERS/PLAIN.MVP", "plain");
        disk.MakeDirectory("library/PRINTERS/OLD");
        namespace fs = std::filesystem;
        // Runs after the files are made, so that it meets all of them. The iterator does not yield
        // the directory it starts from, which is why library gets its own permissions afterwards.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(disk.File("library"))) {
            fs::permissions(entry.path(), entry.is_directory() ? fs::perms::all : AllReadWrite());
        }
        fs::permissions(disk.File("library"), fs::perms::all);
        pc::DriveMapping library{'Z', disk.File("library")};
        // Set on a copy of the mapping before it joins the settings. Drive C has no such flag,
        // though it reaches the same directory.
        library.writeProtected = true;
        settings.drives.push_back(library);
    }
    // Read and write for owner, group and others, mode 0666; directories get the execute bits as
    // well, without which their entries could not be reached.
    static std::filesystem::perms AllReadWrite() {
        using std::filesystem::perms;
        return perms::owner_read | perms::owner_write | perms::group_read | perms::group_write | perms::others_read |
               perms::others_write;
    }
};

// Counted from zero like the others: 'Z' - 'A' is 25.
constexpr uint8_t kDriveZ = 25;

TEST_F(WriteProtectedDrive, EveryRequestThatWouldChangeItMeetsTheWriteProtectedDisk) {
    // Taken before the first request and compared after the last, so a change made by a refused
    // request shows even if its error code was right.
    const mvtest::TreeState before = mvtest::StateOfTree(disk.File("library"));
    AnswerCriticalErrors(pc::kCriticalFail);
    // Create unique takes a directory ending in a backslash and adds the name it makes up, so the
    // buffer is larger than the path and must come back unchanged after a refusal.
    char unique[64] = "Z:\\PRINTERS\\";
    const struct {
        const char* name;
        std::function<uint16_t()> run;
    } requests[] = {
        {"open for writing", [this] { return Dos().Open("Z:\\PRINTERS\\EPSON9.MVP", pc::kAccessWrite).error; }},
        {"open for reading and writing",
         [this] { return Dos().Open("z:\\printers\\epson9.mvp", pc::kAccessReadWrite).error; }},
        {"create over a file", [this] { return Dos().Create("Z:\\PRINTERS\\EPSON9.MVP", 0).error; }},
        {"create a new name", [this] { return Dos().Create("Z:\\PRINTERS\\NEW.MVP", 0).error; }},
        {"create new (5Bh), as a save begins", [this] { return Dos().CreateNew("Z:\\PRINTERS\\EPSON9.$$$", 0).error; }},
        {"create unique (5Ah)", [this, &unique] { return Dos().CreateUnique(unique, sizeof(unique), 0).error; }},
        {"delete", [this] { return Dos().Delete("Z:\\PRINTERS\\EPSON9.MVP").error; }},
        {"rename in its directory",
         [this] { return Dos().Rename("Z:\\PRINTERS\\PLAIN.MVP", "Z:\\PRINTERS\\P.MVP").error; }},
        {"rename out of the library",
         [this] { return Dos().Rename("Z:\\PRINTERS\\PLAIN.MVP", "Z:\\PLAIN.MVP").error; }},
        {"rename into the library", [this] { return Dos().Rename("Z:\\MV.HLP", "Z:\\PRINTERS\\MV.HLP").error; }},
        {"rename over a file",
         [this] { return Dos().Rename("Z:\\PRINTERS\\PLAIN.MVP", "Z:\\PRINTERS\\EPSON9.MVP").error; }},
        {"rename a directory", [this] { return Dos().Rename("Z:\\PRINTERS\\OLD", "Z:\\PRINTERS\\NEW").error; }},
    };
    for (const auto& request : requests) {
        calls.clear();
        EXPECT_EQ(request.run(), pc::kDosFailOnCriticalError) << request.name;
        ASSERT_EQ(calls.size(), 1u) << request.name;
        const CriticalCall& call = calls.front();
        EXPECT_EQ(call.code, pc::kCriticalErrorWriteProtected) << request.name;
        EXPECT_EQ(call.drive, kDriveZ) << request.name;
        // The area is the directory for each of these requests, opens for writing included,
        // because they are stopped at the name and not while data is written.
        EXPECT_EQ(call.flags & 0x07, pc::kCriticalAreaDirectory | pc::kCriticalWriteOperation) << request.name;
        EXPECT_EQ(call.flags & kRetryAndFailAllowed, kRetryAndFailAllowed) << request.name;
        EXPECT_EQ(call.flags & pc::kCriticalNotDiskError, 0) << request.name;
        EXPECT_EQ(call.header, pc::kDiskDriverHeader) << request.name;
    }
    EXPECT_STREQ(unique, "Z:\\PRINTERS\\") << "no name is made up for a file that was not made";
    EXPECT_EQ(mvtest::StateOfTree(disk.File("library")), before);
}

TEST_F(WriteProtectedDrive, RetryMeetsTheTabAgainAndReadingGoesOn) {
    const mvtest::TreeState before = mvtest::StateOfTree(disk.File("library"));
    int answered = 0;
    InstallCriticalHandler([&answered](pc::InterruptFrame& frame) {
        ++answered;
        // Two Retry answers and then Fail, so the handler is called three times: each retry runs
        // into the same refusal and asks again.
        const uint8_t answer = answered < 3 ? pc::kCriticalRetry : pc::kCriticalFail;
        frame.ax = static_cast<uint16_t>((frame.ax & 0xFF00) | answer);
    });
    // The tab is the machine's: no retry finds it lifted.
    EXPECT_EQ(Dos().CreateNew("Z:\\PRINTERS\\EPSON9.$$$", 0).error, pc::kDosFailOnCriticalError);
    EXPECT_EQ(answered, 3);

    // What needs no change is answered as on any disk, with no call:
    // reading, a search, the attributes; a name not there to delete; a new
    // file over one that is there (5Bh); a rename to another drive, which
    // DOS refuses before it touches either disk.
    answered = 0;
    const DosResult<uint16_t> open = Dos().Open("Z:\\PRINTERS\\EPSON9.MVP", pc::kAccessRead);
    ASSERT_TRUE(open.ok());
    char content[8] = {};
    EXPECT_EQ(Dos().Read(open.value, content, sizeof(content)).value, 5u);
    // The handle's access mode decides before the drive's protection does: the error is the
    // ordinary access denied, and the handler stays uncalled.
    EXPECT_EQ(Dos().Write(open.value, "x", 1).error, pc::kDosAccessDenied) << "a handle open for reading";
    EXPECT_TRUE(Dos().Close(open.value).ok());
    pc::DiskTransferArea area;
    EXPECT_TRUE(Dos().FindFirst("Z:\\PRINTERS\\*.MVP", 0, area).ok());
    // The archive bit alone: the tab does not show up as a read-only attribute on the files.
    EXPECT_EQ(Dos().GetFileAttributes("Z:\\PRINTERS\\PLAIN.MVP").value, pc::kAttributeArchive);
    EXPECT_EQ(Dos().Delete("Z:\\PRINTERS\\NONE.MVP").error, pc::kDosFileNotFound);
    EXPECT_EQ(Dos().CreateNew("Z:\\PRINTERS\\EPSON9.MVP", 0).error, pc::kDosFileExists);
    EXPECT_EQ(Dos().Rename("Z:\\PRINTERS\\PLAIN.MVP", "C:\\PLAIN.MVP").error, pc::kDosNotSameDevice);
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(mvtest::StateOfTree(disk.File("library")), before);

    // The tab is the drive's, not its files': through C: the same
    // directory takes a new file.
    const DosResult<uint16_t> created = Dos().Create("C:\\LIBRARY\\PRINTERS\\MINE.MVP", 0);
    ASSERT_TRUE(created.ok());
    EXPECT_TRUE(Dos().Close(created.value).ok());
    EXPECT_TRUE(disk.Exists("library/PRINTERS/MINE.MVP"));
}

}  // namespace
}  // namespace dostest
