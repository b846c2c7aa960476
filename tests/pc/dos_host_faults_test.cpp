// The host's faults as DOS reports them, one case per host errno and the
// operation that met it: the critical error with its drive word, or the
// DOS error code alone.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "pc/dos/host_faults.h"
#include "tests/pc/dos_kernel_fixture.h"

namespace dostest {
namespace {

constexpr uint8_t kDriveD = 3;
constexpr uint8_t kAreaAndWriteBits = 0x07;

// What the request did when the host failed.
enum class Operation : uint8_t {
    ReadData,   // read from an open file
    WriteData,  // write to a created file
    Create,     // create a new file
    LookUp,     // look a directory up on the way to a file
};

struct Case {
    int hostError;
    Operation operation;
    std::optional<uint8_t> criticalCode;  // the interrupt 24h call, if any
    uint8_t areaAndWrite;                 // AH bits 0-2 of that call
    uint16_t dosError;                    // without a critical error: the request's error (0: none)
};

const char* Name(Operation operation) {
    switch (operation) {
        case Operation::ReadData:
            return "read";
        case Operation::WriteData:
            return "write";
        case Operation::Create:
            return "create";
        case Operation::LookUp:
            return "look-up";
    }
    return "?";
}

constexpr uint8_t kDataRead = pc::kCriticalAreaData;
constexpr uint8_t kDataWrite = pc::kCriticalAreaData | pc::kCriticalWriteOperation;
constexpr uint8_t kDirectoryRead = pc::kCriticalAreaDirectory;
constexpr uint8_t kDirectoryWrite = pc::kCriticalAreaDirectory | pc::kCriticalWriteOperation;

const Case kCases[] = {
    // A read-only mount: the write-protect tab, on every write.
    {EROFS, Operation::WriteData, pc::kCriticalErrorWriteProtected, kDataWrite, 0},
    {EROFS, Operation::Create, pc::kCriticalErrorWriteProtected, kDirectoryWrite, 0},
    // A failing device: a write error or a read error by what was done.
    {EIO, Operation::WriteData, pc::kCriticalErrorGeneralWriteFailure, kDataWrite, 0},
    {EIO, Operation::ReadData, pc::kCriticalErrorGeneralReadFailure, kDataRead, 0},
    {EIO, Operation::Create, pc::kCriticalErrorGeneralWriteFailure, kDirectoryWrite, 0},
    {EIO, Operation::LookUp, pc::kCriticalErrorGeneralReadFailure, kDirectoryRead, 0},
    {EREMOTEIO, Operation::WriteData, pc::kCriticalErrorGeneralWriteFailure, kDataWrite, 0},
    // A medium or mount that has gone: the drive is not ready.
    {ENXIO, Operation::ReadData, pc::kCriticalErrorDriveNotReady, kDataRead, 0},
    {ENODEV, Operation::WriteData, pc::kCriticalErrorDriveNotReady, kDataWrite, 0},
    {ENOTCONN, Operation::LookUp, pc::kCriticalErrorDriveNotReady, kDirectoryRead, 0},
    {ENOMEDIUM, Operation::Create, pc::kCriticalErrorDriveNotReady, kDirectoryWrite, 0},
    // A full disk: no critical error; a write moves what fitted (nothing
    // here), a new file is refused.
    {ENOSPC, Operation::WriteData, std::nullopt, 0, 0},
    {EDQUOT, Operation::WriteData, std::nullopt, 0, 0},
    {EFBIG, Operation::WriteData, std::nullopt, 0, 0},
    {ENOSPC, Operation::Create, std::nullopt, 0, pc::kDosAccessDenied},
    // What DOS answers with an error code alone.
    {EACCES, Operation::Create, std::nullopt, 0, pc::kDosAccessDenied},
    {EACCES, Operation::LookUp, std::nullopt, 0, pc::kDosAccessDenied},
    {EPERM, Operation::WriteData, std::nullopt, 0, pc::kDosAccessDenied},
    {ENOENT, Operation::LookUp, std::nullopt, 0, pc::kDosPathNotFound},
    {ENOTDIR, Operation::LookUp, std::nullopt, 0, pc::kDosPathNotFound},
    {EMFILE, Operation::Create, std::nullopt, 0, pc::kDosTooManyOpenFiles},
    {EOVERFLOW, Operation::ReadData, std::nullopt, 0, pc::kDosGeneralFailure},  // not in the table
};

class DosHostFaults : public DosKernelTest {
protected:
    DosHostFaults() { settings.drives.push_back({'D', disk.Path() + "/d"}); }
    ~DosHostFaults() override { files.fault = nullptr; }

