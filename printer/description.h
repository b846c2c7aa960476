// The printer description: one 1024-byte record in memory, the current
// description; a .MVP file is its byte image. The printer's Name is not in
// the record: it is the file's base name, held beside it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mv {

inline constexpr std::size_t CodeStringBytes = 32;
inline constexpr uint8_t CodeStringEnd = 0xFF;
inline constexpr std::size_t PcCodeCount = 7;
inline constexpr std::size_t PcLabelBytes = 16;
inline constexpr std::size_t PcLabelLength = 15;
inline constexpr std::size_t LabelBytes = 64;
inline constexpr std::size_t LabelLength = 60;
inline constexpr std::size_t HighCharCount = 128;
inline constexpr std::size_t DescriptionBytes = 1024;
inline constexpr std::size_t PrinterNameLength = 8;
inline constexpr std::size_t PrinterNameBytes = 13;  // a whole 8.3 file name and its NUL

// A control-code field: codes 0..254 from the first byte; the first FFh ends
// it; FFh after the end. 32 codes fill it with no end mark.
struct CodeString {
    uint8_t codes[CodeStringBytes];
};
static_assert(sizeof(CodeString) == CodeStringBytes);

struct PrinterDescription {
    char pcLabel[PcCodeCount][PcLabelBytes];  // 0
    CodeString boldOn;                        // 112
    CodeString boldOff;                       // 144
    CodeString underlineOn;                   // 176
    CodeString underlineOff;                  // 208
    CodeString superscriptOn;                 // 240
    CodeString superscriptOff;                // 272
    CodeString subscriptOn;                   // 304
    CodeString subscriptOff;                  // 336
    CodeString pcCodes[PcCodeCount];          // 368
    CodeString initialize;                    // 592
    CodeString reset;                         // 624
    uint8_t reserved[176];                    // 656
    uint8_t highCharMap[HighCharCount];       // 832: what to send for 128 + i
    char label[LabelBytes];                   // 960
};
static_assert(sizeof(PrinterDescription) == DescriptionBytes);
static_assert(offsetof(PrinterDescription, boldOn) == 112);
static_assert(offsetof(PrinterDescription, boldOff) == 144);
static_assert(offsetof(PrinterDescription, underlineOn) == 176);
static_assert(offsetof(PrinterDescription, underlineOff) == 208);
static_assert(offsetof(PrinterDescription, superscriptOn) == 240);
static_assert(offsetof(PrinterDescription, superscriptOff) == 272);
static_assert(offsetof(PrinterDescription, subscriptOn) == 304);
static_assert(offsetof(PrinterDescription, subscriptOff) == 336);
static_assert(offsetof(PrinterDescription, pcCodes) == 368);
static_assert(offsetof(PrinterDescription, initialize) == 592);
static_assert(offsetof(PrinterDescription, reset) == 624);
static_assert(offsetof(PrinterDescription, reserved) == 656);
static_assert(offsetof(PrinterDescription, highCharMap) == 832);
static_assert(offsetof(PrinterDescription, label) == 960);

// Binds PcLabelTable and PcCodeTable (printer_variables.h), through which
// the editor reaches the pc labels and codes by number, to the record; once
// at start-up.
void BindDescriptionTables();

void ResetDescription();
bool HasIbmGraphics();
void SetIbmGraphics(bool on);
void NameFromFileName(const char* path);

}  // namespace mv
