// The MS-DOS kernel of the machine: drives and paths, open files, directory
// searches, the environment and the command line, exec and exit, console
// character I/O and the critical-error call. The pc:: functions of
// pc/dos/services.h act on the kernel of Machine::Current() (services.cpp);
// each member here is one service with the same meaning.
//
// Every service is a delivery point: due hardware events reach their
// handlers when it is called. A file test that fails again in the same way
// (an open, a find first or a get-attributes of the same path) is an idle
// poll, so that a program that waits for a disk to be put back waits
// without using the host's processor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pc/dos/command_line.h"
#include "pc/dos/console.h"
#include "pc/dos/critical_error.h"
#include "pc/dos/files.h"
#include "pc/dos/find.h"
#include "pc/dos/machine_link.h"
#include "pc/dos/paths.h"
#include "pc/dos/process.h"
#include "pc/dos/resolver.h"
#include "pc/dos/services.h"
#include "pc/machine.h"

namespace pc {

// The return code of a program that calls DosAbandonRequest outside its
// critical-error handler: there is no request to abandon, and no way back.
inline constexpr uint8_t kAbandonOutsideHandlerExitCode = 0xFF;

class DosKernel {
public:
    // The machine's kernel, linked to the machine (machine_link.cpp).
    explicit DosKernel(Machine& machine);
    // A kernel linked to anything that serves as its machine.
    DosKernel(DosMachineLink& link, const MachineSettings& settings);
    ~DosKernel();
    DosKernel(const DosKernel&) = delete;
    DosKernel& operator=(const DosKernel&) = delete;

    void CharacterOutput(uint8_t character);
    uint8_t ConsoleInput();
    uint8_t GetCurrentDrive();
    void SetVector(uint8_t interrupt, FarAddress handler);
    FarAddress GetVector(uint8_t interrupt);
    DosResult<uint16_t> Create(const char* path, uint8_t attributes);
    DosResult<uint16_t> Open(const char* path, uint8_t access);
    DosResult<uint16_t> Close(uint16_t handle);
    DosResult<uint16_t> Read(uint16_t handle, void* buffer, uint16_t count);
    DosResult<uint16_t> Write(uint16_t handle, const void* buffer, uint16_t count);
    DosResult<uint16_t> Delete(const char* path);
    DosResult<uint32_t> Seek(uint16_t handle, int32_t offset, uint8_t origin);
    DosResult<uint8_t> GetFileAttributes(const char* path);
    DosResult<uint16_t> GetCurrentDirectory(uint8_t drive, char directory[64]);
    DosResult<uint16_t> FindFirst(const char* pattern, uint8_t attributes, DiskTransferArea& area);
    DosResult<uint16_t> FindNext(DiskTransferArea& area);
    [[nodiscard]] uint16_t ExecReplace(const char* path, const char* const* arguments);
    [[noreturn]] void Exit(uint8_t code);
    uint8_t GetVerifyFlag();
    DosResult<uint16_t> Rename(const char* from, const char* to);
    DosResult<uint16_t> CreateUnique(char* path, std::size_t pathBytes, uint8_t attributes);
    DosResult<uint16_t> CreateNew(const char* path, uint8_t attributes);
    DosResult<uint16_t> Commit(uint16_t handle);
    const char* GetEnvironmentValue(const char* name) const;
    [[noreturn]] void AbandonRequest();

    // The command line of the program loaded (Machine::Run loads it).
    DosCommandLine& CommandLine() { return commandLine_; }

    // The host directory of the path whose test failed last, when it can
    // be found now: where a change could end that failure. Empty when no
    // test failed last, or its directory cannot be reached.
    std::string WaitedForDirectory();

private:
    enum class FileTest : uint8_t { None, Open, FindFirst, GetAttributes };
    struct FailedTest {
        FileTest test = FileTest::None;
        uint16_t error = 0;
        char path[kDosPathInputLimit + 1] = {};
    };

    DosKernel(std::unique_ptr<DosMachineLink> owned, DosMachineLink* borrowed, const MachineSettings& settings);

    // The entry of every service.
    void EnterService();
    // Runs a request, raising its critical conditions and trying it again
    // as long as the handler answers Retry.
    template <class T, class Attempt>
    DosResult<T> RunRequest(Attempt attempt);
    // A file test (open, find first, get attributes): `path` parsed for
    // `use`, the request run on it as RunRequest runs one, and its answer
    // noted by NoteFileTest.
    template <class T, class Attempt>
    DosResult<T> RunFileTest(FileTest test, const char* path, PathUse use, Attempt attempt);
    // Service 5Bh on `path`, past the service's entry (5Ah tries it for
    // each name it makes).
    DosResult<uint16_t> CreateNewAt(const char* path, uint8_t attributes);
    // Counts a repeated failure of a file test as an idle poll of its own
    // kind (the machine's wait watches the directory for it).
    void NoteFileTest(FileTest test, const char* path, uint16_t error);

    std::unique_ptr<DosMachineLink> ownedLink_;
    DosMachineLink& link_;
    bool started_ = false;
    DosDrives drives_;
    DosPathResolver resolver_;
    DosConsole console_;
    DosFileTable files_;
    DosFinder finder_;
    DosCriticalErrors critical_;
    DosEnvironment environment_;
    DosCommandLine commandLine_;
    FailedTest lastFailure_{};
    uint32_t nextUniqueName_ = 0;  // the next name 5Ah tries
    bool uniqueNamesSeeded_ = false;
};

}  // namespace pc
