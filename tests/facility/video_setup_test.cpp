// The video set-up over the machine's adapter kinds: which adapter it finds,
// how many rows it drives, where video memory is, the copy form, the
// attribute set and the cursor shapes. One table; each case on a machine of
// its own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pc/bios/video_services.h"
#include "pc/cpu/memory_services.h"
#include "pc/devices/video_adapter.h"
#include "pc/machine.h"
#include "screen/color_set.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"
#include "screen/video_setup.h"
#include "tests/support/scenario.h"
#include "tests/support/screen_facts.h"

namespace {

// Cursor shapes in the BIOS form: the first scan line in the high byte and the last in the low
// byte.
struct Shapes {
    uint16_t block;
    uint16_t half;
    uint16_t underline;
};
constexpr Shapes ColourShapes{0x0007, 0x0407, 0x0607};
// The same three forms in a taller character cell, whose last line is 13 (0x0D).
constexpr Shapes MonoShapes{0x000D, 0x080D, 0x0C0D};

// The table fills this by position, so a new field needs a column at the same place in every row.
// The fields down to snowControl are put in before the set-up, and the rest is compared after it.
struct AdapterCase {
    const char* name;
    pc::AdapterKind adapter;
    uint16_t startRows;
    uint8_t characterHeight;
    bool blackAndWhite;
    uint16_t snowControl;
    // Expected.
    uint16_t adapterFlags;
    // May differ from the adapter that is fitted: a VGA at 43 rows is driven as an EGA, and a VGA
    // or EGA at 25 rows with the 8-line font as a CGA.
    pc::AdapterKind drivenAs;  // which of the five the set-up takes it for
    // 1 only in the cases where more than 25 rows are driven, the VGA at 50 and the EGA at 43.
    uint16_t highResolution;
    uint16_t screenRows;
    // Also decides what is expected of ColourAdapter, which must be set for each adapter with its
    // text at the colour segment, whatever it is driven as.
    uint16_t segment;
    bool modeSetUpAgain;  // the screen was cleared by a mode switch
    // Not always equal to screenRows: the VGA found at 43 rows goes on showing 43 while the
    // program uses 25.
    uint16_t biosRows;    // rows the adapter shows afterwards
    // True with /BW as well as on the monochrome adapter, so it says nothing about the segment or
    // the cursor shapes: /BW on a VGA keeps the colour ones.
    bool monochromeSet;
    Shapes shapes;
    bool synchronisedCopy;
};

using enum pc::AdapterKind;
// Each case is its name and one row of columns, kept as written:
// adapter, rows, font height, /BW, snow control | adapter flags, driven as, HR, screen rows, segment,
// mode set up again, BIOS rows, monochrome set, cursor shapes, synchronised copy
// clang-format off
const AdapterCase Cases[] = {
    {"VGA at 50 rows",
        Vga,        50, 0, false, 0, 0x90, Vga,        1, 50, 0xB800, true,  50, false, ColourShapes, false},
    {"VGA at 43 rows is driven as an EGA in 25",
        Vga,        43, 0, false, 0, 0x90, Ega,        0, 25, 0xB800, false, 43, false, ColourShapes, false},
    {"VGA at 25 rows",
        Vga,        25, 0, false, 0, 0x90, Vga,        0, 25, 0xB800, false, 25, false, ColourShapes, false},
    {"VGA at 25 rows with the 8-line font is driven as a CGA",
        Vga,        25, 8, false, 0, 0x90, Cga,        0, 25, 0xB800, false, 25, false, ColourShapes, false},
    {"EGA at 43 rows",
        Ega,        43, 0, false, 0, 0x88, Ega,        1, 43, 0xB800, true,  43, false, ColourShapes, false},
    {"EGA at 25 rows with the 8-line font is driven as a CGA",
        Ega,        25, 8, false, 0, 0x88, Cga,        0, 25, 0xB800, false, 25, false, ColourShapes, false},
    {"EGA at 25 rows",
        Ega,        25, 0, false, 0, 0x88, Ega,        0, 25, 0xB800, false, 25, false, ColourShapes, false},
    {"CGA",
        Cga,        25, 0, false, 0, 0x84, Cga,        0, 25, 0xB800, false, 25, false, ColourShapes, false},
    {"MCGA",
        Mcga,       25, 0, false, 0, 0xA0, Mcga,       0, 25, 0xB800, false, 25, false, ColourShapes, false},
    {"/BW on a VGA: colour memory, monochrome set",
        Vga,        25, 0, true,  0, 0x90, Vga,        0, 25, 0xB800, false, 25, true,  ColourShapes, false},
    {"monochrome adapter",
        Monochrome, 25, 0, false, 0, 0x02, Monochrome, 0, 25, 0xB000, false, 25, true,  MonoShapes,   false},
    {"snow control on a CGA waits for the retrace",
        Cga,        25, 0, false, 1, 0x84, Cga,        0, 25, 0xB800, false, 25, false, ColourShapes, true},
    {"snow control on the monochrome adapter copies plainly",
        Monochrome, 25, 0, false, 1, 0x02, Monochrome, 0, 25, 0xB000, false, 25, true,  MonoShapes,   false},
};
// clang-format on

constexpr uint8_t Marker = 0xEA;

TEST(VideoSetup, AdapterCases) {
    for (const AdapterCase& c : Cases) {
        SCOPED_TRACE(c.name);
        pc::MachineSettings settings;
        settings.adapter = c.adapter;
        settings.startRows = c.startRows;
        settings.startCharacterHeight = c.characterHeight;
        mvtest::InFreshProcess(settings, [&c] {
            // This and the two choices after it are inputs of the set-up and must be stored before
            // SetUpScreen runs.
            mv::BlackAndWhite = c.blackAndWhite ? 1 : 0;
            mv::PermanentChoices.SnowControl = c.snowControl;
            mv::PermanentChoices.HighResolution = 0;  // as the start-up leaves it
            // Found from the expected segment and not from VideoMemory, so that the comparison of
            // the two further down is a real check.
            uint8_t* memory = pc::TextVideoMemory(c.segment);
            ASSERT_NE(memory, nullptr);
            memory[0] = Marker;  // a mode switch clears it
            // Must be read before the set-up, which hides the cursor and so replaces the shape.
            const uint16_t shapeFound = pc::VideoGetCursor(0).shape;

            mv::SetUpScreen();

            EXPECT_EQ(mv::AdapterFlags, c.adapterFlags);
            EXPECT_EQ(mv::ColourAdapter != 0, c.segment == pc::kColourTextSegment) << "ColourAdapter";
            // Just one of the next five flags may be set, because drivenAs names a single kind.
            // Comparing each of them also catches a flag left on beside the right one.
            EXPECT_EQ(mv::VgaAdapter != 0, c.drivenAs == Vga) << "VgaAdapter";
            EXPECT_EQ(mv::EgaAdapter != 0, c.drivenAs == Ega) << "EgaAdapter";
            EXPECT_EQ(mv::CgaAdapter != 0, c.drivenAs == Cga) << "CgaAdapter";
            EXPECT_EQ(mv::McgaAdapter != 0, c.drivenAs == Mcga) << "McgaAdapter";
            EXPECT_EQ(mv::MonoAdapter != 0, c.drivenAs == Monochrome) << "MonoAdapter";
            EXPECT_EQ(mv::PermanentChoices.HighResolution, c.highResolution);
            EXPECT_EQ(mv::ScreenRows, c.screenRows);
            EXPECT_EQ(mv::VideoMemory, memory);
            // The marker survives unless the mode was set up again, which the table expects only
            // where more than 25 rows are driven.
            EXPECT_EQ(memory[0] != Marker, c.modeSetUpAgain) << "mode switch";
            EXPECT_EQ(pc::Machine::Current().Video().Rows(), c.biosRows);
            EXPECT_EQ(mv::UseMonochromeSet != 0, c.monochromeSet);
            EXPECT_EQ(mv::StartCursorShape, shapeFound);
            EXPECT_EQ(mv::BlockCursor, c.shapes.block);
            EXPECT_EQ(mv::HalfCursor, c.shapes.half);
            EXPECT_EQ(mv::UnderlineCursor, c.shapes.underline);
            EXPECT_EQ(mv::CopyCells == mv::CopyCellsSynchronised, c.synchronisedCopy);

            // With the colour set, the choices still hold their defaults here, so the expected
            // bytes are read straight from the default block at the place of its colours.
            const uint8_t* expectedSet =
                c.monochromeSet ? mv::MonochromeColorSet : mv::DefaultPermanentChoices + facts::ColorChoicesOffset;
            // Compares ColorSet as a plain run of bytes, one per slot, so its fields must keep the
            // order of the stored colours.
            EXPECT_EQ(std::memcmp(&mv::ColorSet, expectedSet, mv::ColorSlots), 0);
            // Two fields are checked by name and value as well. The byte comparison would not
            // notice if the fields were declared in the wrong order.
            EXPECT_EQ(mv::ColorSet.windowFrame, c.monochromeSet ? 0x07 : 0x3F);
            EXPECT_EQ(mv::ColorSet.inputField, c.monochromeSet ? 0x70 : 0x71);
        });
    }
}

TEST(VideoSetup, ColourSetIsTakenFromTheStoredChoices) {
    mvtest::InFreshProcess({}, [] {
        for (std::size_t slot = 0; slot < mv::ColorSlots; ++slot) {
            // Each slot gets a value of its own, so two slots exchanged would be noticed, which
            // one common value would hide.
            mv::PermanentChoices.ColorChoices[slot] = static_cast<uint8_t>(0x80 + slot);
        }
        mv::SetUpScreen();
        const uint8_t* set = reinterpret_cast<const uint8_t*>(&mv::ColorSet);
        for (std::size_t slot = 0; slot < mv::ColorSlots; ++slot) EXPECT_EQ(set[slot], 0x80 + slot) << "slot " << slot;
    });
}

TEST(VideoSetup, StoredColoursHaveNoEffectOnTheMonochromeAdapter) {
    pc::MachineSettings settings;
    settings.adapter = pc::AdapterKind::Monochrome;
    mvtest::InFreshProcess(settings, [] {
        // If the stored colours were used, each slot would read 0x1E and the comparison with the
        // monochrome set would fail.
        std::memset(mv::PermanentChoices.ColorChoices, 0x1E, mv::ColorSlots);
        mv::SetUpScreen();
        EXPECT_EQ(std::memcmp(&mv::ColorSet, mv::MonochromeColorSet, mv::ColorSlots), 0);
    });
}

TEST(VideoSetup, HidesTheCursorThroughTheBiosAndRemembersTheShapeFound) {
    mvtest::InFreshProcess({}, [] {
        // A shape that the set-up does not assign itself, so finding it in StartCursorShape proves
        // that it was read from the BIOS before the cursor was hidden.
        pc::VideoSetCursorType(0x0B0C);
        mv::SetUpScreen();
        EXPECT_EQ(mv::StartCursorShape, 0x0B0C);
        // Asks the BIOS and not the program's own variables: the cursor must really be hidden on
        // the machine.
        EXPECT_EQ(pc::VideoGetCursor(0).shape, mv::HiddenCursor);
    });
}

}  // namespace
