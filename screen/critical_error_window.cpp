// The critical-error window, in the dialog window's place: the device and
// the error as DOS reports them, each line centred in the dialog's line of
// text, in the error colours.
#include "screen/critical_error_window.h"

#include <cstring>
#include <iterator>

#include "screen/color_set.h"
#include "screen/dialog_layout.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"

namespace mv {

namespace {

constexpr uint16_t TitleColumn = 30;
constexpr uint16_t DeviceRow = 11;
constexpr uint16_t ErrorRow = 13;
constexpr uint16_t KeyLineRow = 14;
constexpr uint16_t KeyLineColumn = 24;

constexpr const char* Title = " DOS Critical Error ";
constexpr const char* KeyLine = " Press Esc to cancel, R to retry ";
constexpr const char* CharacterDeviceLine = "DOS Reports A Character Device Error";
// The drive letter takes the place of the second blank before the colon.
constexpr char DiskLine[] = "DOS Reports A Disk Error On Drive  :";
constexpr std::size_t DriveLetterIndex = 34;
static_assert(DiskLine[DriveLetterIndex] == ' ' && DiskLine[DriveLetterIndex + 1] == ':');

// Bit 15 of the device word: not an ordinary disk error.
constexpr uint16_t NotDiskBit = 0x8000;
constexpr uint16_t DriveNumberMask = 0x00FF;

// DOS's critical error codes 0 to 12 in words.
constexpr const char* ErrorTexts[] = {
    "Disk is write protected",         // 0
    "Unknown unit number",             // 1
    "Drive not ready",                 // 2
    "Unknown command",                 // 3
    "Data error",                      // 4
    "Bad request structure length",    // 5
    "Move to requested track failed",  // 6
    "Disk format not recognized",      // 7
    "Sector not found",                // 8
    "Printer out of paper",            // 9
    "General write error",             // 10
    "General read error",              // 11
    "Possibly unformatted diskette",   // 12
};
constexpr std::size_t KnownErrorCodes = std::size(ErrorTexts);
static_assert(KnownErrorCodes == 13);

// One buffer for both lines: a code without a text of its own shows the
// first line again, as the buffer still holds it.
char Line[DialogTextWidth + 1] = {};

void WriteCentred(const char* text, uint8_t attribute, uint16_t row) {
    std::strncpy(Line, text, DialogTextWidth);
    Line[DialogTextWidth] = '\0';
    CentreText(Line, DialogTextWidth);
    WriteText(Line, attribute, row, DialogTextColumn);
}

}  // namespace

void OpenCriticalErrorWindow(uint8_t errorCode, uint16_t deviceWord) {
    SaveWindowBand();
    DrawWindow(DialogTop, DialogLeft, DialogBottom, DialogRight, ColorSet.errorFrame);
    WriteText(Title, ColorSet.errorTitle, DialogTop, TitleColumn);
    WriteText(KeyLine, ColorSet.errorPrompt, KeyLineRow, KeyLineColumn);

    if ((deviceWord & NotDiskBit) != 0) {
        WriteCentred(CharacterDeviceLine, ColorSet.errorText, DeviceRow);
    } else {
        char disk[sizeof DiskLine];
        std::memcpy(disk, DiskLine, sizeof DiskLine);
        disk[DriveLetterIndex] = static_cast<char>('A' + (deviceWord & DriveNumberMask));
        WriteCentred(disk, ColorSet.errorText, DeviceRow);
    }

    if (errorCode < KnownErrorCodes) {
        WriteCentred(ErrorTexts[errorCode], ColorSet.errorDetail, ErrorRow);
    } else {
        WriteText(Line, ColorSet.errorDetail, ErrorRow, DialogTextColumn);
    }
}

void CloseCriticalErrorWindow() { RestoreWindowBand(); }

}  // namespace mv
