// Mode set, the character generator's font loads and the VGA's choice of
// scan lines: the services that decide the rows and the character cell.
#include <algorithm>

#include "pc/machine.h"
#include "pc/memory_map.h"
#include "pc/video_adapter.h"
#include "pc/video_bios.h"

namespace pc {

namespace {
constexpr uint8_t kModeKeepMemory = 0x80;       // EGA and later: set the mode without clearing video memory
constexpr uint8_t kVideoModeColourGrey = 0x02;  // 80x25 text, colour burst off
constexpr uint8_t kModeControlText80 = 0x29;    // 80x25 text, video on, blink (CGA mode select register)
constexpr uint8_t kModeControlGrey80 = 0x2D;
constexpr uint8_t kPaletteText = 0x30;
constexpr uint16_t kPageSize80x25 = 0x1000;
constexpr uint16_t kCursorPositionBytes = 16;  // eight pages
constexpr uint8_t kVga400Lines = 0x10;
constexpr uint8_t kVga200Lines = 0x80;
}  // namespace

void VideoAdapter::SetMode(uint8_t mode) {
    const bool laterBios = facts_->rowsInBiosData;  // EGA, MCGA, VGA
    const bool keepMemory = laterBios && (mode & kModeKeepMemory);
    if (laterBios) mode &= static_cast<uint8_t>(~kModeKeepMemory);
    if (Kind() == AdapterKind::Monochrome) {
        // The BIOS of a machine with the monochrome adapter sets mode 7
        // whatever is asked (IBM PC technical reference, SET_MODE).
        mode = kVideoModeMonoText;
    } else if (mode != kVideoModeColourText && mode != kVideoModeColourGrey) {
        // Only the 80-column text modes are modelled; others change nothing.
        return;
    }

    uint8_t height = 8;
    switch (Kind()) {
        case AdapterKind::Vga:
            height = DisplayLines() == 400 ? 16 : DisplayLines() == 350 ? 14 : 8;
            break;
        case AdapterKind::Ega:
            height = DisplayLines() == 350 ? 14 : 8;
            break;
        case AdapterKind::Mcga:
            height = 16;
            break;
        case AdapterKind::Monochrome:
            height = 14;
            break;
        case AdapterKind::Cga:
            height = 8;
            break;
    }

    MemoryMap& memory = machine_.Memory();
    memory.SetBda(kBdaVideoMode, mode);
    memory.SetBdaWord(kBdaScreenColumns, kTextColumns);
    memory.SetBdaWord(kBdaPageSize, kPageSize80x25);
    memory.SetBdaWord(kBdaPageStart, 0);
    for (uint16_t i = 0; i < kCursorPositionBytes; ++i)
        memory.SetBda(static_cast<uint16_t>(kBdaCursorPositions + i), 0);
    memory.SetBda(kBdaActivePage, 0);
    memory.SetBdaWord(kBdaCrtcPort, crtc_.IndexPort());
    memory.SetBda(kBdaModeControl, mode == kVideoModeColourGrey ? kModeControlGrey80 : kModeControlText80);
    memory.SetBda(kBdaPalette, Kind() == AdapterKind::Monochrome ? 0 : kPaletteText);
    if (laterBios) {
        memory.SetBda(kBdaScreenRowsLessOne, 24);
        memory.SetBdaWord(kBdaCharacterHeight, height);
    }
    if (Kind() == AdapterKind::Vga || Kind() == AdapterKind::Ega) {
        memory.SetBdaBits(kBdaEgaInformation, kModeKeepMemory, keepMemory);
    }

    crtc_.SetRegister(kCrtcMaximumScanLine, static_cast<uint8_t>(height - 1));
    crtc_.SetRegisterPair(kCrtcStartAddressHigh, 0);
    crtc_.SetRegisterPair(kCrtcCursorLocationHigh, 0);
    SetCursorType(Kind() == AdapterKind::Monochrome ? kMonoCursorShape : kColourCursorShape);

    if (!keepMemory) {
        uint8_t* text = memory.Text();
        for (std::size_t i = 0; i < kTextVideoBytes; i += kBytesPerCell) {
            text[i] = static_cast<uint8_t>(kBlankCell);
            text[i + 1] = static_cast<uint8_t>(kBlankCell >> 8);
        }
    }
}

// Services 11h/1xh: the font is loaded and, where the BIOS recalculates,
// the rows become what the display's scan lines hold, and the CRT
// controller's cell height and cursor follow (RBIL, INT 10h AX=1110h).
void VideoAdapter::SetFontHeight(uint8_t height) {
    const uint16_t rows = std::min<uint16_t>(static_cast<uint16_t>(DisplayLines() / height), kMaxTextRows);
    MemoryMap& memory = machine_.Memory();
    memory.SetBda(kBdaScreenRowsLessOne, static_cast<uint8_t>(rows - 1));
    memory.SetBdaWord(kBdaCharacterHeight, height);
    memory.SetBdaWord(kBdaPageSize, static_cast<uint16_t>(rows * kBytesPerRow));
    crtc_.SetRegister(kCrtcMaximumScanLine, static_cast<uint8_t>(height - 1));
    crtc_.SetRegister(kCrtcCursorStartRegister, static_cast<uint8_t>(height - 2));
    // The EGA ends its cursor one line early and wraps an end of 0 round to
    // the cell's bottom; the VGA shows lines start to end.
    crtc_.SetRegister(kCrtcCursorEndRegister, Kind() == AdapterKind::Ega ? 0 : static_cast<uint8_t>(height - 1));
}

void VideoAdapter::LoadFont8x8() {
    if (facts_->recalculatesRows) SetFontHeight(8);
}

void VideoAdapter::LoadFont8x16() {
    if (facts_->loads8x16 && facts_->recalculatesRows) SetFontHeight(16);
}

bool VideoAdapter::SelectScanLines(uint8_t code) {
    if (!facts_->selectsScanLines) return false;
    static constexpr uint8_t kLinesBits[] = {kVga200Lines, 0, kVga400Lines};  // codes 0, 1, 2
    if (code >= sizeof kLinesBits) return false;
    MemoryMap& memory = machine_.Memory();
    const uint8_t others = static_cast<uint8_t>(memory.Bda(kBdaVgaFlags) & ~(kVga200Lines | kVga400Lines));
    memory.SetBda(kBdaVgaFlags, static_cast<uint8_t>(others | kLinesBits[code]));
    return true;
}

FarAddress VideoAdapter::FontPointer(uint8_t selector) const {
    switch (selector) {
        case kFontPointerVector1F:
            return machine_.Interrupts().Vector(kGraphicsFontVector);
        case kFontPointerVector43:
            return machine_.Interrupts().Vector(kCharacterFontVector);
        case kFontPointer8x14:
            return facts_->font8x14;
        case kFontPointer8x8:
            return facts_->font8x8;
        case kFontPointer8x8Top:
            return facts_->font8x8Top;
        case kFontPointer9x14:
            return facts_->font9x14;
        case kFontPointer8x16:
            return facts_->font8x16;
        case kFontPointer9x16:
            return facts_->font9x16;
        default:
            return FarAddress{};
    }
}

}  // namespace pc
