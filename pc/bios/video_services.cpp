// Interrupt 10h: the typed services of pc/bios/video_services.h on the current
// machine's adapter.
#include "pc/bios/video_services.h"

#include "pc/cpu/memory.h"
#include "pc/devices/video_adapter.h"
#include "pc/machine.h"

namespace pc {

namespace {
// The cursor words run from 50h to 5Fh, so a ninth page would read the cursor type at 60h as a
// position.
constexpr uint8_t kPages = 8;
constexpr uint8_t kEgaMonochromeBit = 0x02;
constexpr uint8_t kEgaMemoryShift = 5;
constexpr uint8_t kEgaMemoryMask = 0x03;
constexpr uint8_t kModeKeepMemory = 0x80;
constexpr uint8_t kScanLinesSupported = 0x12;

VideoAdapter& Adapter() { return Machine::Current().Video(); }
MemoryMap& Memory() { return Machine::Current().Memory(); }
}  // namespace

void VideoSetMode(uint8_t mode) { Adapter().SetMode(mode); }

void VideoSetCursorType(uint16_t shape) { Adapter().SetCursorType(shape); }

void VideoSetCursorPosition(uint8_t page, uint8_t row, uint8_t column) {
    Adapter().SetCursorPosition(page, row, column);
}

// A page of 8 or more keeps row and column at 0, but the shape is still filled in, since one shape
// serves all pages.
CursorState VideoGetCursor(uint8_t page) {
    CursorState state;
    if (page < kPages) {
        // Page 2 reads the word at 54h; a value of 0510h there gives row 5, column 16.
        const uint16_t position = Memory().BdaWord(static_cast<uint16_t>(kBdaCursorPositions + page * 2));
        state.row = static_cast<uint8_t>(position >> 8);
        state.column = static_cast<uint8_t>(position);
    }
    // The shape as it was asked for, not as the BIOS remapped it.
    state.shape = Memory().BdaWord(kBdaCursorType);
    return state;
}

VideoModeState VideoGetMode() {
    VideoModeState state;
    const MemoryMap& memory = Memory();
    state.mode = memory.Bda(kBdaVideoMode);
    const AdapterKind kind = Adapter().Kind();
    // On an EGA or VGA, bit 7 of the information byte joins the mode, so mode 03h reads as 83h
    // while that bit is set. Other adapters report the stored mode byte alone.
    if (kind == AdapterKind::Vga || kind == AdapterKind::Ega) {
        state.mode |= memory.Bda(kBdaEgaInformation) & kModeKeepMemory;
    }
    state.columns = static_cast<uint8_t>(memory.BdaWord(kBdaScreenColumns));
    state.page = memory.Bda(kBdaActivePage);
    return state;
}

void VideoLoadFont8x8(uint8_t /*block*/) { Adapter().LoadFont8x8(); }

void VideoLoadFont8x16(uint8_t /*block*/) { Adapter().LoadFont8x16(); }

FontInformation VideoGetFontInformation(uint8_t pointerSelector) {
    FontInformation info;
    VideoAdapter& adapter = Adapter();
    // The untouched defaults are the answer for an adapter without the service, so `changed` must
    // not be set before this check.
    if (!adapter.Facts().fontInformation) return info;
    const MemoryMap& memory = Memory();
    info.changed = true;
    info.points = memory.BdaWord(kBdaCharacterHeight);
    info.rowsLessOne = memory.Bda(kBdaScreenRowsLessOne);
    const FarAddress font = adapter.FontPointer(pointerSelector);
    info.fontSegment = font.segment;
    info.fontOffset = font.offset;
    return info;
}

EgaInformation VideoGetEgaInformation() {
    EgaInformation info;
    // Returning here leaves BL at 10h, a value the two-bit memory code below cannot produce, so a
    // caller can tell the two answers apart.
    if (!Adapter().Facts().egaInformation) return info;
    const MemoryMap& memory = Memory();
    const uint8_t egaInfo = memory.Bda(kBdaEgaInformation);
    const uint8_t switches = memory.Bda(kBdaEgaSwitches);
    info.bh = (egaInfo & kEgaMonochromeBit) ? 1 : 0;
    // An information byte of 60h gives memory code 3.
    info.bl = static_cast<uint8_t>((egaInfo >> kEgaMemoryShift) & kEgaMemoryMask);
    info.ch = static_cast<uint8_t>(switches >> 4);
    info.cl = static_cast<uint8_t>(switches & 0x0F);
    return info;
}

// A code the adapter does not accept comes back as it went in: 02h returns 12h when accepted, else
// 02h.
uint8_t VideoSelectScanLines(uint8_t code) { return Adapter().SelectScanLines(code) ? kScanLinesSupported : code; }

DisplayCombination VideoReadDisplayCombination() {
    DisplayCombination combination;
    const uint8_t display = Adapter().Facts().displayCode;
    // A display code of 0 marks an adapter without this service; AL then stays 0.
    if (display == 0) return combination;
    combination.al = kDisplayCombinationSupported;
    combination.active = display;
    combination.alternate = 0;  // no second display
    return combination;
}

}  // namespace pc