    void SetUp() override {
        disk.WriteText("d/SUB/DATA.BIN", "data");
        files.fault = [this](FileCall call, const std::string& path) {
            if (!faultOn || call != *faultOn) return 0;
            // A look-up fails on the directory SUB, not on the drive's root.
            if (call == FileCall::Status && path.find("/SUB") == std::string::npos) return 0;
            return -faultError;
        };
        AnswerCriticalErrors(pc::kCriticalFail);
    }

    // Runs the case's operation on D:\SUB with the fault in place; the
    // request's DOS error.
    uint16_t Run(const Case& c) {
        switch (c.operation) {
            case Operation::ReadData: {
                const pc::DosResult<uint16_t> open = Dos().Open("D:\\SUB\\DATA.BIN", pc::kAccessRead);
                EXPECT_TRUE(open.ok());
                Arm(FileCall::Read, c.hostError);
                char buffer[4];
                return Dos().Read(open.value, buffer, sizeof buffer).error;
            }
            case Operation::WriteData: {
                const pc::DosResult<uint16_t> created = Dos().Create("D:\\SUB\\NEW.BIN", 0);
                EXPECT_TRUE(created.ok());
                Arm(FileCall::Write, c.hostError);
                const pc::DosResult<uint16_t> written = Dos().Write(created.value, "abcd", 4);
                // What fitted: nothing, as the host took nothing.
                if (written.ok()) {
                    EXPECT_EQ(written.value, 0u);
                }
                return written.error;
            }
            case Operation::Create:
                Arm(FileCall::Create, c.hostError);
                return Dos().Create("D:\\SUB\\NEW.BIN", 0).error;
            case Operation::LookUp:
                Arm(FileCall::Status, c.hostError);
                return Dos().GetFileAttributes("D:\\SUB\\DATA.BIN").error;
        }
        return 0;
    }

    void Arm(FileCall call, int error) {
        faultOn = call;
        faultError = error;
        calls.clear();
    }

    std::optional<FileCall> faultOn;
    int faultError = 0;
};

TEST_F(DosHostFaults, EachHostErrorAsDosReportsIt) {
    for (const Case& c : kCases) {
        const std::string what = std::string(std::strerror(c.hostError)) + " on " + Name(c.operation);
        faultOn.reset();
        const uint16_t error = Run(c);
        if (c.criticalCode) {
            EXPECT_EQ(error, pc::kDosFailOnCriticalError) << what;
            ASSERT_EQ(calls.size(), 1u) << what;
            EXPECT_EQ(calls.front().code, *c.criticalCode) << what;
            // The drive word: a disk error (bit 15 clear) on drive D.
            EXPECT_EQ(calls.front().flags & pc::kCriticalNotDiskError, 0) << what;
            EXPECT_EQ(calls.front().drive, kDriveD) << what;
            EXPECT_EQ(calls.front().flags & kAreaAndWriteBits, c.areaAndWrite) << what;
            EXPECT_EQ(calls.front().header, pc::kDiskDriverHeader) << what;
        } else {
            EXPECT_TRUE(calls.empty()) << what;
            EXPECT_EQ(error, c.dosError) << what;
        }
        faultOn.reset();
        (void)Dos().Delete("D:\\SUB\\NEW.BIN");  // clean-up: the case may have made no file
    }
}

}  // namespace
}  // namespace dostest
