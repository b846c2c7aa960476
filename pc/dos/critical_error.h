// The critical-error call: when a request meets a drive that is not ready,
// a write-protected disk or a disk that fails to read or write, DOS calls
// interrupt 24h before it answers the request, and the handler's answer
// decides whether the whole request is tried again or fails.
//
// A DOS service runs its request as an attempt that reports such a
// condition instead of an answer; the kernel raises it here and, on retry,
// makes the attempt again (DosKernel::RunRequest).
#pragma once

#include <cstdint>

#include "pc/cpu/interrupt_services.h"
#include "pc/dos/machine_link.h"

namespace pc {

// AH bits of the interrupt 24h call besides those of pc/dos/services.h (Ralf Brown's
// Interrupt List, INT 24): which answers the handler may give (DOS 3+) and
// the disk area the failing transfer touched.
inline constexpr uint8_t kCriticalIgnoreAllowed = 0x20;
inline constexpr uint8_t kCriticalRetryAllowed = 0x10;
inline constexpr uint8_t kCriticalFailAllowed = 0x08;
inline constexpr uint8_t kCriticalAreaDirectory = 0x04;  // bits 2-1 = 10b
inline constexpr uint8_t kCriticalAreaData = 0x06;       // bits 2-1 = 11b

// BP:SI of the call: the header of the disk driver that met the error. The
// model has no driver code; the address stands for the block driver DOS
// keeps in its own segment.
inline constexpr FarAddress kDiskDriverHeader{0x0070, 0x0000};

// What an attempt met instead of an answer.
struct CriticalCondition {
    bool raised = false;
    uint8_t errorCode = 0;  // DI: kCriticalError... of pc/dos/services.h
    uint8_t drive = 0;      // AL: 0 = A
    uint8_t flags = 0;      // AH bits 0-2: the write bit and the disk area

    void Raise(uint8_t code, char driveLetter, uint8_t areaAndWrite);
};

// How the handler answered.
enum class CriticalAnswer : uint8_t {
    Retry,      // try the whole request again
    Fail,       // the request fails with 53h (so does an Ignore: it is not offered)
    Terminate,  // end the program
    Abandoned,  // the handler left through DosAbandonRequest
};

// Thrown by DosAbandonRequest inside the handler; caught where the handler
// was called, never seen by the program.
struct RequestAbandoned {};

// The return code of a program that its critical-error handler ended with
// Terminate. DOS ends it as service 4Ch would with return code 0 and
// termination type 02h ("critical error abort", service 4Dh); a host has
// only the one code, and 0 would tell the caller that all went well, so the
// machine hands over the termination type.
inline constexpr uint8_t kCriticalAbortExitCode = 0x02;

class DosCriticalErrors {
public:
    explicit DosCriticalErrors(DosMachineLink& link);

    // Puts the default handler behind vector 24h (DOS's own, which answers
    // Fail), as DOS has it before the program installs its own.
    void InstallDefaultHandler();

    // Calls interrupt 24h for `condition` and gives the answer. A condition
    // met while the handler itself runs (a file service called from it)
    // fails at once without a second call, as DOS does.
    [[nodiscard]] CriticalAnswer Raise(const CriticalCondition& condition);

    bool HandlerRunning() const { return handlerRunning_; }

private:
    DosMachineLink& link_;
    bool handlerRunning_ = false;
};

}  // namespace pc
