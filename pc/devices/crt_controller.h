// The CRT controller (a 6845 on the monochrome and colour graphics
// adapters, its descendants on the EGA, MCGA and VGA): an index port and a
// data port at 3B4h/3B5h or 3D4h/3D5h, and the colour adapters' input
// status register at 3DAh.
//
// The status register reports a beam that moves one step with every read,
// so that a program waiting for a retrace sees one come, always after the
// same number of reads: each scan line is mostly display and ends in a short
// horizontal retrace, and each frame ends in a vertical retrace.
#pragma once

#include <array>
#include <cstdint>

#include "pc/cpu/port_services.h"
#include "pc/machine_settings.h"

namespace pc {

// Registers (IBM technical references of the MDA, CGA, EGA and VGA).
inline constexpr uint8_t kCrtcMaximumScanLine = 0x09;  // bits 0-4: character height less one
inline constexpr uint8_t kCrtcStartAddressHigh = 0x0C;
inline constexpr uint8_t kCrtcStartAddressLow = 0x0D;
inline constexpr uint8_t kCrtcCursorLocationHigh = 0x0E;
inline constexpr uint8_t kCrtcCursorLocationLow = 0x0F;
inline constexpr uint8_t kCrtcRegisterCount = 32;
inline constexpr uint8_t kCrtcIndexMask = kCrtcRegisterCount - 1;

// The beam of the status register, in reads.
inline constexpr uint32_t kStatusReadsPerScanLine = 4;  // the last of them in horizontal retrace
inline constexpr uint32_t kStatusScanLinesPerFrame = 32;
inline constexpr uint32_t kStatusVerticalRetraceLines = 2;  // at the end of each frame

class CrtController {
public:
    void Configure(AdapterKind adapter);

    uint16_t IndexPort() const { return indexPort_; }
    // Whether the port is this controller's index, data or status port.
    bool Handles(uint16_t port) const;
    uint8_t In(uint16_t port);
    void Out(uint16_t port, uint8_t value);

    uint8_t Register(uint8_t index) const { return registers_[index & kCrtcIndexMask]; }
    void SetRegister(uint8_t index, uint8_t value) { registers_[index & kCrtcIndexMask] = value; }
    uint16_t RegisterPair(uint8_t highIndex) const;
    void SetRegisterPair(uint8_t highIndex, uint16_t value);

    uint32_t StatusReads() const { return statusReads_; }

private:
    uint8_t ReadStatus();
    bool Readable(uint8_t index) const;

    AdapterKind adapter_ = AdapterKind::Vga;
    uint16_t indexPort_ = kCrtcColourIndexPort;
    uint8_t index_ = 0;
    std::array<uint8_t, kCrtcRegisterCount> registers_{};
    uint32_t statusReads_ = 0;
};

}  // namespace pc
