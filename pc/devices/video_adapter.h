// The display adapter and its video BIOS: what each kind of adapter has
// and answers, the state the BIOS keeps in the BIOS data area and the CRT
// controller, and the frame the host is shown.
//
// Each kind answers as that adapter does. The MDA and CGA BIOS know only
// the original services; the EGA adds the character generator (8x8 and
// 8x14 fonts), its information service and font information; the MCGA
// (PS/2 models 25 and 30) has the display combination service and font
// information, its 8x16 font at 25 rows, and no EGA information; the VGA
// has all of them and selects 200, 350 or 400 scan lines for text modes.
#pragma once

#include <array>
#include <cstdint>

#include "pc/cpu/interrupt_services.h"
#include "pc/devices/crt_controller.h"
#include "pc/host_interface.h"
#include "pc/machine_settings.h"

namespace pc {

class Machine;

inline constexpr uint16_t kTextColumns = 80;
inline constexpr uint16_t kMaxTextRows = 50;
inline constexpr uint16_t kBytesPerCell = 2;
inline constexpr uint16_t kBytesPerRow = kTextColumns * kBytesPerCell;
inline constexpr uint16_t kBlankCell = 0x0720;          // a space, light grey on black
inline constexpr uint16_t kColourCursorShape = 0x0607;  // the BIOS's underline on 8-line cells
inline constexpr uint16_t kMonoCursorShape = 0x0B0C;    // and on the MDA's 14-line cells

// Font pointer selectors of service 11h/30h beyond those in video_bios.h.
inline constexpr uint8_t kFontPointerVector1F = 0x00;
inline constexpr uint8_t kFontPointerVector43 = 0x01;
inline constexpr uint8_t kFontPointer8x8Top = 0x04;
inline constexpr uint8_t kFontPointer9x14 = 0x05;
inline constexpr uint8_t kFontPointer8x16 = 0x06;
inline constexpr uint8_t kFontPointer9x16 = 0x07;
inline constexpr uint8_t kGraphicsFontVector = 0x1F;   // the upper half of the 8x8 graphics font
inline constexpr uint8_t kCharacterFontVector = 0x43;  // the graphics font of EGA and later

// What one kind of adapter has; one row per AdapterKind.
struct AdapterFacts {
    AdapterKind kind = AdapterKind::Vga;
    uint16_t textSegment = 0;
    uint8_t textMode = 0;           // the 80x25 text mode its BIOS sets up
    uint8_t displayCode = 0;        // service 1Ah: the active display, 0 without the service
    bool egaInformation = false;    // service 12h/10h
    bool fontInformation = false;   // service 11h/30h
    bool recalculatesRows = false;  // services 11h/1xh fit the rows to the font
    bool loads8x16 = false;         // service 11h/14h
    bool selectsScanLines = false;  // service 12h/30h
    bool rowsInBiosData = false;    // keeps 0040h:0084h and 0040h:0085h
    // The ROM fonts, 0000h:0000h where the adapter has none.
    FarAddress font8x8{};
    FarAddress font8x8Top{};
    FarAddress font8x14{};
    FarAddress font9x14{};
    FarAddress font8x16{};
    FarAddress font9x16{};
};
const AdapterFacts& FactsOf(AdapterKind kind);

class VideoAdapter {
public:
    explicit VideoAdapter(Machine& machine) : machine_(machine) {}

    // Sets the machine up as if the BIOS and DOS had set the start mode.
    void StartUp(const MachineSettings& settings);

    const AdapterFacts& Facts() const { return *facts_; }
    AdapterKind Kind() const { return facts_->kind; }
    CrtController& Crtc() { return crtc_; }
    const CrtController& Crtc() const { return crtc_; }

    // Services (see pc/bios/video_services.h).
    void SetMode(uint8_t mode);
    void SetCursorType(uint16_t shape);
    void SetCursorPosition(uint8_t page, uint8_t row, uint8_t column);
    void LoadFont8x8();
    void LoadFont8x16();
    [[nodiscard]] bool SelectScanLines(uint8_t code);
    FarAddress FontPointer(uint8_t selector) const;

    // Scan lines of the display in text modes: 400, 350 or 200.
    uint16_t DisplayLines() const;
    // The rows the screen shows and the character cell, as the hardware has them.
    uint16_t Rows() const;
    uint8_t CharacterHeight() const;

    // The active display page, the rows and the cursor, for the host.
    host::Frame BuildFrame();

private:
    void SetFontHeight(uint8_t height);
    uint16_t CursorRegisters(uint16_t shape) const;
    bool CursorVisible(uint8_t start, uint8_t end, uint8_t height) const;

    Machine& machine_;
    const AdapterFacts* facts_ = &FactsOf(AdapterKind::Vga);
    CrtController crtc_;
    // An EGA's display: an enhanced colour display (350 lines) or a colour
    // display (200 lines).
    bool egaOnColourDisplay_ = false;
    std::array<uint8_t, kMaxTextRows * kBytesPerRow> frameCells_{};
};

}  // namespace pc
