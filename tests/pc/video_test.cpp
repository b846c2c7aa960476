// The video BIOS of each adapter kind, the CRT controller and its ports,
// the status register, and the frame the host is shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pc/bios/video_services.h"
#include "pc/cpu/memory_services.h"
#include "pc/cpu/port_services.h"
#include "pc/machine.h"
#include "tests/pc/fake_host.h"

namespace {

using pc::AdapterKind;

// Sets up a machine with a given adapter, drives it through the video BIOS calls and the CRT
// controller's ports, and compares the answers, the BIOS data area and the frame the host is
// shown. The parameterised tests run one body over a table with a row for each adapter and
// setting. The BIOS, port and memory functions take no machine, so a fixture has to be alive while
// they are used. Where a test builds a second fixture beside the first, its later calls are meant
// for the second.
struct Screen {
    AdapterKind adapter = AdapterKind::Vga;
    uint16_t rows = 25;
    // Zero leaves the character height to the adapter, for example 16 lines on a VGA and 14 on an
    // EGA at 25 rows.
    uint8_t height = 0;
};

class VideoFixture {
public:
    // The settings describe the state at start, so they are complete before the machine is built;
    // that is why the machine is held by pointer.
    explicit VideoFixture(Screen screen) {
        pc::MachineSettings settings;
        settings.adapter = screen.adapter;
        settings.startRows = screen.rows;
        settings.startCharacterHeight = screen.height;
        machine = std::make_unique<pc::Machine>(host, settings);
    }
    // The frame is a snapshot: changes to video memory or the cursor show only after another call.
    // The cell bytes are kept beside it in the host's last entry.
    host::Frame Shown() {
        machine->Present();
        return host.frames.back().frame;
    }
    pctest::FakeHost host;
    // Declared after the host so that it is destroyed before the host it refers to.
    std::unique_ptr<pc::Machine> machine;
};

const char* Name(AdapterKind kind) {
    switch (kind) {
        case AdapterKind::Vga:
            return "VGA";
        case AdapterKind::Ega:
            return "EGA";
        case AdapterKind::Cga:
            return "CGA";
        case AdapterKind::Mcga:
            return "MCGA";
        case AdapterKind::Monochrome:
            return "MDA";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

// What each adapter answers at start, as the program's set-up asks it.
struct StartCase {
    Screen screen;
    // 1Ah says that the service exists; adapters without it leave 0 here and in the active
    // display.
    uint8_t combinationAl;
    uint8_t activeDisplay;
    // 3 is the code for 256 KiB of EGA memory. Where no such BIOS answers, BL still holds the 10h
    // of the request.
    uint8_t egaBl;
    bool fontAnswers;
    uint16_t points;
    // The value as the BIOS reports it, one less than the rows, or 0 where the font service does
    // not answer.
    uint8_t rowsLessOne;
    // Kept apart from the BIOS value because a CGA or monochrome adapter shows 25 rows while
    // reporting 0.
    uint16_t rowsShown;
    uint16_t segment;
    uint16_t crtcPort;
    uint8_t mode;
};

class StartState : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartState, EachAdapterAnswersAsItsBiosDoes) {
    const StartCase& c = GetParam();
    VideoFixture video(c.screen);
    const std::string what = std::string(Name(c.screen.adapter)) + " " + std::to_string(c.screen.rows);
    const pc::DisplayCombination combination = pc::VideoReadDisplayCombination();
    EXPECT_EQ(combination.al, c.combinationAl) << what;
    EXPECT_EQ(combination.active, c.activeDisplay) << what;
    EXPECT_EQ(pc::VideoGetEgaInformation().bl, c.egaBl) << what;
    // The request names the 8x8 font, but points is the height in use: a VGA with 25 rows answers
    // 16, not 8.
    const pc::FontInformation font = pc::VideoGetFontInformation(pc::kFontPointer8x8);
    EXPECT_EQ(font.changed, c.fontAnswers) << what;
    EXPECT_EQ(font.points, c.points) << what;
    EXPECT_EQ(font.rowsLessOne, c.rowsLessOne) << what;
    EXPECT_EQ(font.fontSegment != 0, c.fontAnswers) << what;
    EXPECT_EQ(video.Shown().rows, c.rowsShown) << what;
    EXPECT_NE(pc::TextVideoMemory(c.segment), nullptr) << what;
    // An adapter has text memory at one of the two segments only, so the other one must give null.
    EXPECT_EQ(pc::TextVideoMemory(c.segment == 0xB800 ? 0xB000 : 0xB800), nullptr) << what;
    EXPECT_EQ(pc::PeekWord({pc::kBiosDataSegment, pc::kBdaCrtcPort}), c.crtcPort) << what;
    EXPECT_EQ(pc::VideoGetMode().mode, c.mode) << what;
    EXPECT_EQ(pc::VideoGetMode().columns, 80) << what;
}

// Some rows ask for more than the adapter can do: an EGA asked for 50 rows starts with 43, as 350
// lines hold 43 rows of 8, and the MCGA and CGA stay at 25.
INSTANTIATE_TEST_SUITE_P(
    Adapters, StartState,
    ::testing::Values(StartCase{{AdapterKind::Vga, 25}, 0x1A, 0x08, 3, true, 16, 24, 25, 0xB800, 0x3D4, 3},
                      StartCase{{AdapterKind::Vga, 43}, 0x1A, 0x08, 3, true, 8, 42, 43, 0xB800, 0x3D4, 3},
                      StartCase{{AdapterKind::Vga, 50}, 0x1A, 0x08, 3, true, 8, 49, 50, 0xB800, 0x3D4, 3},
                      StartCase{{AdapterKind::Vga, 25, 14}, 0x1A, 0x08, 3, true, 14, 24, 25, 0xB800, 0x3D4, 3},
                      StartCase{{AdapterKind::Ega, 25}, 0, 0, 3, true, 14, 24, 25, 0xB800, 0x3D4, 3},
                      StartCase{{AdapterKind::Ega, 25, 8}, 0, 0, 3, true, 8, 24, 25, 0xB800, 0x3D4, 3},
                      StartCase{{AdapterKind::Ega, 43}, 0, 0, 3, true, 8, 42, 43, 0xB800, 0x3D4, 3},
                      StartCase{{AdapterKind::Ega, 50}, 0, 0, 3, true, 8, 42, 43, 0xB800, 0x3D4, 3},
                      StartCase{{AdapterKind::Mcga, 25}, 0x1A, 0x0C, 0x10, true, 16, 24, 25, 0xB800, 0x3D4, 3},
                      StartCase{{AdapterKind::Mcga, 50}, 0x1A, 0x0C, 0x10, true, 16, 24, 25, 0xB800, 0x3D4, 3},
                      StartCase{{AdapterKind::Cga, 25}, 0, 0, 0x10, false, 0, 0, 25, 0xB800, 0x3D4, 3},
                      StartCase{{AdapterKind::Cga, 50}, 0, 0, 0x10, false, 0, 0, 25, 0xB800, 0x3D4, 3},
                      StartCase{{AdapterKind::Monochrome, 25}, 0, 0, 0x10, false, 0, 0, 25, 0xB000, 0x3B4, 7}));

// The program's mode switches: the scan lines chosen, the mode set, a font
// loaded; what each adapter ends with.
struct SwitchCase {
    AdapterKind adapter;
    // Codes 0, 1 and 2 stand for 200, 350 and 400 lines.
    uint8_t scanLines;  // 12h/30h code, 0xFF: not asked
    bool load8x8;       // else 11h/14h
    // 12h means the choice was accepted; otherwise the code that was passed comes back unchanged.
    // Not looked at when no choice is made.
    uint8_t selectAnswer;
    uint16_t rows;
    uint16_t points;
};

class ModeSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(ModeSwitch, RowsFollowTheScanLinesAndTheFont) {
    const SwitchCase& c = GetParam();
    VideoFixture video({c.adapter, 25});
    const std::string what = Name(c.adapter);
    if (c.scanLines != 0xFF) {
        // The choice takes effect with the next mode set, so it has to come before it.
        EXPECT_EQ(pc::VideoSelectScanLines(c.scanLines), c.selectAnswer) << what;
    }
    pc::VideoSetMode(pc::kVideoModeColourText);
    if (c.load8x8) {
        // The font is loaded after the mode set, because setting the mode brings back the
        // adapter's default font and rows.
        pc::VideoLoadFont8x8(0);
    } else {
        pc::VideoLoadFont8x16(0);
    }
    EXPECT_EQ(video.Shown().rows, c.rows) << what;
    EXPECT_EQ(pc::PeekWord({pc::kBiosDataSegment, pc::kBdaCharacterHeight}), c.points) << what;
    // The CGA does not answer this service, so there is no row count to compare.
    if (pc::VideoGetFontInformation(pc::kFontPointer8x8).changed) {
        EXPECT_EQ(pc::VideoGetFontInformation(pc::kFontPointer8x8).rowsLessOne, c.rows - 1) << what;
    }
}

// The rows are the scan lines divided by the character height, rounded down: 400 / 8 = 50, 400 /
// 16 = 25, 350 / 8 = 43 with six lines left over, and 200 / 8 = 25. On the EGA the default font
// gives 350 / 14 = 25.
INSTANTIATE_TEST_SUITE_P(
    Adapters, ModeSwitch,
    ::testing::Values(SwitchCase{AdapterKind::Vga, 2, true, 0x12, 50, 8},    // fifty rows
                      SwitchCase{AdapterKind::Vga, 2, false, 0x12, 25, 16},  // twenty-five rows, 8x16
                      SwitchCase{AdapterKind::Vga, 1, true, 0x12, 43, 8},    // 350 lines
                      SwitchCase{AdapterKind::Vga, 0, true, 0x12, 25, 8},    // 200 lines
                      SwitchCase{AdapterKind::Ega, 2, true, 2, 43, 8},       // no choice of lines on an EGA
                      SwitchCase{AdapterKind::Ega, 0xFF, false, 0, 25, 14},  // and no 8x16 font
                      SwitchCase{AdapterKind::Mcga, 2, true, 2, 25, 16},     // the MCGA keeps its 8x16 at 25
                      SwitchCase{AdapterKind::Cga, 0xFF, true, 0, 25, 0}));  // no character generator

TEST(VideoMode, SettingTheModeClearsTheScreenAndResetsRowsAndCursor) {
    // Starting with 50 rows, and then changing the text, cursor position and shape, makes each
    // reset visible.
    VideoFixture video({AdapterKind::Vga, 50});
    uint8_t* text = pc::TextVideoMemory(pc::kColourTextSegment);
    text[0] = 'X';
    text[1] = 0x1F;
    pc::VideoSetCursorPosition(0, 10, 20);
    pc::VideoSetCursorType(0x2000);
    pc::VideoSetMode(pc::kVideoModeColourText);
    EXPECT_EQ(text[0], ' ');
    EXPECT_EQ(text[1], 0x07);
    // This is the last cell of video memory, far beyond the visible rows, so the clearing must
    // cover all of it.
    EXPECT_EQ(text[pc::kTextVideoBytes - 2], ' ');
    EXPECT_EQ(video.Shown().rows, 25);
    const pc::CursorState cursor = pc::VideoGetCursor(0);
    EXPECT_EQ(cursor.row, 0);
    EXPECT_EQ(cursor.column, 0);
    EXPECT_EQ(cursor.shape, 0x0607);
    // Bit 7 of the mode keeps video memory on the EGA and later.
    text[0] = 'Y';
    // 80h | 3 = 83h, and the BIOS reports the mode with that bit still set.
    pc::VideoSetMode(0x80 | pc::kVideoModeColourText);
    EXPECT_EQ(text[0], 'Y');
    EXPECT_EQ(pc::VideoGetMode().mode, 0x83);
}

TEST(VideoMode, TheMonochromeAdapterSetsModeSevenWhateverIsAsked) {
    VideoFixture video({AdapterKind::Monochrome, 25});
    pc::VideoSetMode(pc::kVideoModeColourText);
    EXPECT_EQ(pc::VideoGetMode().mode, 7);
    EXPECT_EQ(pc::VideoGetCursor(0).shape, 0x0B0C);
    EXPECT_TRUE(video.Shown().monochrome);
}

// Cursor types through the BIOS: the CRT controller's registers, and what
// the host is shown.
struct CursorCase {
    Screen screen;
    uint16_t shape;
    // Start and end are the values expected in the controller's registers, which can differ from
    // the shape asked for.
    uint8_t start;
    uint8_t end;
    bool visible;
    // Compared only when the cursor is visible.
    bool underline;
};

class CursorType : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorType, ProgramsTheCrtControllerAsTheAdaptersBiosDoes) {
    const CursorCase& c = GetParam();
    VideoFixture video(c.screen);
    pc::VideoSetCursorType(c.shape);
    const std::string what = std::string(Name(c.screen.adapter)) + " " + std::to_string(c.screen.rows);
    EXPECT_EQ(video.machine->Video().Crtc().Register(pc::kCrtcCursorStartRegister), c.start) << what;
    EXPECT_EQ(video.machine->Video().Crtc().Register(pc::kCrtcCursorEndRegister), c.end) << what;
    // The BIOS remembers the shape before any scaling: on a VGA with 25 rows 0607h is read back
    // while the registers hold 0Eh and 0Fh.
    EXPECT_EQ(pc::VideoGetCursor(0).shape, c.shape) << what;  // read back as asked
    const host::Frame frame = video.Shown();
    EXPECT_EQ(frame.cursorVisible, c.visible) << what;
    if (c.visible) {
        EXPECT_EQ(frame.cursorUnderline, c.underline) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, CursorType,
    ::testing::Values(
        CursorCase{{AdapterKind::Vga, 25}, 0x0607, 0x0E, 0x0F, true, true},  // scaled to 16 lines
        CursorCase{{AdapterKind::Vga, 25}, 0x0407, 0x09, 0x0F, true, false},
        CursorCase{{AdapterKind::Vga, 25}, 0x0007, 0x01, 0x0F, true, false},
        CursorCase{{AdapterKind::Vga, 25}, 0x2000, 0x20, 0x00, false, false},
        CursorCase{{AdapterKind::Vga, 25}, 0x0706, 0x0F, 0x0D, false, false},  // start below end: none
        CursorCase{{AdapterKind::Vga, 50}, 0x0607, 0x06, 0x07, true, true},    // 8 lines: as asked
        CursorCase{{AdapterKind::Vga, 25, 14}, 0x0607, 0x0C, 0x0D, true, true},
        CursorCase{{AdapterKind::Mcga, 25}, 0x0607, 0x0E, 0x0F, true, true},
        CursorCase{{AdapterKind::Ega, 25}, 0x0607, 0x0B, 0x0C, true, true},  // lines above 4 move by 5
        CursorCase{{AdapterKind::Ega, 25}, 0x0007, 0x00, 0x0C, true, false},
        CursorCase{{AdapterKind::Ega, 43}, 0x0607, 0x0B, 0x0C, false, false},   // the EGA's 43-row cursor bug
        CursorCase{{AdapterKind::Ega, 25, 8}, 0x0607, 0x06, 0x07, true, true},  // 200-line display: as asked
        CursorCase{{AdapterKind::Cga, 25}, 0x0607, 0x06, 0x07, true, true},
        CursorCase{{AdapterKind::Cga, 25}, 0x0007, 0x00, 0x07, true, false},
        CursorCase{{AdapterKind::Cga, 25}, 0x2000, 0x20, 0x00, false, false},
        CursorCase{{AdapterKind::Monochrome, 25}, 0x0B0C, 0x0B, 0x0C, true, true},
        CursorCase{{AdapterKind::Monochrome, 25}, 0x080D, 0x08, 0x0D, true, false}));

TEST(CursorType, TheVgaScalesNothingWithCursorEmulationOff) {
    VideoFixture video({AdapterKind::Vga, 25});
    // Bit 0 of this byte turns the scaling off; the other bits are read first and written back as
    // they were.
    pc::PokeByte({pc::kBiosDataSegment, pc::kBdaEgaInformation},
                 pc::PeekByte({pc::kBiosDataSegment, pc::kBdaEgaInformation}) | 0x01);
    pc::VideoSetCursorType(0x0607);
    EXPECT_EQ(video.machine->Video().Crtc().Register(pc::kCrtcCursorStartRegister), 0x06);
    EXPECT_FALSE(video.Shown().cursorUnderline);  // lines 6-7 of 16 are the middle of the cell
}

// The program's own cursor on an EGA in 43-row mode: 16-bit OUTs of index
// and value to the controller the BIOS data area names.
TEST(CrtController, SixteenBitOutsReachTheCursorRegisters) {
    VideoFixture video({AdapterKind::Ega, 43});
    const uint16_t port = pc::PeekWord({pc::kBiosDataSegment, pc::kBdaCrtcPort});
    struct Shape {
        uint8_t start, end;
        bool visible, underline;
    };
    // The cells are 8 lines high here. An end of 0 lies above the start, yet the EGA still shows
    // the cursor, unlike the VGA, where such a shape shows none.
    for (const Shape shape :
         {Shape{4, 8, true, false}, Shape{4, 0, true, false}, Shape{6, 0, true, true}, Shape{0x20, 0, false, false}}) {
        // A 16-bit OUT sends its low byte to the index port and its high byte to the data port
        // after it, so the register number goes low and the value high: start 4 for register 0Ah
        // is 040Ah.
        pc::OutPortWord(port, static_cast<uint16_t>(shape.start << 8 | pc::kCrtcCursorStartRegister));
        pc::OutPortWord(port, static_cast<uint16_t>(shape.end << 8 | pc::kCrtcCursorEndRegister));
        const host::Frame frame = video.Shown();
        EXPECT_EQ(frame.cursorVisible, shape.visible) << int(shape.start) << "/" << int(shape.end);
        if (shape.visible) {
            EXPECT_EQ(frame.cursorUnderline, shape.underline) << int(shape.start);
        }
    }
}

TEST(CrtController, IndexAndDataPortsOfTheAdapterOnly) {
    VideoFixture vga({AdapterKind::Vga, 25});
    pc::OutPort(0x3D4, pc::kCrtcCursorStartRegister);
    pc::OutPort(0x3D5, 0x05);
    EXPECT_EQ(pc::InPort(0x3D5), 0x05);                // the VGA reads its registers back
    pc::OutPort(0x3B4, pc::kCrtcCursorStartRegister);  // no monochrome controller here
    pc::OutPort(0x3B5, 0x09);
    EXPECT_EQ(pc::InPort(0x3B5), 0xFF);
    // The index is selected again to show that the 09h written to the monochrome ports did not
    // reach this register.
    pc::OutPort(0x3D4, pc::kCrtcCursorStartRegister);
    EXPECT_EQ(pc::InPort(0x3D5), 0x05);

    // Both machines are alive from here on, and the ports answer for this newer one.
    VideoFixture ega({AdapterKind::Ega, 25});
    pc::OutPort(0x3D4, pc::kCrtcCursorStartRegister);
    EXPECT_EQ(pc::InPort(0x3D5), 0xFF);  // write-only on the EGA
    // Register 0Fh is the low byte of the cursor location.
    pc::OutPort(0x3D4, 0x0F);
    pc::OutPort(0x3D5, 0x22);
    EXPECT_EQ(pc::InPort(0x3D5), 0x22);  // but the cursor location reads back
}

TEST(StatusRegister, RetracesComeAndGoAlwaysTheSame) {
    std::vector<uint8_t> first;
    // Each run starts a fresh machine and must read the same sequence, so the status may not
    // depend on real time.
    for (int run = 0; run < 2; ++run) {
        VideoFixture video({AdapterKind::Cga, 25});
        std::vector<uint8_t> reads;
        for (int i = 0; i < 256; ++i) reads.push_back(pc::InPort(pc::kColourStatusPort));
        if (run == 0) {
            first = reads;
        } else {
            EXPECT_EQ(reads, first);
        }
    }
    int retrace = 0, vertical = 0, changes = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        // The retrace bit is bit 0, so the masked value can be added as it is; the vertical bit is
        // a higher one and has to be turned into 0 or 1 first.
        retrace += first[i] & pc::kStatusRetraceBit;
        vertical += (first[i] & pc::kStatusVerticalRetraceBit) != 0;
        // The exclusive or leaves the bit set only where two neighbouring reads differ, so both
        // the start and the end of a retrace count.
        if (i > 0 && ((first[i] ^ first[i - 1]) & pc::kStatusRetraceBit)) ++changes;
        if (first[i] & pc::kStatusVerticalRetraceBit) {
            // A vertical retrace must also show as a retrace, or a program that waits on the first
            // bit alone would miss it.
            EXPECT_TRUE(first[i] & pc::kStatusRetraceBit);
        }
    }
    EXPECT_GT(changes, 50);   // a horizontal retrace on every line
    EXPECT_GT(vertical, 0);   // and a vertical one each frame
    EXPECT_LT(retrace, 128);  // mostly display
}

TEST(StatusRegister, AWaitForTheStartOfARetraceEnds) {
    VideoFixture video({AdapterKind::Vga, 25});
    // This is the wait a program makes before each byte it writes, to avoid snow: first out of any
    // running retrace, then for the next one to start.
    for (int byte = 0; byte < 100; ++byte) {
        // One limit covers both loops, so a status that never changes fails the test instead of
        // hanging it.
        int reads = 0;
        while (pc::InPort(pc::kColourStatusPort) & pc::kStatusRetraceBit) ASSERT_LT(++reads, 100);
        while (!(pc::InPort(pc::kColourStatusPort) & pc::kStatusRetraceBit)) ASSERT_LT(++reads, 100);
    }
    VideoFixture mono({AdapterKind::Monochrome, 25});
    EXPECT_EQ(pc::InPort(pc::kColourStatusPort), 0xFF);  // no such port on the monochrome adapter
}

TEST(Frame, ShowsTheDisplayedCellsAndTheCursorWhereTheBiosPutIt) {
    VideoFixture video({AdapterKind::Vga, 50});
    uint8_t* text = pc::TextVideoMemory(pc::kColourTextSegment);
    // Row 49, column 79 is the last cell of a screen with 50 rows: 49 * 160 + 158 = 7998, in rows
    // of 80 cells of two bytes.
    text[49 * 160 + 79 * 2] = 'Z';
    text[49 * 160 + 79 * 2 + 1] = 0x4E;
    pc::VideoSetCursorPosition(0, 49, 79);
    pc::VideoSetCursorType(0x0607);
    host::Frame frame = video.Shown();
    EXPECT_EQ(frame.rows, 50);
    EXPECT_FALSE(frame.monochrome);
    // This refers into the host's list of frames, which later presents add to, so it is read
    // before the next call of Shown.
    const std::vector<uint8_t>& cells = video.host.frames.back().cells;
    ASSERT_EQ(cells.size(), 50u * 160);
    EXPECT_EQ(cells[49 * 160 + 158], 'Z');
    EXPECT_EQ(cells[49 * 160 + 159], 0x4E);
    EXPECT_TRUE(frame.cursorVisible);
    EXPECT_EQ(frame.cursorRow, 49);
    EXPECT_EQ(frame.cursorColumn, 79);
    // A cursor placed beyond the screen is not shown.
    pc::VideoSetCursorPosition(0, 60, 0);
    EXPECT_FALSE(video.Shown().cursorVisible);
    // A display start moved by the program shows later cells, wrapping at the end of video memory.
    text[0] = 'A';
    // Registers 0Ch and 0Dh hold the high and low byte of the display start, counted in cells and
    // not bytes.
    pc::OutPortWord(0x3D4, static_cast<uint16_t>(0x3F << 8 | 0x0C));
    pc::OutPortWord(0x3D4, static_cast<uint16_t>(0xC0 << 8 | 0x0D));  // cell 3FC0h: the last 64 cells
    video.Shown();
    // 3FC0h is 16320 and the memory holds 16384 cells, so 64 cells come before the wrap and cell 0
    // appears at byte 128.
    EXPECT_EQ(video.host.frames.back().cells[64 * 2], 'A');
}

TEST(Frame, RowsFromTheBiosDataAreaAreBounded) {
    VideoFixture video({AdapterKind::Vga, 25});
    // 200 would mean 201 rows, more than the screen can have, so the frame is held to 50.
    pc::PokeByte({pc::kBiosDataSegment, pc::kBdaScreenRowsLessOne}, 200);
    EXPECT_EQ(video.Shown().rows, 50);
    VideoFixture cga({AdapterKind::Cga, 25});
    pc::PokeByte({pc::kBiosDataSegment, pc::kBdaScreenRowsLessOne}, 42);
    EXPECT_EQ(cga.Shown().rows, 25);  // the CGA BIOS keeps no rows there
}

}  // namespace
