// The current description in memory: its reset image, the IBM-graphics
// fillings of the high-character map, the Name taken from a file name, and
// the tables through which the editor reaches the pc labels and codes.
#include "printer/description.h"

#include <cstring>

#include "printer/printer_variables.h"

namespace mv {

PrinterDescription CurrentDescription{};
char printerName[PrinterNameBytes] = {};
uint16_t descriptionModified = 0;

char* PcLabelTable[PcCodeCount] = {};
CodeString* PcCodeTable[PcCodeCount] = {};

namespace {

constexpr std::size_t LabelOffset = offsetof(PrinterDescription, label);
constexpr uint8_t EmptyByte = 0xFF;
constexpr char UndefinedLabel[] = "undefined";
static_assert(sizeof(UndefinedLabel) <= PcLabelBytes);

// The first high character (128) and the map's identity filling.
constexpr uint8_t FirstHighCharacter = 0x80;
constexpr uint8_t IbmGraphicsBit = 0x80;

// The "No" filling: the box-drawing characters B3h..DAh become "+", the
// vertical lines "|" and the horizontal lines "-" (code page 437 facts).
constexpr uint8_t PlainBlank = 0x20;
constexpr uint8_t PlainCross = '+';
constexpr uint8_t PlainVertical = '|';
constexpr uint8_t PlainHorizontal = '-';
constexpr uint8_t FirstBoxCharacter = 0xB3;  // │
constexpr uint8_t LastBoxCharacter = 0xDA;   // ┌
constexpr uint8_t SingleVertical = 0xB3;     // │
constexpr uint8_t DoubleVertical = 0xBA;     // ║
constexpr uint8_t SingleHorizontal = 0xC4;   // ─
constexpr uint8_t DoubleHorizontal = 0xCD;   // ═

constexpr std::size_t MapEntry(uint8_t character) { return character - FirstHighCharacter; }
static_assert(MapEntry(FirstBoxCharacter) == 51 && MapEntry(LastBoxCharacter) == 90);
static_assert(MapEntry(DoubleVertical) == 58 && MapEntry(SingleHorizontal) == 68 && MapEntry(DoubleHorizontal) == 77);

}  // namespace

void BindDescriptionTables() {
    for (std::size_t i = 0; i < PcCodeCount; ++i) {
        PcLabelTable[i] = CurrentDescription.pcLabel[i];
        PcCodeTable[i] = &CurrentDescription.pcCodes[i];
    }
}

void ResetDescription() {
    auto* bytes = reinterpret_cast<uint8_t*>(&CurrentDescription);
    std::memset(bytes, EmptyByte, LabelOffset);
    std::memset(bytes + LabelOffset, 0, DescriptionBytes - LabelOffset);
    for (auto& pcLabel : CurrentDescription.pcLabel) {
        std::memcpy(pcLabel, UndefinedLabel, sizeof(UndefinedLabel));  // bytes 10..15 stay FFh
    }
    SetIbmGraphics(true);
    printerName[0] = '\0';
}

bool HasIbmGraphics() { return (CurrentDescription.highCharMap[0] & IbmGraphicsBit) != 0; }

void SetIbmGraphics(bool on) {
    uint8_t* map = CurrentDescription.highCharMap;
    if (on) {
        for (std::size_t i = 0; i < HighCharCount; ++i) {
            map[i] = static_cast<uint8_t>(FirstHighCharacter + i);
        }
        return;
    }
    std::memset(map, PlainBlank, HighCharCount);
    for (std::size_t i = MapEntry(FirstBoxCharacter); i <= MapEntry(LastBoxCharacter); ++i) {
        map[i] = PlainCross;
    }
    map[MapEntry(SingleVertical)] = PlainVertical;
    map[MapEntry(DoubleVertical)] = PlainVertical;
    map[MapEntry(SingleHorizontal)] = PlainHorizontal;
    map[MapEntry(DoubleHorizontal)] = PlainHorizontal;
}

void NameFromFileName(const char* path) {
    // The part after the last backslash (or "/", which DOS takes as one, or
    // a drive's colon), cut at its first "."; a Name is never longer than
    // the eight characters of a DOS base name.
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    }
    std::size_t length = 0;
    while (length < PrinterNameLength && name[length] != '\0' && name[length] != '.') {
        printerName[length] = name[length];
        ++length;
    }
    printerName[length] = '\0';
}

}  // namespace mv
