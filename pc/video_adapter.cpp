#include "pc/video_adapter.h"

#include "pc/machine.h"
#include "pc/memory_map.h"
#include "pc/video_bios.h"

namespace pc {

namespace {

// This machine's ROM layout: the EGA and VGA keep their fonts in their own
// ROM at C000h, the MCGA in the system ROM at F000h (where the PC BIOS has
// kept its 8x8 graphics font at FA6Eh since the first PC).
constexpr uint16_t kVideoRomSegment = 0xC000;
constexpr uint16_t kSystemRomSegment = 0xF000;

constexpr std::array<AdapterFacts, 5> kAdapterFacts{{
    // VGA: every service; 400-line text with the 8x16 font.
    {AdapterKind::Vga,
     kColourTextSegment,
     kVideoModeColourText,
     kDisplayVgaColour,
     true,
     true,
     true,
     true,
     true,
     true,
     {kVideoRomSegment, 0x3A00},
     {kVideoRomSegment, 0x3E00},
     {kVideoRomSegment, 0x4200},
     {kVideoRomSegment, 0x5000},
     {kVideoRomSegment, 0x5200},
     {kVideoRomSegment, 0x6200}},
    // EGA: the character generator and its information, no 8x16 font, no
    // display combination, no choice of scan lines.
    {AdapterKind::Ega,
     kColourTextSegment,
     kVideoModeColourText,
     0,
     true,
     true,
     true,
     false,
     false,
     true,
     {kVideoRomSegment, 0x3030},
     {kVideoRomSegment, 0x3430},
     {kVideoRomSegment, 0x2230},
     {kVideoRomSegment, 0x3830},
     {},
     {}},
    // CGA: the original services only.
    {AdapterKind::Cga,
     kColourTextSegment,
     kVideoModeColourText,
     0,
     false,
     false,
     false,
     false,
     false,
     false,
     {},
     {},
     {},
     {},
     {},
     {}},
    // MCGA: display combination and font information; its one text font is
    // the 8x16 at 25 rows, which the 11h loads do not change.
    {AdapterKind::Mcga,
     kColourTextSegment,
     kVideoModeColourText,
     kDisplayMcgaColour,
     false,
     true,
     false,
     false,
     false,
     true,
     {kSystemRomSegment, 0xFA6E},
     {kSystemRomSegment, 0xA000},
     {},
     {},
     {kSystemRomSegment, 0xA400},
     {}},
    // Monochrome display adapter: mode 7 at B000h, the original services only.
    {AdapterKind::Monochrome,
     kMonoTextSegment,
     kVideoModeMonoText,
     0,
     false,
     false,
     false,
     false,
     false,
     false,
     {},
     {},
     {},
     {},
     {},
     {}},
}};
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
