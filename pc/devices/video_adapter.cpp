#include "pc/devices/video_adapter.h"

#include <algorithm>
#include <cstring>

#include "pc/bios/video_services.h"
#include "pc/cpu/memory.h"
#include "pc/machine.h"

namespace pc {

namespace {

// This machine's ROM layout: the EGA and VGA keep their fonts in their own
// ROM at C000h, the MCGA in the system ROM at F000h (where the PC BIOS has
// kept its 8x8 graphics font at FA6Eh since the first PC).
constexpr uint16_t kVideoRomSegment = 0xC000;
constexpr uint16_t kSystemRomSegment = 0xF000;

constexpr auto kAdapterFacts = std::to_array<AdapterFacts>({
    // VGA: every service; 400-line text with the 8x16 font.
    {.kind = AdapterKind::Vga,
     .textSegment = kColourTextSegment,
     .textMode = kVideoModeColourText,
     .displayCode = kDisplayVgaColour,
     .egaInformation = true,
     .fontInformation = true,
     .recalculatesRows = true,
     .loads8x16 = true,
     .selectsScanLines = true,
     .rowsInBiosData = true,
     .font8x8 = {kVideoRomSegment, 0x3A00},
     .font8x8Top = {kVideoRomSegment, 0x3E00},
     .font8x14 = {kVideoRomSegment, 0x4200},
     .font9x14 = {kVideoRomSegment, 0x5000},
     .font8x16 = {kVideoRomSegment, 0x5200},
     .font9x16 = {kVideoRomSegment, 0x6200}},
    // EGA: the character generator and its information, no 8x16 font, no
    // display combination, no choice of scan lines.
    {.kind = AdapterKind::Ega,
     .textSegment = kColourTextSegment,
     .textMode = kVideoModeColourText,
     .egaInformation = true,
     .fontInformation = true,
     .recalculatesRows = true,
     .rowsInBiosData = true,
     .font8x8 = {kVideoRomSegment, 0x3030},
     .font8x8Top = {kVideoRomSegment, 0x3430},
     .font8x14 = {kVideoRomSegment, 0x2230},
     .font9x14 = {kVideoRomSegment, 0x3830}},
    // CGA: the original services only.
    {.kind = AdapterKind::Cga, .textSegment = kColourTextSegment, .textMode = kVideoModeColourText},
    // MCGA: display combination and font information; its one text font is
    // the 8x16 at 25 rows, which the 11h loads do not change.
    {.kind = AdapterKind::Mcga,
     .textSegment = kColourTextSegment,
     .textMode = kVideoModeColourText,
     .displayCode = kDisplayMcgaColour,
     .fontInformation = true,
     .rowsInBiosData = true,
     .font8x8 = {kSystemRomSegment, 0xFA6E},
     .font8x8Top = {kSystemRomSegment, 0xA000},
     .font8x16 = {kSystemRomSegment, 0xA400}},
    // Monochrome display adapter: mode 7 at B000h, the original services only.
    {.kind = AdapterKind::Monochrome, .textSegment = kMonoTextSegment, .textMode = kVideoModeMonoText},
});
static_assert(kAdapterFacts.size() == 5, "one row per adapter kind");
static_assert(
    [] {
        for (std::size_t i = 0; i < kAdapterFacts.size(); ++i)
            if (static_cast<std::size_t>(kAdapterFacts[i].kind) != i) return false;
        return true;
    }(),
    "rows in AdapterKind order");

// BIOS data area values (IBM EGA and VGA technical references).
constexpr uint8_t kEgaInfo256KColour = 0x60;  // 256 KiB, colour display, cursor emulation on, EGA active
constexpr uint8_t kEgaCursorEmulationOff = 0x01;
constexpr uint8_t kSwitchesEnhancedDisplay = 0x09;  // enhanced colour display, 350-line mode
constexpr uint8_t kSwitchesColourDisplay = 0x07;    // colour display, 80x25, 200 lines
constexpr uint8_t kVgaActive = 0x01;
constexpr uint8_t kVga400Lines = 0x10;
constexpr uint8_t kVga200Lines = 0x80;
constexpr uint16_t kEquipmentVideoMask = 0x0030;
constexpr uint16_t kEquipmentColour80 = 0x0020;
constexpr uint16_t kEquipmentMono = 0x0030;

}  // namespace

const AdapterFacts& FactsOf(AdapterKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return kAdapterFacts[index < kAdapterFacts.size() ? index : 0];
}

void VideoAdapter::StartUp(const MachineSettings& settings) {
    facts_ = &FactsOf(settings.adapter);
    crtc_.Configure(Kind());
    MemoryMap& memory = machine_.Memory();
    memory.SetTextSegment(facts_->textSegment);
    const uint16_t equipment = Kind() == AdapterKind::Monochrome ? kEquipmentMono : kEquipmentColour80;
    memory.SetBdaWord(kBdaEquipment,
                      static_cast<uint16_t>((memory.BdaWord(kBdaEquipment) & ~kEquipmentVideoMask) | equipment));

    // The rows this adapter can show nearest to those asked for.
    const uint16_t asked = settings.startRows;
    const uint8_t height = settings.startCharacterHeight;
    uint16_t rows = 25;
    if (Kind() == AdapterKind::Vga) {
        rows = asked >= 50 ? 50 : asked >= 43 ? 43 : 25;
        uint8_t lines = kVga400Lines;
        if (rows == 43 || (rows == 25 && height == 14)) lines = 0;
        if (rows == 25 && height == 8) lines = kVga200Lines;
        memory.SetBda(kBdaVgaFlags, static_cast<uint8_t>(kVgaActive | lines));
        memory.SetBda(kBdaEgaInformation, kEgaInfo256KColour);
        memory.SetBda(kBdaEgaSwitches, kSwitchesEnhancedDisplay);
    } else if (Kind() == AdapterKind::Ega) {
        rows = asked >= 43 ? 43 : 25;
        egaOnColourDisplay_ = rows == 25 && height == 8;
        memory.SetBda(kBdaEgaInformation, kEgaInfo256KColour);
        memory.SetBda(kBdaEgaSwitches, egaOnColourDisplay_ ? kSwitchesColourDisplay : kSwitchesEnhancedDisplay);
    } else if (Kind() == AdapterKind::Mcga) {
        memory.SetBda(kBdaVgaFlags, static_cast<uint8_t>(kVgaActive | kVga400Lines));
    }
    if (facts_->font8x8.segment != 0) {
        machine_.Interrupts().SetVector(kGraphicsFontVector, facts_->font8x8Top);
        machine_.Interrupts().SetVector(kCharacterFontVector, facts_->font8x8);
    }
    SetMode(facts_->textMode);
    if (rows > 25) LoadFont8x8();
}

uint16_t VideoAdapter::DisplayLines() const {
    switch (Kind()) {
        case AdapterKind::Vga: {
            const uint8_t flags = machine_.Memory().Bda(kBdaVgaFlags);
            if (flags & kVga400Lines) return 400;
            return (flags & kVga200Lines) ? 200 : 350;
        }
        case AdapterKind::Ega:
            return egaOnColourDisplay_ ? 200 : 350;
        case AdapterKind::Mcga:
            return 400;
        case AdapterKind::Cga:
            return 200;
        case AdapterKind::Monochrome:
            return 350;
    }
    return 400;
}

uint16_t VideoAdapter::Rows() const {
    if (!facts_->rowsInBiosData) return 25;
    const uint16_t rows = static_cast<uint16_t>(machine_.Memory().Bda(kBdaScreenRowsLessOne) + 1);
    return rows > kMaxTextRows ? kMaxTextRows : rows;
}

uint8_t VideoAdapter::CharacterHeight() const {
    return static_cast<uint8_t>((crtc_.Register(kCrtcMaximumScanLine) & 0x1F) + 1);
}

// The start and end registers the BIOS programs for a cursor type. The VGA
// and MCGA BIOS scale a CGA-style shape (lines 0-7) to the character height
// (the alphanumeric cursor emulation, on unless 0040h:0087h bit 0 is set);
// the EGA BIOS adds 5 to every line number above 4 on its 350-line display,
// whatever the font (R. Wilton, Programmer's Guide to PC & PS/2 Video
// Systems), which loses the cursor in 43-row mode, as on a real EGA.
uint16_t VideoAdapter::CursorRegisters(uint16_t shape) const {
    uint8_t start = static_cast<uint8_t>(shape >> 8);
    uint8_t end = static_cast<uint8_t>(shape);
    const MemoryMap& memory = machine_.Memory();
    const bool emulation = !(memory.Bda(kBdaEgaInformation) & kEgaCursorEmulationOff);
    const bool scales = Kind() == AdapterKind::Mcga || (Kind() == AdapterKind::Vga && emulation);
    if (scales) {
        const uint16_t height = memory.BdaWord(kBdaCharacterHeight);
        if (height > 8 && end < 8 && start < 0x20) {
            if (end != start + 1) {
                start = static_cast<uint8_t>((start + 1) * height / 8 - 1);
            } else {
                start = static_cast<uint8_t>((end + 1) * height / 8 - 2);
            }
            end = static_cast<uint8_t>((end + 1) * height / 8 - 1);
        }
    } else if (Kind() == AdapterKind::Ega && emulation && !egaOnColourDisplay_) {
        auto remap = [](uint8_t line) { return static_cast<uint8_t>((line > 4 ? line + 5 : line) & 0x1F); };
        start = static_cast<uint8_t>((start & 0x60) | remap(start & 0x1F));
        end = remap(end & 0x1F);
    }
    return static_cast<uint16_t>((start << 8) | end);
}

void VideoAdapter::SetCursorType(uint16_t shape) {
    machine_.Memory().SetBdaWord(kBdaCursorType, shape);
    const uint16_t registers = CursorRegisters(shape);
    crtc_.SetRegister(kCrtcCursorStartRegister, static_cast<uint8_t>(registers >> 8));
    crtc_.SetRegister(kCrtcCursorEndRegister, static_cast<uint8_t>(registers));
}

void VideoAdapter::SetCursorPosition(uint8_t page, uint8_t row, uint8_t column) {
    constexpr uint8_t kPages = 8;
    if (page >= kPages) return;
    MemoryMap& memory = machine_.Memory();
    memory.SetBdaWord(static_cast<uint16_t>(kBdaCursorPositions + page * 2),
                      static_cast<uint16_t>((row << 8) | column));
    if (page != memory.Bda(kBdaActivePage)) return;
    const uint16_t location = static_cast<uint16_t>(memory.BdaWord(kBdaPageStart) / kBytesPerCell +
                                                    row * memory.BdaWord(kBdaScreenColumns) + column);
    crtc_.SetRegisterPair(kCrtcCursorLocationHigh, location);
}

}  // namespace pc

