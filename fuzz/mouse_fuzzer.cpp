// The mouse as a second keyboard under any sequence of terminal mouse
// reports, clock ticks and screens: the machine's driver, MouseEventRoutine
// and MouseTimerHook, with any rates and double-click time in the permanent
// choices.
//
// Input: MouseMode (2 bytes), the four rates and the double-click time as
// they stand in the permanent choices (4 + 2 bytes), then steps of 4 bytes:
// what (report, ticks, a new MouseMode, the ring read out) and its values.
//
// Invariants: the ring's counters agree; it holds only keys the mouse
// makes, each extended key a whole pair; the click's countdown stays
// within -1 and 7FFFh; a click waits no longer than its double-click time
// and one tick, then nothing is pending.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dos/mouse_keys.h"
#include "dos/mouse_mode.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_machine.h"
#include "pc/cpu/interrupt_controller.h"
#include "pc/cpu/interrupt_services.h"
#include "pc/devices/mouse.h"
#include "screen/keyboard.h"
#include "screen/permanent_choices_block.h"

namespace {

constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kStepBytes = 4;
constexpr std::size_t kLargestInput = kHeaderBytes + 4096 * kStepBytes;
constexpr int kLongestTicksStep = 64;
constexpr int16_t kLongestWait = 0x7FFF;

enum class Step : uint8_t { Report, Ticks, Mode, ReadOut, Count };

uint16_t Word(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

bool MouseCharacter(uint8_t character) {
    return character == 0x0D || character == 0x1B || character == 'Y' || character == 'N';
}

// The extended codes the mouse makes: motion, double clicks (PgUp, PgDn,
// Ins, Del), the help key and the own codes of the initial mode.
bool MouseExtendedCode(uint8_t code) {
    static constexpr uint8_t kCodes[] = {0x48, 0x50, 0x4B, 0x4D, 0x49, 0x51, 0x52, 0x53,
                                         0xB7, 0xBA, 0xC4, 0xFF, 0xB2, 0xB3, 0xBC};
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

void CheckRing() {
    FUZZ_CHECK(mv::KeyRingCount <= mv::KeyRingSize);
    FUZZ_CHECK((mv::KeyRingOut + mv::KeyRingCount) % mv::KeyRingSize == mv::KeyRingIn);
    for (uint16_t i = 0; i < mv::KeyRingCount; ++i) {
        const uint8_t byte = mv::KeyRing[(mv::KeyRingOut + i) % mv::KeyRingSize];
        if (byte != 0) {
            FUZZ_CHECK(MouseCharacter(byte));
            continue;
        }
        FUZZ_CHECK(i + 1 < mv::KeyRingCount);  // a pair whole
        ++i;
        FUZZ_CHECK(MouseExtendedCode(mv::KeyRing[(mv::KeyRingOut + i) % mv::KeyRingSize]));
    }
}

void EmptyRing() {
    mv::KeyRingOut = mv::KeyRingIn;
    mv::KeyRingCount = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < kHeaderBytes || size > kLargestInput) return -1;

    host::PosixFileSystem files;
    fuzz::QuietHost host(files);
    pc::MachineSettings settings = fuzz::DriveD(fuzz::RunDirectory());
    settings.mouse = true;
    pc::Machine machine(host, settings);

    // The facility's state as at start-up, with the input's choices.
    std::memcpy(&mv::PermanentChoices, mv::DefaultPermanentChoices, mv::PermanentChoicesBytes);
    mv::PermanentChoices.MouseRowStep = data[2];
    mv::PermanentChoices.MouseColumnStep = data[3];
    mv::PermanentChoices.MouseRowDivisor = data[4];
    mv::PermanentChoices.MouseColumnDivisor = data[5];
    mv::PermanentChoices.DoubleClickTicks = Word(data + 6);
    mv::KeyRingIn = mv::KeyRingOut = mv::KeyRingCount = 0;
    mv::RowCountdown = mv::RowCountdownAtStart;
    mv::ColumnCountdown = mv::ColumnCountdownAtStart;
    mv::PendingKey = mv::MouseNoKey;
    mv::ClickButtons = 0;
    mv::PendingTicks = mv::NoClickPending;
    mv::InitKeyboard();
    FUZZ_CHECK(mv::MousePresent == 1);
    mv::MouseMode = Word(data);

    // Ticks since the last release; the click's wait is bounded by the
    // double-click time at that release.
    int ticksSinceRelease = 0;
    int longestWait = -1;
    for (std::size_t at = kHeaderBytes; at + kStepBytes <= size; at += kStepBytes) {
        const uint8_t* step = data + at;
        switch (static_cast<Step>(step[0] % static_cast<uint8_t>(Step::Count))) {
            case Step::Report: {
                host::InputEvent report;
                report.kind = host::InputEvent::Kind::Mouse;
                // Far beyond any screen now and then: the high bits scale the step.
                const int scale = (step[0] >> 6) == 3 ? 256 : 1;
                report.motionColumns = static_cast<int16_t>(static_cast<int8_t>(step[1]) * scale);
                report.motionRows = static_cast<int16_t>(static_cast<int8_t>(step[2]) * scale);
                report.buttonsReleased = step[3] & (host::MouseLeft | host::MouseRight);
                report.buttonsHeld = (step[3] >> 2) & (host::MouseLeft | host::MouseRight);
                machine.MouseState().OnReport(report);
                if (report.buttonsReleased != 0) {
                    ticksSinceRelease = 0;
                    longestWait = std::min<int>(mv::PermanentChoices.DoubleClickTicks, kLongestWait);
                }
                break;
            }
            case Step::Ticks:
                for (int tick = 0; tick <= step[1] % kLongestTicksStep; ++tick) {
                    machine.RaiseHardwareInterrupt(pc::kTimerIrq, pc::kTimerInterrupt);
                    ++ticksSinceRelease;
                }
                break;
            case Step::Mode:
                mv::MouseMode = Word(step + 1);
                // A screen may change the double-click time too (the rates stay).
                if (step[3] & 1) mv::PermanentChoices.DoubleClickTicks = step[3];
                break;
            case Step::ReadOut:
                EmptyRing();
                break;
            case Step::Count:
                break;
        }
        CheckRing();
        FUZZ_CHECK(mv::PendingTicks >= mv::NoClickPending && mv::PendingTicks <= kLongestWait);
        if (longestWait >= 0 && ticksSinceRelease > longestWait + 1) FUZZ_CHECK(mv::PendingTicks == mv::NoClickPending);
    }
    return 0;
}
