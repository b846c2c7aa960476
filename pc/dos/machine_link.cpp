// The machine's own link for its DOS kernel: the host and the idle count of
// pc::Machine, the vector table in modelled memory, the BIOS keyboard, and
// the active page and cursor as the video BIOS keeps them.
#include "pc/dos/machine_link.h"

#include <cstddef>

#include "pc/bios/keyboard_services.h"
#include "pc/bios/video_services.h"
#include "pc/cpu/memory_services.h"
#include "pc/dos/kernel.h"
#include "pc/machine.h"

namespace pc {
namespace {

constexpr uint16_t kDefaultRows = 25;  // adapters before the EGA keep no row count
constexpr std::size_t kBytesPerCell = 2;
// What modelled memory reads where no code was registered (an open bus).
constexpr uint8_t kOpenBus = 0xFF;

class MachineDosLink final : public DosMachineLink {
public:
    explicit MachineDosLink(Machine& machine) : machine_(machine) {}

    host::Host& Host() override { return machine_.Host(); }
    void DeliverEvents() override { machine_.DeliverEvents(); }
    void NoteIdlePoll() override { machine_.NoteIdlePoll(); }
    void NoteFileTestFailedAgain() override { machine_.NoteIdlePoll(Machine::IdlePoll::FileTest); }
    void NoteActivity() override { machine_.NoteActivity(); }

    FarAddress ReadVector(uint8_t interrupt) override { return GetInterruptVector(interrupt); }
    void WriteVector(uint8_t interrupt, FarAddress handler) override { SetInterruptVector(interrupt, handler); }

    FarAddress AddressOf(InterruptHandler handler) override { return CodeAddress(handler); }

    bool HasHandlerAt(FarAddress address) override {
        if (address == FarAddress{}) return false;
        const uint8_t firstByte = PeekByte(address);
        return firstByte != kIretOpcode && firstByte != kOpenBus;
    }

    void CallHandler(FarAddress address, InterruptFrame& frame) override { pc::CallHandler(address, frame); }

    uint16_t ReadKeystroke() override { return KeyboardRead(kKeyboardRead); }

    TextScreen Screen() override {
        const VideoModeState mode = VideoGetMode();
        const uint16_t segment = mode.mode == kVideoModeMonoText ? kMonoTextSegment : kColourTextSegment;
        uint8_t* memory = TextVideoMemory(segment);
        if (memory == nullptr || mode.columns == 0) return {};
        const uint8_t rowsLessOne = PeekByte({kBiosDataSegment, kBdaScreenRowsLessOne});
        const uint16_t rows = rowsLessOne == 0 ? kDefaultRows : static_cast<uint16_t>(rowsLessOne + 1);
        const std::size_t pageBytes = static_cast<std::size_t>(rows) * mode.columns * kBytesPerCell;
        if (pageBytes > kTextVideoBytes) return {};
        // The active page starts where the BIOS says; a start that leaves no
        // room for a whole page is taken as page 0.
        std::size_t start = PeekWord({kBiosDataSegment, kBdaPageStart});
        if (start + pageBytes > kTextVideoBytes) start = 0;
        return TextScreen{memory + start, rows, mode.columns};
    }

    TextCursor Cursor() override {
        const CursorState cursor = VideoGetCursor(VideoGetMode().page);
        return TextCursor{cursor.row, cursor.column};
    }

    void SetCursor(TextCursor cursor) override {
        VideoSetCursorPosition(VideoGetMode().page, cursor.row, cursor.column);
    }

private:
    Machine& machine_;
};

}  // namespace

DosKernel::DosKernel(Machine& machine)
    : DosKernel(std::make_unique<MachineDosLink>(machine), nullptr, machine.Settings()) {}

}  // namespace pc