// Mode set, the character generator's font loads and the VGA's choice of
// scan lines: the services that decide the rows and the character cell.
namespace pc {

namespace {
constexpr uint8_t kModeKeepMemory = 0x80;       // EGA and later: set the mode without clearing video memory
constexpr uint8_t kVideoModeColourGrey = 0x02;  // 80x25 text, colour burst off
constexpr uint8_t kModeControlText80 = 0x29;    // 80x25 text, video on, blink (CGA mode select register)
constexpr uint8_t kModeControlGrey80 = 0x2D;
constexpr uint8_t kPaletteText = 0x30;
constexpr uint16_t kPageSize80x25 = 0x1000;
constexpr uint16_t kCursorPositionBytes = 16;  // eight pages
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

// The frame the host shows: the cells of the displayed page, the rows, and
// the cursor as the CRT controller draws it.
namespace pc {

namespace {
constexpr uint8_t kCursorLineMask = 0x1F;
constexpr uint8_t kCursorControlMask = 0x60;  // bits 5-6 of the start register
constexpr uint8_t kCursorNonDisplay = 0x20;   // 6845: 01b in bits 5-6
}  // namespace

// Whether the cursor's scan lines show. The VGA and MCGA hide the cursor
// when bit 5 (or 6) is set or when it starts below its end; the EGA takes
// any value in bits 5-6 as "off" and, like the 6845 of the MDA and CGA,
// still draws a cursor whose end lies above its start (from the start line
// down, or split in two). A start below the cell's last line shows nothing.
bool VideoAdapter::CursorVisible(uint8_t start, uint8_t end, uint8_t height) const {
    const uint8_t startLine = start & kCursorLineMask;
    const uint8_t endLine = end & kCursorLineMask;
    if (startLine >= height) return false;
    switch (Kind()) {
        case AdapterKind::Vga:
        case AdapterKind::Mcga:
            return (start & kCursorControlMask) == 0 && startLine <= endLine;
        case AdapterKind::Ega:
            return (start & kCursorControlMask) == 0;
        case AdapterKind::Cga:
        case AdapterKind::Monochrome:
            return (start & kCursorControlMask) != kCursorNonDisplay;
    }
    return false;
}

host::Frame VideoAdapter::BuildFrame() {
    host::Frame frame;
    const uint16_t rows = Rows();
    const uint8_t* text = machine_.Memory().Text();
    // The display starts where the start address register says, in cells,
    // and wraps round the end of video memory as the address counter does.
    const uint16_t startCell = crtc_.RegisterPair(kCrtcStartAddressHigh);
    const std::size_t startByte = std::size_t{startCell} * kBytesPerCell;
    const std::size_t bytes = std::size_t{rows} * kBytesPerRow;
    const std::size_t from = startByte % kTextVideoBytes;
    const std::size_t beforeWrap = std::min(bytes, kTextVideoBytes - from);
    std::memcpy(frameCells_.data(), text + from, beforeWrap);
    std::memcpy(frameCells_.data() + beforeWrap, text, bytes - beforeWrap);

    frame.cells = frameCells_.data();
    frame.rows = rows;
    frame.monochrome = Kind() == AdapterKind::Monochrome;
    frame.blink = true;

    const uint16_t location = crtc_.RegisterPair(kCrtcCursorLocationHigh);
    const uint16_t cell = static_cast<uint16_t>(location - startCell);
    const uint8_t start = crtc_.Register(kCrtcCursorStartRegister);
    const uint8_t end = crtc_.Register(kCrtcCursorEndRegister);
    const uint8_t height = CharacterHeight();
    if (cell < rows * kTextColumns && CursorVisible(start, end, height)) {
        frame.cursorVisible = true;
        frame.cursorRow = static_cast<uint8_t>(cell / kTextColumns);
        frame.cursorColumn = static_cast<uint8_t>(cell % kTextColumns);
        // An underline-like cursor starts in the lower quarter of the cell.
        frame.cursorUnderline = (start & kCursorLineMask) * 4 >= height * 3;
    }
    return frame;
}

}  // namespace pc
