/*
 * Carries out DOS services by passing them on to the file table, the finder, the console and the
 * machine link. A service enters through EnterService, and work that can meet a disk fault then
 * runs as an attempt inside RunRequest, where the critical-error handler's answer decides between
 * another attempt, an error and the end of the program. Paths are parsed once, before the
 * attempts, so a malformed one never reaches that handler. Opens, find firsts and attribute reads
 * go through RunFileTest, which leaves their last failure in lastFailure_; a repeat of it becomes
 * an idle poll, and WaitedForDirectory turns the same record into a host directory.
 */
#include "pc/dos/kernel.h"

#include <cstdlib>
#include <cstring>

#include "pc/dos/names.h"

namespace pc {
namespace {

constexpr std::size_t kCurrentDirectoryBytes = 64;  // service 47h's buffer
constexpr uint8_t kLastDrive = 26;                  // Z:
// Service 5Ah's names: eight hex digits, tried one after another.
constexpr std::size_t kUniqueNameDigits = 8;
constexpr uint32_t kUniqueNameAttempts = 256;

}  // namespace

// The link is borrowed, so it must outlive the kernel, whose destructor still closes files.
DosKernel::DosKernel(DosMachineLink& link, const MachineSettings& settings) : DosKernel(nullptr, &link, settings) {}

// One of `owned` and `borrowed` must be non-null, and `owned` wins. The test is on ownedLink_
// because `owned` has already been moved from. Members initialise in the order the class declares
// them, and later ones hold references to earlier ones (files_ to resolver_ and console_,
// resolver_ to drives_), so reordering the declarations would break this.
DosKernel::DosKernel(std::unique_ptr<DosMachineLink> owned, DosMachineLink* borrowed, const MachineSettings& settings)
    : ownedLink_(std::move(owned)),
      link_(ownedLink_ ? *ownedLink_ : *borrowed),
      drives_(settings),
      resolver_(drives_, link_.Host().Files()),
      console_(link_),
      files_(resolver_, console_),
      finder_(resolver_),
      critical_(link_),
      environment_(settings.environment) {}

// The body runs before the members are destroyed, so the files close while the link, resolver and
// console still exist.
DosKernel::~DosKernel() { files_.CloseAll(); }

void DosKernel::EnterService() {
    if (!started_) {
        // Set before the handler is installed, so that a service entered again from here on does
        // not install it a second time over a vector the program may have changed.
        started_ = true;
        critical_.InstallDefaultHandler();
    }
    link_.DeliverEvents();
}

// `attempt` may run many times, so it must be repeatable: what has to survive a retry belongs
// outside it, in the caller.
template <class T, class Attempt>
DosResult<T> DosKernel::RunRequest(Attempt attempt) {
    for (;;) {
        // A fresh condition for each pass; one kept from the last pass would still be raised and
        // send a successful retry back to the handler.
        CriticalCondition condition;
        const DosResult<T> result = attempt(condition);
        // The raised condition decides, not the error code. A missing file (ENOENT) raises nothing
        // and its error returns at once, while a read-only file system (EROFS) raises one and goes
        // to the handler.
        if (!condition.raised) return result;
        switch (critical_.Raise(condition)) {
            case CriticalAnswer::Retry:
                // The whole request again. Each retry is a delivery point and
                // a poll that found nothing new, so that a handler that keeps
                // answering Retry waits for the disk without using the host.
                link_.NoteIdlePoll();
                link_.DeliverEvents();
                break;
            case CriticalAnswer::Terminate:
                // Exit does not return, so this case cannot fall into the next.
                Exit(kCriticalAbortExitCode);
            case CriticalAnswer::Abandoned:
                return {T{}, kDosRequestAbandoned};
            // The attempt's own error is dropped here: a write-protected disk answers
            // kDosFailOnCriticalError, not kDosWriteProtected.
            case CriticalAnswer::Fail:
                return {T{}, kDosFailOnCriticalError};
        }
    }
}

// Parse errors are noted as well as request errors. Retries inside RunRequest count as one test,
// since only the final answer is noted.
template <class T, class Attempt>
DosResult<T> DosKernel::RunFileTest(FileTest test, const char* path, PathUse use, Attempt attempt) {
    DosPath parsed;
    DosResult<T> result{};
    if (const uint16_t error = ParseDosPath(path, drives_, use, parsed); error != 0) {
        result.error = error;
    } else {
        result = RunRequest<T>([&](CriticalCondition& condition) { return attempt(parsed, condition); });
    }
    NoteFileTest(test, path, result.error);
    return result;
}

void DosKernel::NoteFileTest(FileTest test, const char* path, uint16_t error) {
    if (error == 0) {
        // A success of one kind of test clears the record whatever path it was for. If an open of
        // A fails, an attribute read of B succeeds and A fails again, that last failure counts as
        // new. The old path and error may stay, as they are not used while the test is None.
        lastFailure_.test = FileTest::None;
        return;
    }
    const char* text = path == nullptr ? "" : path;
    // Paths are compared as the program wrote them, so "a.txt" and "A.TXT" are different tests.
    // The limit matches what is stored, so an overlong path still equals its own cut-off copy.
    const bool again = lastFailure_.test == test && lastFailure_.error == error &&
                       std::strncmp(lastFailure_.path, text, kDosPathInputLimit) == 0;
    if (again) {
        link_.NoteFileTestFailedAgain();
        return;
    }
    lastFailure_.test = test;
    lastFailure_.error = error;
    std::strncpy(lastFailure_.path, text, kDosPathInputLimit);
    // strncpy writes no terminator when the text fills the limit; the array has one byte more for
    // it.
    lastFailure_.path[kDosPathInputLimit] = '\0';
}

// Does not pass through EnterService, so asking delivers no events. The saved text is parsed again
// with the drives as they are now, so a relative path follows a current directory changed since
// the failure.
std::string DosKernel::WaitedForDirectory() {
    if (lastFailure_.test == FileTest::None) return {};
    const PathUse use = lastFailure_.test == FileTest::FindFirst ? PathUse::Search : PathUse::File;
    DosPath parsed;
    if (ParseDosPath(lastFailure_.path, drives_, use, parsed) != 0) return {};
    // Only asked: a drive that is not ready raises nothing here.
    CriticalCondition condition;
    std::string directory;
    if (resolver_.ResolveDirectory(parsed, Intent::Read, directory, condition) != 0 || condition.raised) return {};
    return directory;
}

void DosKernel::CharacterOutput(uint8_t character) {
    EnterService();
    console_.Output(character);
}

uint8_t DosKernel::ConsoleInput() {
    EnterService();
    return console_.Input();
}

uint8_t DosKernel::GetCurrentDrive() {
    EnterService();
    // Drives count from 0 here: C: gives 2. GetCurrentDirectory counts from 1 instead.
    return static_cast<uint8_t>(drives_.CurrentDrive() - 'A');
}

void DosKernel::SetVector(uint8_t interrupt, FarAddress handler) {
    EnterService();
    link_.WriteVector(interrupt, handler);
}

FarAddress DosKernel::GetVector(uint8_t interrupt) {
    EnterService();
    return link_.ReadVector(interrupt);
}

DosResult<uint16_t> DosKernel::Create(const char* path, uint8_t attributes) {
    EnterService();
    DosPath parsed;
    if (const uint16_t error = ParseDosPath(path, drives_, PathUse::File, parsed); error != 0) return {0, error};
    return RunRequest<uint16_t>(
        [&](CriticalCondition& condition) { return files_.Create(parsed, attributes, condition); });
}

DosResult<uint16_t> DosKernel::CreateNew(const char* path, uint8_t attributes) {
    EnterService();
    return CreateNewAt(path, attributes);
}

// Kept apart from CreateNew so that CreateUnique delivers events once on entry rather than for
// each name it tries.
DosResult<uint16_t> DosKernel::CreateNewAt(const char* path, uint8_t attributes) {
    DosPath parsed;
    if (const uint16_t error = ParseDosPath(path, drives_, PathUse::File, parsed); error != 0) return {0, error};
    return RunRequest<uint16_t>(
        [&](CriticalCondition& condition) { return files_.CreateNew(parsed, attributes, condition); });
}

DosResult<uint16_t> DosKernel::CreateUnique(char* path, std::size_t pathBytes, uint8_t attributes) {
    EnterService();
    if (path == nullptr) return {0, kDosPathNotFound};
    const std::size_t directoryLength = std::strlen(path);
    // The digits follow the given text directly, with no separator added. "C:\TMP\" is 7
    // characters, so with 8 digits and the terminator it needs 16 bytes.
    if (directoryLength + kUniqueNameDigits + 1 > pathBytes) return {0, kDosPathNotFound};
    if (!uniqueNamesSeeded_) {
        // As DOS does, from the time of day: two programs that start apart
        // try different names first.
        const host::TimeOfDay now = link_.Host().Now();
        // Folds the high half of the count onto the low half, so that the upper bits still matter
        // once it is cut to 32 bits.
        nextUniqueName_ = static_cast<uint32_t>(now.sinceMidnight.count() ^ (now.sinceMidnight.count() >> 32));
        uniqueNamesSeeded_ = true;
    }
    for (uint32_t attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
        // Advances on success too, so the next call starts past the name just made instead of
        // colliding with it.
        const uint32_t number = nextUniqueName_++;
        for (std::size_t digit = 0; digit < kUniqueNameDigits; ++digit) {
            // Highest digit first: for 0x1A2B, digit 4 shifts by 12 and gives 1, and the whole
            // name is "00001A2B".
            const uint32_t nibble = (number >> (4 * (kUniqueNameDigits - 1 - digit))) & 0xF;
            path[directoryLength + digit] = "0123456789ABCDEF"[nibble];
        }
        path[directoryLength + kUniqueNameDigits] = '\0';
        const DosResult<uint16_t> created = CreateNewAt(path, attributes);
        // Only a name already taken is worth another number; other errors would meet the next name
        // as well, so they end the search.
        if (created.error != kDosFileExists) {
            // On failure the caller gets back the directory it passed in; on success the buffer
            // keeps the full name.
            if (!created.ok()) path[directoryLength] = '\0';
            return created;
        }
    }
    path[directoryLength] = '\0';
    return {0, kDosFileExists};
}

DosResult<uint16_t> DosKernel::Commit(uint16_t handle) {
    EnterService();
    return RunRequest<uint16_t>([&](CriticalCondition& condition) { return files_.Commit(handle, condition); });
}

DosResult<uint16_t> DosKernel::Open(const char* path, uint8_t access) {
    EnterService();
    return RunFileTest<uint16_t>(
        FileTest::Open, path, PathUse::File,
        [&](const DosPath& parsed, CriticalCondition& condition) { return files_.Open(parsed, access, condition); });
}

DosResult<uint16_t> DosKernel::Close(uint16_t handle) {
    EnterService();
    return files_.Close(handle);
}

DosResult<uint16_t> DosKernel::Read(uint16_t handle, void* buffer, uint16_t count) {
    EnterService();
    // Declared outside the attempt, so a retry is handed the same count and not a new zero. Write
    // does the same.
    uint16_t moved = 0;
    return RunRequest<uint16_t>(
        [&](CriticalCondition& condition) { return files_.Read(handle, buffer, count, moved, condition); });
}

DosResult<uint16_t> DosKernel::Write(uint16_t handle, const void* buffer, uint16_t count) {
    EnterService();
    uint16_t moved = 0;
    return RunRequest<uint16_t>(
        [&](CriticalCondition& condition) { return files_.Write(handle, buffer, count, moved, condition); });
}

DosResult<uint16_t> DosKernel::Delete(const char* path) {
    EnterService();
    DosPath parsed;
    if (const uint16_t error = ParseDosPath(path, drives_, PathUse::File, parsed); error != 0) return {0, error};
    return RunRequest<uint16_t>([&](CriticalCondition& condition) { return files_.Delete(parsed, condition); });
}

DosResult<uint32_t> DosKernel::Seek(uint16_t handle, int32_t offset, uint8_t origin) {
    EnterService();
    return files_.Seek(handle, offset, origin);
}

DosResult<uint8_t> DosKernel::GetFileAttributes(const char* path) {
    EnterService();
    return RunFileTest<uint8_t>(
        FileTest::GetAttributes, path, PathUse::File,
        [&](const DosPath& parsed, CriticalCondition& condition) { return files_.GetAttributes(parsed, condition); });
}

DosResult<uint16_t> DosKernel::GetCurrentDirectory(uint8_t drive, char directory[64]) {
    EnterService();
    if (directory == nullptr) return {0, kDosInvalidFunction};
    // Emptied before the checks, so the failures below leave an empty string.
    directory[0] = '\0';
    if (drive > kLastDrive) return {0, kDosInvalidDrive};
    // 0 means the current drive, 1 is A: and 3 is C:.
    const char letter = drive == 0 ? drives_.CurrentDrive() : static_cast<char>('A' + drive - 1);
    if (!drives_.Exists(letter)) return {0, kDosInvalidDrive};
    const DosPath* current = drives_.CurrentDirectory(letter);
    if (current == nullptr) return {0, kDosPathNotFound};
    // Without the leading "\"; the joined form keeps it within 64 characters.
    const std::size_t length = current->length == 0 ? 0 : current->length - 1u;
    // At most 63 characters pass, which leaves the last byte for the terminator.
    if (length >= kCurrentDirectoryBytes) return {0, kDosPathNotFound};
    for (std::size_t i = 0; i < length; ++i) directory[i] = DosUpperCase(current->text[i + 1]);
    directory[length] = '\0';
    return {0, 0};
}

DosResult<uint16_t> DosKernel::FindFirst(const char* pattern, uint8_t attributes, DiskTransferArea& area) {
    EnterService();
    return RunFileTest<uint16_t>(FileTest::FindFirst, pattern, PathUse::Search,
                                 [&](const DosPath& parsed, CriticalCondition& condition) {
                                     return finder_.First(parsed, attributes, area, condition);
                                 });
}

// Not a file test: a failing find next neither counts as a repeat nor clears the record.
DosResult<uint16_t> DosKernel::FindNext(DiskTransferArea& area) {
    EnterService();
    // The directory is read on: a disk that fails there is a critical error.
    return RunRequest<uint16_t>([&](CriticalCondition& condition) { return finder_.Next(area, condition); });
}

uint16_t DosKernel::ExecReplace(const char* path, const char* const* arguments) {
    EnterService();
    DosPath parsed;
    // Whatever is wrong with the path's form, the answer is file not found.
    if (ParseDosPath(path, drives_, PathUse::File, parsed) != 0) return kDosFileNotFound;
    ResolvedPath program;
    const DosResult<uint16_t> found = RunRequest<uint16_t>([&](CriticalCondition& condition) -> DosResult<uint16_t> {
        const uint16_t error = resolver_.Resolve(parsed, Intent::Read, program, condition);
        // A missing directory is reported like a missing program; other errors, such as a drive
        // not ready, keep their own code.
        if (error == kDosPathNotFound) return {0, kDosFileNotFound};
        if (error != 0) return {0, error};
        if (parsed.trailingSeparator || !program.exists || !program.status.isRegular) return {0, kDosFileNotFound};
        return {0, 0};
    });
    if (!found.ok()) return found.error;
    return ExecError(link_.Host().Exec(MakeExecRequest(program.hostPath, path, arguments, commandLine_, environment_)));
}

// Also the way out for a Terminate answer in RunRequest and for AbandonRequest outside a handler.
// No events are delivered here.
void DosKernel::Exit(uint8_t code) {
    files_.CloseAll();  // as DOS closes a process's files when it ends
    link_.Host().Exit(code);
    std::abort();  // a host's Exit never returns; should one, the process still ends
}

uint8_t DosKernel::GetVerifyFlag() {
    EnterService();
    return 0;  // verify off: the model's writes have nothing to read back
}

DosResult<uint16_t> DosKernel::Rename(const char* from, const char* to) {
    EnterService();
    DosPath source;
    DosPath target;
    // The source is checked first, so when both names are bad its error is the one returned.
    if (const uint16_t error = ParseDosPath(from, drives_, PathUse::File, source); error != 0) return {0, error};
    if (const uint16_t error = ParseDosPath(to, drives_, PathUse::File, target); error != 0) return {0, error};
    return RunRequest<uint16_t>([&](CriticalCondition& condition) { return files_.Rename(source, target, condition); });
}

const char* DosKernel::GetEnvironmentValue(const char* name) const { return environment_.Value(name); }

void DosKernel::AbandonRequest() {
    // Leaves the running handler by exception, so the frames between here and the catch are
    // unwound and must let it pass.
    if (critical_.HandlerRunning()) throw RequestAbandoned{};
    Exit(kAbandonOutsideHandlerExitCode);
}

}  // namespace pc
