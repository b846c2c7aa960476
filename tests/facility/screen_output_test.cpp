// The screen library on a machine: texts and cells in video memory (never
// outside it), blank boxes, framed windows, the saved screen and band, the
// synchronised copy and the cursor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pc/bios/video_services.h"
#include "pc/cpu/interrupt_services.h"
#include "pc/cpu/memory_services.h"
#include "pc/devices/video_adapter.h"
#include "pc/machine.h"
#include "screen/color_set.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"
#include "screen/video_setup.h"
#include "tests/support/scenario.h"

namespace {

// Video memory is a run of two-byte cells, the character first and its attribute after it. The
// tests below work out a last cell at row 205, column 64, so the size is 204 * 160 + 64 * 2 =
// 32768 bytes, far more than the 4000 bytes of a 25-row screen.
constexpr std::size_t VideoBytes = pc::kTextVideoBytes;
constexpr uint8_t Fill = 0xB1;  // ▒, the untouched screen
// The fill must differ from what a test writes, in the character and in the attribute, or a stray
// write would go unseen by ExpectOnlyChanged.
constexpr uint8_t FillAttribute = 0x07;

pc::MachineSettings Vga(uint16_t rows = 25) {
    pc::MachineSettings settings;
    settings.adapter = pc::AdapterKind::Vga;
    settings.startRows = rows;
    return settings;
}

// The screen set up, silent, and all of video memory filled with a marker.
void SetUpFilledScreen() {
    mv::PermanentChoices.SoundEffects = 0;
    // This has to come before the fill: it sets the VideoMemory pointer that the loop writes
    // through, and at 50 rows it switches the mode, which clears the screen.
    mv::SetUpScreen();
    // The fill goes on below the last visible row to the end of video memory, so that a write that
    // lands under the screen is found too.
    for (std::size_t i = 0; i < VideoBytes; i += 2) {
        mv::VideoMemory[i] = Fill;
        mv::VideoMemory[i + 1] = FillAttribute;
    }
}

// Returns a copy, so later writes leave it as it was. Take it after the fill and before the call
// under test.
std::vector<uint8_t> VideoImage() { return {mv::VideoMemory, mv::VideoMemory + VideoBytes}; }

// Rows and columns count from 1, and a cell takes two bytes: row 3, column 78 gives (2 * 80 + 77)
// * 2 = 474. There is no range check here, and row 0 would wrap to a huge offset, so CharacterAt
// and AttributeAt must be given cells that lie inside video memory.
std::size_t Offset(int row, int column) { return static_cast<std::size_t>(((row - 1) * 80 + (column - 1)) * 2); }
uint8_t CharacterAt(int row, int column) { return mv::VideoMemory[Offset(row, column)]; }
uint8_t AttributeAt(int row, int column) { return mv::VideoMemory[Offset(row, column) + 1]; }

// Every byte of video memory equals `before` except the cells listed.
void ExpectOnlyChanged(const std::vector<uint8_t>& before, const std::vector<std::size_t>& changedCells) {
    // One flag per cell, so the callers pass cell numbers, which are Offset(...) / 2, and not byte
    // offsets. A cell listed twice does no harm, but the index is not checked against the end.
    std::vector<bool> changed(VideoBytes / 2, false);
    for (std::size_t cell : changedCells) changed[cell] = true;
    for (std::size_t cell = 0; cell < VideoBytes / 2; ++cell) {
        // A listed cell is skipped, not verified: what it should hold is for the caller to check.
        if (changed[cell]) continue;
        // The first difference ends the helper, so a wrong fill gives one message and not
        // thousands. The calling test still goes on after it.
        ASSERT_EQ(mv::VideoMemory[cell * 2], before[cell * 2]) << "cell " << cell;
        ASSERT_EQ(mv::VideoMemory[cell * 2 + 1], before[cell * 2 + 1]) << "cell " << cell;
    }
}

TEST(ScreenOutput, WriteTextPastColumn80GoesOnAtTheNextRow) {
    mvtest::InFreshProcess(Vga(), [] {
        SetUpFilledScreen();
        const auto before = VideoImage();
        // Three characters fit in columns 78 to 80 of row 3; the other two go on at columns 1 and
        // 2 of row 4.
        mv::WriteText("ABCDE", 0x1E, 3, 78);
        const std::pair<int, int> cells[] = {{3, 78}, {3, 79}, {3, 80}, {4, 1}, {4, 2}};
        std::vector<std::size_t> changed;
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(CharacterAt(cells[i].first, cells[i].second), 'A' + i);
            EXPECT_EQ(AttributeAt(cells[i].first, cells[i].second), 0x1E);
            changed.push_back(Offset(cells[i].first, cells[i].second) / 2);
        }
        // The five cells were checked above; this shows that no sixth one was touched.
        ExpectOnlyChanged(before, changed);
        // An empty text writes nothing, not even an attribute, so the same list of changed cells
        // must still hold.
        mv::WriteText("", 0x1E, 1, 1);
        ExpectOnlyChanged(before, changed);
    });
}

