// The video set-up: which adapter, how many rows, where video memory is,
// how cells are copied, the attribute set and the cursor shapes. Run once
// at start-up, after the permanent choices have been read.
#include "screen/video_setup.h"

#include <cstring>

#include "pc/bios/video_services.h"
#include "pc/cpu/memory_services.h"
#include "pc/cpu/port_services.h"
#include "screen/color_set.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"

namespace mv {

uint16_t AdapterFlags = 0;
uint16_t ColourAdapter = 0;
uint16_t McgaAdapter = 0;
uint16_t VgaAdapter = 0;
uint16_t EgaAdapter = 0;
uint16_t CgaAdapter = 0;
uint16_t MonoAdapter = 0;
uint16_t UseMonochromeSet = 0;
uint16_t BlackAndWhite = 0;

uint16_t ScreenRows = 25;
uint8_t* VideoMemory = nullptr;
uint16_t BlockCursor = 0x0007;
uint16_t HalfCursor = 0x0407;
uint16_t UnderlineCursor = 0x0607;
uint16_t StartCursorShape = 0x0607;

namespace {

constexpr uint8_t FontBlock0 = 0;
constexpr uint16_t EightLineFont = 8;
// Font information gives the rows less one: 25 or less means a 25- or
// 26-row screen, up to 43 the EGA's 43 rows, above it the VGA's 50.
constexpr uint8_t TwentySixRowsLessOne = 25;
constexpr uint8_t FortyThreeRowsLessOne = 43;

constexpr uint16_t FiftyRows = 50;
constexpr uint16_t FortyThreeRows = 43;
constexpr uint16_t TwentyFiveRows = 25;

// Cursor shapes: start line in the high byte, end line in the low byte.
// The monochrome adapter's cell is 14 lines high, the colour adapters' 8.
struct CursorShapes {
    uint16_t block = 0;
    uint16_t half = 0;
    uint16_t underline = 0;
};
constexpr CursorShapes MonochromeShapes{0x000D, 0x080D, 0x0C0D};
constexpr CursorShapes ColourShapes{0x0007, 0x0407, 0x0607};

// The display codes of the read-display-combination service.
bool IsVgaDisplay(uint8_t code) { return code == pc::kDisplayVgaMono || code == pc::kDisplayVgaColour; }
bool IsMcgaDisplay(uint8_t code) { return code == pc::kDisplayMcgaMono || code == pc::kDisplayMcgaColour; }

// Step 6: the screen as found decides between 25 rows and the high
// resolution, and an adapter showing the 8-line font in fewer rows than
// its high resolution is driven as the adapter that shows that.
void JudgeScreenAsFound() {
    if (EgaAdapter == 0 && VgaAdapter == 0) {
        return;
    }
    const pc::FontInformation font = pc::VideoGetFontInformation(pc::kFontPointer8x8);
    if (font.points != EightLineFont) {
        return;
    }
    const uint8_t rowsLessOne = font.rowsLessOne;
    if (EgaAdapter != 0) {
        if (rowsLessOne > TwentySixRowsLessOne) {
            PermanentChoices.HighResolution = 1;
        } else {
            // A 200-line colour display: the EGA is driven as a CGA.
            EgaAdapter = 0;
            CgaAdapter = 1;
        }
    } else if (rowsLessOne <= TwentySixRowsLessOne) {
        VgaAdapter = 0;
        CgaAdapter = 1;
    } else if (rowsLessOne <= FortyThreeRowsLessOne) {
        // 43 rows on a VGA: driven as an EGA in its 25 rows.
        VgaAdapter = 0;
        EgaAdapter = 1;
    } else {
        PermanentChoices.HighResolution = 1;
    }
}

// Steps 7 and 8: set the chosen mode up afresh, or fall back to 25 rows.
void ChooseRows() {
    bool fallBack = false;
    if (PermanentChoices.HighResolution != 0 && VgaAdapter != 0) {
        SetFiftyRows();
        ScreenRows = FiftyRows;
    } else if (PermanentChoices.HighResolution != 0 && EgaAdapter != 0) {
        SetFortyThreeRows();
        ScreenRows = FortyThreeRows;
        fallBack = pc::VideoGetFontInformation(pc::kFontPointer8x8).points != EightLineFont;
    } else {
        ScreenRows = TwentyFiveRows;
        fallBack = PermanentChoices.HighResolution != 0;
    }
    if (fallBack) {
        if (VgaAdapter != 0) {
            SetTwentyFiveRowsVga();
        }
        if (EgaAdapter != 0) {
            SetTwentyFiveRows();
        }
        ScreenRows = TwentyFiveRows;
    }
}

}  // namespace

uint16_t DetectAdapter() {
    uint16_t flags = 0;
    const pc::DisplayCombination combination = pc::VideoReadDisplayCombination();
    if (combination.al != 0) {
        if (IsVgaDisplay(combination.active)) {
            flags = AdapterVga;
        } else if (IsMcgaDisplay(combination.active)) {
            flags = AdapterMcga;
        }
    }
    if (flags == 0 && pc::VideoGetEgaInformation().bl != pc::kEgaInformationSubfunction) {
        flags = AdapterEga;
    }
    if (flags == 0) {
        flags = pc::VideoGetMode().mode == pc::kVideoModeMonoText ? AdapterMono : AdapterCga;
    }
    if (pc::PeekWord({pc::kBiosDataSegment, pc::kBdaCrtcPort}) != pc::kCrtcMonoIndexPort) {
        flags |= AdapterColour;
    }
    return flags;
}

void SetFiftyRows() {
    pc::VideoSelectScanLines(pc::kScanLines400);
    pc::VideoSetMode(pc::kVideoModeColourText);
    pc::VideoLoadFont8x8(FontBlock0);
}

void SetTwentyFiveRowsVga() {
    pc::VideoSelectScanLines(pc::kScanLines400);
    pc::VideoSetMode(pc::kVideoModeColourText);
    pc::VideoLoadFont8x16(FontBlock0);
}

void SetFortyThreeRows() {
    pc::VideoSetMode(pc::kVideoModeColourText);
    pc::VideoLoadFont8x8(FontBlock0);
}

void SetTwentyFiveRows() { pc::VideoSetMode(pc::kVideoModeColourText); }

void SetUpScreen() {
    // The adapter flags are still clear, so this goes through the BIOS.
    StartCursorShape = GetCursorShape();
    SetCursorShape(HiddenCursor);

    AdapterFlags = DetectAdapter();
    ColourAdapter = AdapterFlags & AdapterColour;
    McgaAdapter = AdapterFlags & AdapterMcga;
    VgaAdapter = AdapterFlags & AdapterVga;
    EgaAdapter = AdapterFlags & AdapterEga;
    CgaAdapter = AdapterFlags & AdapterCga;
    MonoAdapter = AdapterFlags & AdapterMono;

    UseMonochromeSet = (ColourAdapter == 0 || BlackAndWhite != 0) ? 1 : 0;

    // The synchronised copy waits on the colour adapter's status port,
    // which a monochrome adapter does not have: there it would wait for ever.
    CopyCells = (PermanentChoices.SnowControl != 0 && ColourAdapter != 0) ? CopyCellsSynchronised : CopyCellsPlain;

    JudgeScreenAsFound();
    ChooseRows();

    VideoMemory = pc::TextVideoMemory(ColourAdapter != 0 ? pc::kColourTextSegment : pc::kMonoTextSegment);

    std::memcpy(&ColorSet, UseMonochromeSet != 0 ? MonochromeColorSet : PermanentChoices.ColorChoices, ColorSlots);

    const CursorShapes shapes = MonoAdapter != 0 ? MonochromeShapes : ColourShapes;
    BlockCursor = shapes.block;
    HalfCursor = shapes.half;
    UnderlineCursor = shapes.underline;
}

}  // namespace mv
