// Checks shared by the scenarios of the opening screen, the menu, the
// start-up, the return and the screen saver.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "screen/color_set.h"
#include "screen/permanent_choices_block.h"
#include "tests/support/scenario.h"
#include "tests/support/screen_facts.h"

namespace menucheck {

using facts::Black;
using facts::GreyOnBlack;
using facts::MenuItem1;
using facts::MenuItem2;
using facts::MenuItem3Prefix;
using facts::MenuItem4;
using facts::ProductTitle;
using facts::WindowEmphasis;
using facts::WindowFrame;
using facts::WindowText;
using facts::WindowTitle;

// `text` at (row, column), every cell of it in `attribute`.
inline ::testing::AssertionResult TextAt(const mvtest::Screen& screen, int row, int column, const std::string& text,
                                         uint8_t attribute) {
    // One byte of `text` stands for one cell, so the byte count is also the number of columns read
    // and checked.
    const int length = static_cast<int>(text.size());
    const std::string found = screen.Text(row, column, length);
    // Characters are compared first. Wrong text is reported with a dump of the whole screen, and
    // the colours are looked at only once the text is right.
    if (found != text) {
        return ::testing::AssertionFailure()
               << "row " << row << " column " << column << ": \"" << found << "\" instead of \"" << text << "\"\n"
               << screen.Dump();
    }
    if (!screen.AttributeRun(row, column, length, attribute)) {
        return ::testing::AssertionFailure() << "row " << row << " column " << column << ": \"" << text
                                             << "\" not all in attribute " << std::hex << int{attribute};
    }
    return ::testing::AssertionSuccess();
}

// A double-line frame on the rectangle's border, all in `attribute`.
inline ::testing::AssertionResult FrameAt(const mvtest::Screen& screen, int top, int left, int bottom, int right,
                                          uint8_t attribute) {
    // The run lies strictly between the corners: left 10 and right 71 give 60 characters. `right`
    // must be greater than `left`; equal columns would give -1, which the cast turns into a huge
    // length that std::string refuses by throwing.
    const std::string horizontal(static_cast<std::size_t>(right - left - 1), '\xCD');
    const std::string topEdge = "\xC9" + horizontal + "\xBB";
    const std::string bottomEdge = "\xC8" + horizontal + "\xBC";
    // The first edge that differs ends the check, and its name is appended to TextAt's own
    // message.
    if (auto r = TextAt(screen, top, left, topEdge, attribute); !r) return r << " (top edge)";
    if (auto r = TextAt(screen, bottom, left, bottomEdge, attribute); !r) return r << " (bottom edge)";
    // The corner rows were covered by the two edges, so only the rows between them are read. The
    // inside of the frame is not looked at.
    for (int row = top + 1; row < bottom; ++row) {
        if (auto r = TextAt(screen, row, left, "\xBA", attribute); !r) return r << " (left edge)";
        if (auto r = TextAt(screen, row, right, "\xBA", attribute); !r) return r << " (right edge)";
    }
    return ::testing::AssertionSuccess();
}

// The same frame with a title written over its top edge at `titleColumn`.
inline ::testing::AssertionResult TitledFrameAt(const mvtest::Screen& screen, int top, int left, int bottom, int right,
                                                uint8_t attribute, int titleColumn, const std::string& title,
                                                uint8_t titleAttribute) {
    // The first column after the title: a title of 10 characters at column 30 ends at 39, so this
    // is 40.
    const int titleEnd = titleColumn + static_cast<int>(title.size());
    // With left 10 and the title at 14, the corner is followed by three line characters, in
    // columns 11 to 13. A title at left + 1 leaves the corner alone; one further left would make
    // the length negative.
    if (auto r = TextAt(screen, top, left,
                        "\xC9" + std::string(static_cast<std::size_t>(titleColumn - left - 1), '\xCD'), attribute);
        !r) {
        return r << " (top edge before the title)";
    }
    if (auto r = TextAt(screen, top, titleColumn, title, titleAttribute); !r) return r << " (title)";
    // The line resumes at `titleEnd` and the corner falls on `right`. The title may reach at most
    // column right - 1, where no line character is left.
    if (auto r = TextAt(screen, top, titleEnd, std::string(static_cast<std::size_t>(right - titleEnd), '\xCD') + "\xBB",
                        attribute);
        !r) {
        return r << " (top edge after the title)";
    }
    const std::string bottomEdge = "\xC8" + std::string(static_cast<std::size_t>(right - left - 1), '\xCD') + "\xBC";
    if (auto r = TextAt(screen, bottom, left, bottomEdge, attribute); !r) return r << " (bottom edge)";
    for (int row = top + 1; row < bottom; ++row) {
        if (auto r = TextAt(screen, row, left, "\xBA", attribute); !r) return r << " (left edge)";
        if (auto r = TextAt(screen, row, right, "\xBA", attribute); !r) return r << " (right edge)";
    }
    return ::testing::AssertionSuccess();
}

// Rows `top` to `bottom` are blank in `attribute`.
inline ::testing::AssertionResult BlankRows(const mvtest::Screen& screen, int top, int bottom, uint8_t attribute) {
    // Both ends are included, and each row is read from column 1 to 80. If `top` is greater than
    // `bottom`, nothing is read and the check succeeds.
    for (int row = top; row <= bottom; ++row) {
        if (auto r = TextAt(screen, row, 1, std::string(80, ' '), attribute); !r) return r;
    }
    return ::testing::AssertionSuccess();
}

// The built-in MV.SYS image with one 16-bit word changed.
inline std::vector<uint8_t> ChoicesWithWord(std::size_t offset, uint16_t value) {
    // A copy, so the built-in block stays as it is for other tests.
    std::vector<uint8_t> bytes(mv::DefaultPermanentChoices, mv::DefaultPermanentChoices + mv::PermanentChoicesBytes);
    // Low byte first: 0x1234 is stored as 0x34, then 0x12. Both offset and offset + 1 must lie
    // inside the block, since the index is not checked.
    bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
    return bytes;
}

using facts::CurrentEntryModeOffset;
using facts::SaverDelayOffset;

}  // namespace menucheck