TEST(ScreenOutput, CellsBelowTheLastRowLandInVideoMemoryButNeverPastItsEnd) {
    mvtest::InFreshProcess(Vga(), [] {
        SetUpFilledScreen();
        const auto before = VideoImage();
        // Row 30 of a 25-row screen is still video memory.
        mv::PutCell('P', 0x4F, 30, 1);
        // Row 30 begins at byte 29 * 160 = 4640, past the 4000 bytes of the 25 visible rows but
        // well inside video memory.
        EXPECT_EQ(CharacterAt(30, 1), 'P');
        // The last cell of video memory is row 205, column 64; a text from
        // there on writes that one cell and no more.
        const int lastRow = static_cast<int>(VideoBytes / 160) + 1;
        // Ties the column 64 used below to the real size: the cell at that place must end exactly
        // where video memory ends.
        ASSERT_EQ(Offset(lastRow, 64) + 2, VideoBytes);
        mv::WriteText("XYZ", 0x70, static_cast<uint16_t>(lastRow), 64);
        EXPECT_EQ(mv::VideoMemory[VideoBytes - 2], 'X');
        EXPECT_EQ(mv::VideoMemory[VideoBytes - 1], 0x70);
        // Past the end, before the start and far away: nothing at all.
        const std::string longText(300, 'L');
        // Only columns 60 to 64 are left on this row, so five of the 300 characters can land and
        // the rest must be dropped. The box drawn later covers those five cells, which is why they
        // need no entry of their own in the list of changes.
        mv::WriteText(longText.c_str(), 0x70, static_cast<uint16_t>(lastRow), 60);
        // Column 65 of the last row is the first cell past the end, the nearest possible miss.
        mv::PutCell('Q', 0x70, static_cast<uint16_t>(lastRow), 65);
        // Row 0 would lie 80 cells before the start of video memory.
        mv::PutCell('Q', 0x70, 0, 1);
        mv::PutCell('Q', 0x70, 65535, 65535);
        // Row 1000 begins at byte 999 * 160 = 159840. Cut to 16 bits that would be 28768, an
        // offset inside video memory and above the box's rows, so a wrapped offset would show up
        // in the final comparison.
        mv::WriteText("QQ", 0x70, 1000, 1);
        // The bottom row is the largest 16-bit value: the box has to stop at the end of memory,
        // and a row counter of 16 bits must not run round.
        mv::ClearBox(200, 1, 65535, 80, 0x70);
        // The box blanks rows 200 on, up to the end of video memory.
        std::vector<std::size_t> changed = {Offset(30, 1) / 2};
        // Row 200 begins at cell 15920, so the box accounts for the 464 cells from there to cell
        // 16383.
        for (std::size_t cell = Offset(200, 1) / 2; cell < VideoBytes / 2; ++cell) changed.push_back(cell);
        ExpectOnlyChanged(before, changed);
        EXPECT_EQ(CharacterAt(lastRow, 60), ' ');  // the box came last
        EXPECT_EQ(CharacterAt(lastRow, 64), ' ');
    });
}

TEST(ScreenOutput, ClearBoxBlanksExactlyItsRectangle) {
    struct Box {
        uint16_t top, left, bottom, right;
        int cells;  // blanked
    };
    // The edges are inclusive: rows 2 to 4 and columns 3 to 6 make 3 * 4 = 12 cells. A box with
    // its edges the wrong way round blanks nothing.
    const Box boxes[] = {
        {12, 20, 11, 40, 0},   // top below bottom: nothing
        {5, 10, 5, 10, 1},     // one cell
        {2, 3, 4, 6, 12},      // three rows of four
        {1, 1, 25, 80, 2000},  // the whole screen
        {7, 30, 7, 20, 0},     // left beyond right: nothing
    };
    mvtest::InFreshProcess(Vga(), [&boxes] {
        for (const Box& box : boxes) {
            SCOPED_TRACE(std::to_string(box.top) + "," + std::to_string(box.left) + "," + std::to_string(box.bottom) +
                         "," + std::to_string(box.right));
            // Filled anew for each box, or cells blanked by an earlier box would pass for the work
            // of this one.
            SetUpFilledScreen();
            const auto before = VideoImage();
            mv::ClearBox(box.top, box.left, box.bottom, box.right, 0x5A);
            std::vector<std::size_t> changed;
            // For a box with crossed edges these loops do not run, the list stays empty, and
            // ExpectOnlyChanged then demands that nothing at all was written.
            for (int row = box.top; row <= box.bottom; ++row) {
                for (int column = box.left; column <= box.right; ++column) {
                    EXPECT_EQ(CharacterAt(row, column), ' ');
                    EXPECT_EQ(AttributeAt(row, column), 0x5A);
                    changed.push_back(Offset(row, column) / 2);
                }
            }
            // Checks the test's own loops against the count in the table, so that an error in them
            // cannot quietly shrink what is compared.
            EXPECT_EQ(static_cast<int>(changed.size()), box.cells);
            ExpectOnlyChanged(before, changed);
        }
    });
}

