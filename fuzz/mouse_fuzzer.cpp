// The mouse as a second keyboard under any sequence of terminal mouse
// reports, clock ticks and screens: the machine's driver, MouseEventRoutine
// and MouseTimerHook, with any rates and double-click time in the permanent
// choices, held against the rules of the mouse table (mouse_key_model.h).
//
// Input: MouseMode (2 bytes), the four rates and the double-click time as
// they stand in the permanent choices (4 + 2 bytes), then steps of 4 bytes:
// what (report, ticks, a new MouseMode, the ring read out) and its values.
//
// Invariants: after every step KeyRing holds exactly the keys the rules
// give, byte for byte and in order, so each key comes at its report or its
// tick and at no other; the ring's counters agree; the click's countdown
// stays within -1 and 7FFFh, and a click is waiting exactly when the rules
// have one waiting.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>

#include "fuzz/check.h"
#include "fuzz/fuzz_machine.h"
#include "fuzz/mouse_key_model.h"
#include "interrupts/interrupt_variables.h"
#include "interrupts/mouse_keys.h"
#include "pc/cpu/interrupt_controller.h"
#include "pc/cpu/interrupt_services.h"
#include "pc/devices/mouse.h"
#include "screen/keyboard.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_variables.h"

namespace {

constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kStepBytes = 4;
constexpr std::size_t kLargestInput = kHeaderBytes + 4096 * kStepBytes;
constexpr int kLongestTicksStep = 64;
constexpr int16_t kLongestWait = 0x7FFF;
constexpr int kFarScale = 256;  // a report far beyond any screen

enum class Step : uint8_t { Report, Ticks, Mode, ReadOut, Count };

uint16_t Word(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

std::deque<uint8_t> RingNow() {
    std::deque<uint8_t> bytes;
    for (uint16_t i = 0; i < mv::KeyRingCount; ++i)
        bytes.push_back(mv::KeyRing[(mv::KeyRingOut + i) % mv::KeyRingSize]);
    return bytes;
}

void Show(const char* what, const std::deque<uint8_t>& bytes) {
    std::fprintf(stderr, "%s:", what);
    for (const uint8_t byte : bytes) std::fprintf(stderr, " %02X", byte);
    std::fprintf(stderr, "\n");
}

void CheckAgainst(const fuzz::MouseKeyModel& model, std::size_t step) {
    FUZZ_CHECK(mv::KeyRingCount <= mv::KeyRingSize);
    FUZZ_CHECK((mv::KeyRingOut + mv::KeyRingCount) % mv::KeyRingSize == mv::KeyRingIn);
    const std::deque<uint8_t> ring = RingNow();
    if (ring != model.Ring()) {
        std::fprintf(stderr, "after step %zu\n", step);
        Show("the ring", ring);
        Show("the rules", model.Ring());
    }
    FUZZ_CHECK(ring == model.Ring());
    FUZZ_CHECK(mv::PendingTicks >= mv::NoClickPending && mv::PendingTicks <= kLongestWait);
    FUZZ_CHECK((mv::PendingTicks != mv::NoClickPending) == model.ClickWaiting());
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
    fuzz::MouseKeyModel model({data[2], data[3], data[4], data[5]});

    for (std::size_t at = kHeaderBytes; at + kStepBytes <= size; at += kStepBytes) {
        const uint8_t* step = data + at;
        switch (static_cast<Step>(step[0] % static_cast<uint8_t>(Step::Count))) {
            case Step::Report: {
                host::InputEvent report;
                report.kind = host::InputEvent::Kind::Mouse;
                const int scale = (step[0] >> 6) == 3 ? kFarScale : 1;
                report.motionColumns = static_cast<int16_t>(static_cast<int8_t>(step[1]) * scale);
                report.motionRows = static_cast<int16_t>(static_cast<int8_t>(step[2]) * scale);
                report.buttonsReleased = step[3] & (host::MouseLeft | host::MouseRight);
                report.buttonsHeld = (step[3] >> 2) & (host::MouseLeft | host::MouseRight);
                machine.MouseState().OnReport(report);
                model.Report(report.motionColumns, report.motionRows, report.buttonsReleased, mv::MouseMode,
                             mv::PermanentChoices.DoubleClickTicks);
                break;
            }
            case Step::Ticks:
                // One tick at a time, each checked: a key must come at its tick.
                for (int tick = 0; tick <= step[1] % kLongestTicksStep; ++tick) {
                    machine.RaiseHardwareInterrupt(pc::kTimerIrq, pc::kTimerInterrupt);
                    model.Tick();
                    CheckAgainst(model, at);
                }
                break;
            case Step::Mode:
                mv::MouseMode = Word(step + 1);
                // A screen may change the double-click time too (the rates stay).
                if (step[3] & 1) mv::PermanentChoices.DoubleClickTicks = step[3];
                break;
            case Step::ReadOut:
                EmptyRing();
                model.ReadOut();
                break;
            case Step::Count:
                break;
        }
        CheckAgainst(model, at);
    }
    return 0;
}
