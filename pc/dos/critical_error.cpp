#include "pc/dos/critical_error.h"

#include "pc/dos/services.h"

namespace pc {
namespace {

// Retry and Fail are offered. Ignore is not: it would have the request go
// on as if it had worked, and DOS 3+ takes an Ignore it did not offer as
// Fail, which is what an Ignore gets here.
constexpr uint8_t kAnswersAllowed = kCriticalRetryAllowed | kCriticalFailAllowed;
constexpr uint16_t kLowByte = 0x00FF;
constexpr uint16_t kHighByte = 0xFF00;

// DOS's handler before the program sets its own: it asks nobody and fails
// the call (what COMMAND.COM's "Fail" would answer).
void DefaultCriticalErrorHandler(InterruptFrame& frame) {
    frame.ax = static_cast<uint16_t>((frame.ax & kHighByte) | kCriticalFail);
}

// Clears the running flag however the handler is left.
class HandlerRun {
public:
    explicit HandlerRun(bool& running) : running_(running) { running_ = true; }
    ~HandlerRun() { running_ = false; }
    HandlerRun(const HandlerRun&) = delete;
    HandlerRun& operator=(const HandlerRun&) = delete;

private:
    bool& running_;
};

}  // namespace

void CriticalCondition::Raise(uint8_t code, char driveLetter, uint8_t areaAndWrite) {
    raised = true;
    errorCode = code;
    drive = static_cast<uint8_t>(driveLetter - 'A');
    flags = areaAndWrite;
}

DosCriticalErrors::DosCriticalErrors(DosMachineLink& link) : link_(link) {}

void DosCriticalErrors::InstallDefaultHandler() {
    link_.WriteVector(kCriticalErrorInterrupt, link_.AddressOf(&DefaultCriticalErrorHandler));
}

CriticalAnswer DosCriticalErrors::Raise(const CriticalCondition& condition) {
    if (handlerRunning_) return CriticalAnswer::Fail;
    const FarAddress handler = link_.ReadVector(kCriticalErrorInterrupt);
    // A vector with no code behind it would hand back AL as it went in (the
    // drive number); nobody answered, so the call fails.
    if (!link_.HasHandlerAt(handler)) return CriticalAnswer::Fail;

    InterruptFrame frame;
    frame.ax = static_cast<uint16_t>(((kAnswersAllowed | condition.flags) << 8) | condition.drive);
    frame.di = condition.errorCode;
    frame.bp = kDiskDriverHeader.segment;
    frame.si = kDiskDriverHeader.offset;
    {
        HandlerRun run(handlerRunning_);
        try {
            link_.CallHandler(handler, frame);
        } catch (const RequestAbandoned&) {
            return CriticalAnswer::Abandoned;
        }
    }
    switch (frame.ax & kLowByte) {
        case kCriticalRetry:
            return CriticalAnswer::Retry;
        case kCriticalTerminate:
            return CriticalAnswer::Terminate;
        default:
            // Fail, an Ignore that was not offered, or an answer DOS does not know.
            return CriticalAnswer::Fail;
    }
}

}  // namespace pc