TEST(ScreenOutput, ClearBoxWiderThanARowBlanksOneRowOfCells) {
    mvtest::InFreshProcess(Vga(), [] {
        SetUpFilledScreen();
        const auto before = VideoImage();
        // The width is cut to the 80 cells of a row. Taken literally, column 500 would run on from
        // row 3 into row 9.
        mv::ClearBox(3, 1, 3, 500, 0x5A);
        std::vector<std::size_t> changed;
        for (int column = 1; column <= 80; ++column) changed.push_back(Offset(3, column) / 2);
        ExpectOnlyChanged(before, changed);
        EXPECT_EQ(CharacterAt(3, 80), ' ');
    });
}

// What DrawWindow(10, 10, 15, 71) leaves: frame characters exactly on rows
// 10 and 15 and columns 10 and 71, blanks inside, all in one attribute.
void ExpectNoticeWindowCells(const std::vector<uint8_t>& before, uint8_t attribute) {
    std::vector<std::size_t> changed;
    for (int row = 10; row <= 15; ++row) {
        for (int column = 10; column <= 71; ++column) {
            // Blank is expected unless one of the branches below finds the cell on the frame. The
            // window is 6 rows by 62 columns, 372 cells in all.
            uint8_t expected = mv::Blank;
            const bool topOrBottom = row == 10 || row == 15;
            const bool side = column == 10 || column == 71;
            // Corners are tested first because a corner satisfies both conditions and would
            // otherwise be taken for a plain edge.
            if (topOrBottom && side) {
                expected = row == 10 ? (column == 10 ? mv::FrameTopLeft : mv::FrameTopRight)
                                     : (column == 10 ? mv::FrameBottomLeft : mv::FrameBottomRight);
            } else if (topOrBottom) {
                expected = mv::FrameHorizontal;
            } else if (side) {
                expected = mv::FrameVertical;
            }
            EXPECT_EQ(CharacterAt(row, column), expected) << row << "," << column;
            EXPECT_EQ(AttributeAt(row, column), attribute) << row << "," << column;
            changed.push_back(Offset(row, column) / 2);
        }
    }
    ExpectOnlyChanged(before, changed);
}

TEST(ScreenOutput, DrawWindowAndTheNoticeFrameCoverTheSameCells) {
    mvtest::InFreshProcess(Vga(), [] {
        SetUpFilledScreen();
        auto before = VideoImage();
        mv::DrawWindow(10, 10, 15, 71, 0x3F);
        ExpectNoticeWindowCells(before, 0x3F);

        // The fresh fill removes the first window. Without it the notice frame could draw nothing
        // and its characters would still be found.
        SetUpFilledScreen();
        // Set after the screen set-up, which loads ColorSet afresh and would overwrite it. The
        // value differs from the 0x3F used above, so the notice frame is seen to take its
        // attribute from this slot.
        mv::ColorSet.windowFrame = 0x1B;
        before = VideoImage();
        mv::DrawNoticeFrame();
        ExpectNoticeWindowCells(before, 0x1B);
    });
}

TEST(ScreenOutput, SmallestWindowIsAllFrame) {
    mvtest::InFreshProcess(Vga(), [] {
        SetUpFilledScreen();
        const auto before = VideoImage();
        // Two rows by two columns leave no room for an edge or an inside: the four corners are the
        // whole window.
        mv::DrawWindow(2, 2, 3, 3, 0x3F);
        EXPECT_EQ(CharacterAt(2, 2), mv::FrameTopLeft);
        EXPECT_EQ(CharacterAt(2, 3), mv::FrameTopRight);
        EXPECT_EQ(CharacterAt(3, 2), mv::FrameBottomLeft);
        EXPECT_EQ(CharacterAt(3, 3), mv::FrameBottomRight);
        ExpectOnlyChanged(before, {Offset(2, 2) / 2, Offset(2, 3) / 2, Offset(3, 2) / 2, Offset(3, 3) / 2});
    });
}

TEST(ScreenOutput, SavedScreenOfFiftyRowsComesBackWhole) {
    mvtest::InFreshProcess(Vga(50), [] {
        SetUpFilledScreen();
        // The byte counts below rest on this: 50 rows * 160 bytes = 8000.
        ASSERT_EQ(mv::ScreenRows, 50);
        // A pattern in place of the uniform fill, which would look right even if the copy came
        // back shifted. Neighbouring bytes differ, and so do bytes one row apart.
        for (std::size_t i = 0; i < 8000; ++i) mv::VideoMemory[i] = static_cast<uint8_t>(i * 7);
        const auto original = VideoImage();
        mv::SaveScreen();
        // Ten rows deeper than the screen on purpose, so that the rows under it show whether the
        // restore writes too much.
        mv::ClearBox(1, 1, 60, 80, 0x00);
        mv::RestoreScreen();
        EXPECT_EQ(std::memcmp(mv::VideoMemory, original.data(), 8000), 0);
        // Below row 50 the box stays: the saved screen is 50 rows.
        EXPECT_EQ(CharacterAt(51, 1), ' ');
        EXPECT_EQ(AttributeAt(51, 1), 0x00);
    });
}

TEST(ScreenOutput, SavedBandIsRowsTenToFifteen) {
    mvtest::InFreshProcess(Vga(), [] {
        SetUpFilledScreen();
        // Covers the 25 visible rows, 4000 bytes, with values that change from byte to byte, so a
        // band put back in the wrong place does not match.
        for (std::size_t i = 0; i < 4000; ++i) mv::VideoMemory[i] = static_cast<uint8_t>(i * 13);
        const auto original = VideoImage();
        mv::SaveWindowBand();
        mv::ClearBox(1, 1, 25, 80, 0x00);
        mv::RestoreWindowBand();
        for (int row = 1; row <= 25; ++row) {
            const bool inBand = row >= 10 && row <= 15;
            for (int column = 1; column <= 80; ++column) {
                const std::size_t at = Offset(row, column);
                if (inBand) {
                    ASSERT_EQ(mv::VideoMemory[at], original[at]) << row << "," << column;
                    ASSERT_EQ(mv::VideoMemory[at + 1], original[at + 1]) << row << "," << column;
                } else {
                    // Outside the band the blanks of the box must remain: restoring may write rows
                    // 10 to 15 and nothing else.
                    ASSERT_EQ(mv::VideoMemory[at], ' ') << row << "," << column;
                }
            }
        }
    });
}

TEST(ScreenOutput, SynchronisedCopyMovesOverlappingAreasAsThePlainOne) {
    pc::MachineSettings settings;
    settings.adapter = pc::AdapterKind::Cga;
    mvtest::InFreshProcess(settings, [] {
        struct Move {
            std::size_t from, to;
            uint16_t count;
        };
        // Overlap with the target after the source, overlap with the target before it, a copy onto
        // itself, and a count of zero. The first puts bytes 0 to 6 onto 3 to 9, which share 3 to
        // 6. No move reaches index 10, so the closing NUL survives for the string comparison.
        const Move moves[] = {{0, 3, 7}, {3, 0, 7}, {0, 0, 10}, {1, 8, 0}};
        const pc::CrtController& crtc = pc::Machine::Current().Video().Crtc();
        for (const Move& move : moves) {
            char synchronised[11] = "0123456789";
            char plain[11] = "0123456789";
            // The counter runs on over the machine's life, so each move is judged by the
            // difference.
            const uint32_t statusReads = crtc.StatusReads();
            mv::CopyCellsSynchronised(reinterpret_cast<const uint8_t*>(synchronised) + move.from,
                                      reinterpret_cast<uint8_t*>(synchronised) + move.to, move.count);
            // Each byte waited for a retrace on the status port.
            EXPECT_GE(crtc.StatusReads() - statusReads, move.count);
            if (move.count == 0) {
                // With a count of zero the check above holds whatever happens. This one demands
                // that the port is not read at all.
                EXPECT_EQ(crtc.StatusReads(), statusReads);
            }
            mv::CopyCellsPlain(reinterpret_cast<const uint8_t*>(plain) + move.from,
                               reinterpret_cast<uint8_t*>(plain) + move.to, move.count);
            EXPECT_STREQ(synchronised, plain) << move.from << " -> " << move.to;
            // Whatever the copy does to interrupts while it waits, they must be on again when it
            // returns, also after a move of no bytes.
            EXPECT_TRUE(pc::InterruptsEnabled());
        }
        // And onto the screen, cell by cell.
        mv::PermanentChoices.SnowControl = 1;
        mv::PermanentChoices.SoundEffects = 0;
        // The copy form is chosen in here from the snow-control choice, so the choice has to be
        // stored before the call.
        mv::SetUpScreen();
        ASSERT_EQ(mv::CopyCells, mv::CopyCellsSynchronised);
        mv::WriteText("snow", 0x1F, 1, 1);
        EXPECT_EQ(CharacterAt(1, 4), 'w');
        EXPECT_EQ(AttributeAt(1, 4), 0x1F);
    });
}

TEST(ScreenOutput, CursorPositionIsOneBasedOnPageZero) {
    mvtest::InFreshProcess(Vga(), [] {
        SetUpFilledScreen();
        mv::SetCursorPosition(23, 56);
        EXPECT_EQ(mv::GetCursorRow(), 23);
        EXPECT_EQ(mv::GetCursorColumn(), 56);
        const pc::CursorState bios = pc::VideoGetCursor(0);
        // The screen library counts from 1 and the BIOS from 0, so row 23, column 56 is kept there
        // as 22 and 55.
        EXPECT_EQ(bios.row, 22);
        EXPECT_EQ(bios.column, 55);
    });
}

TEST(ScreenOutput, CursorShapeGoesThroughTheBiosOutsideAnEgaIn43Rows) {
    struct Case {
        pc::AdapterKind adapter;
        uint16_t rows;
    };
    // A VGA in 43 rows is driven as an EGA, but not in its 43 rows.
    const Case cases[] = {{pc::AdapterKind::Vga, 50},
                          {pc::AdapterKind::Vga, 43},
                          {pc::AdapterKind::Ega, 25},
                          {pc::AdapterKind::Cga, 25},
                          {pc::AdapterKind::Monochrome, 25}};
    for (const Case& c : cases) {
        pc::MachineSettings settings;
        settings.adapter = c.adapter;
        settings.startRows = c.rows;
        mvtest::InFreshProcess(settings, [] {
            SetUpFilledScreen();
            // Built after the screen set-up because the block, half and underline shapes are set
            // there to suit the adapter. The last value is none of the named shapes and must come
            // back unchanged as well.
            const uint16_t shapes[] = {mv::HiddenCursor, mv::HalfCursor, mv::BlockCursor, mv::UnderlineCursor, 0x0102};
            for (uint16_t shape : shapes) {
                mv::SetCursorShape(shape);
                EXPECT_EQ(mv::GetCursorShape(), shape);
            }
        });
    }
}

TEST(ScreenOutput, CursorShapeOnAnEgaIn43RowsGoesToTheCrtController) {
    pc::MachineSettings settings;
    settings.adapter = pc::AdapterKind::Ega;
    settings.startRows = 43;
    mvtest::InFreshProcess(settings, [] {
        SetUpFilledScreen();
        // Both conditions are needed for the direct route to the controller. Without these two
        // checks a set-up that came out differently would fail further down with a less telling
        // message.
        ASSERT_NE(mv::EgaAdapter, 0);
        ASSERT_EQ(mv::PermanentChoices.HighResolution, 1);
        struct Case {
            uint16_t shape;
            uint8_t start, end;
        };
        // A shape without a name of its own, 0x0102, gets the same registers as the hidden cursor.
        // The block shape stands first and last, so that a cursor is also seen to come back after
        // it was hidden.
        const Case cases[] = {
            {mv::BlockCursor, 4, 8},     {mv::HalfCursor, 4, 0}, {mv::UnderlineCursor, 6, 0},
            {mv::HiddenCursor, 0x20, 0}, {0x0102, 0x20, 0},      {mv::BlockCursor, 4, 8},
        };
        const pc::CrtController& crtc = pc::Machine::Current().Video().Crtc();
        for (const Case& c : cases) {
            mv::SetCursorShape(c.shape);
            EXPECT_EQ(crtc.Register(pc::kCrtcCursorStartRegister), c.start) << std::hex << c.shape;
            EXPECT_EQ(crtc.Register(pc::kCrtcCursorEndRegister), c.end) << std::hex << c.shape;
            // The BIOS's record follows, so the shape read back is the one
            // in force and putting it back programs the same registers.
            EXPECT_EQ(mv::GetCursorShape(), c.shape);
            mv::SetCursorShape(mv::GetCursorShape());
            EXPECT_EQ(crtc.Register(pc::kCrtcCursorStartRegister), c.start) << std::hex << c.shape;
        }
    });
}

}  // namespace
