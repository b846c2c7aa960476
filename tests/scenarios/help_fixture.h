// What the help scenarios share: small help files made by the test itself
// (so that the shipped texts can change freely), the way to the help window,
// and readers of its text area.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/scenarios/workflow_fixture.h"
#include "tests/support/help_file_image.h"
#include "tests/support/scenario.h"

namespace helpcheck {

// The numbers the screens these tests open ask help for.
inline constexpr int16_t MenuHelp = 800;
inline constexpr int16_t NameHelp = 809;

struct Text {
    int16_t number = 0;
    std::vector<std::string> lines;
};

// The help file: the index (its length, then number and offset per entry,
// in the order given), then each text's lines with a carriage return after
// each and FFh after the last.
inline std::vector<uint8_t> HelpFile(const std::vector<Text>& texts) {
    std::vector<std::pair<int16_t, std::vector<std::string>>> entries;
    entries.reserve(texts.size());
    for (const Text& text : texts) entries.emplace_back(text.number, text.lines);
    return mvtest::HelpFileImage(entries);
}

// "name 1", "name 2", ... "name count".
inline std::vector<std::string> Lines(const std::string& name, int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back(name + " " + std::to_string(i));
    return lines;
}

// Home on drive D: with `help` as its MV.HLP, started on its own.
inline mvtest::Scenario WithHelpFile(const mvtest::TempDirectory& home, const std::vector<uint8_t>& help) {
    home.Write("MV.HLP", help);
    return workflow::OnDriveD(home);
}

inline void HelpKey(mvtest::Scenario& scenario) { scenario.Key(host::PcKey::H, host::ModCtrl); }

// The help window is open.
inline bool ShowsHelp(const mvtest::Screen& screen) { return screen.Text(7, 34, 13) == " Miravo Help "; }

// The eleven text rows of the window (columns 23 to 61), trailing blanks dropped.
inline std::vector<std::string> TextRows(const mvtest::Screen& screen) {
    std::vector<std::string> rows;
    for (int row = 9; row <= 19; ++row) rows.push_back(workflow::FieldText(screen, row, 23, 39));
    return rows;
}

// What a page of `lines` from line `first` looks like in TextRows.
inline std::vector<std::string> Page(const std::vector<std::string>& lines, int first) {
    std::vector<std::string> rows(11);
    for (int i = 0; i < 11 && first - 1 + i < static_cast<int>(lines.size()); ++i) rows[i] = lines[first - 1 + i];
    return rows;
}

// The page marker on the separator row, between the tee characters.
inline std::string Marker(const mvtest::Screen& screen) { return screen.Text(21, 21, 41); }

inline std::string Separator(const std::string& marker) {
    const std::size_t column = marker == " No More Help " ? 34 : 32;
    std::string line(41, '\xCD');
    line.replace(column - 21, marker.size(), marker);
    return line;
}

inline const std::string NoMore = " No More Help ";
inline const std::string MoreBelow = " \x19\x19 More Help \x19\x19 ";
inline const std::string MoreBoth = " \x18\x18 More Help \x19\x19 ";
inline const std::string MoreAbove = " \x18\x18 More Help \x18\x18 ";

// Two screens are the same cell for cell, cursor included.
inline ::testing::AssertionResult SameScreen(const mvtest::Screen& a, const mvtest::Screen& b) {
    if (a.Cells() != b.Cells()) {
        return ::testing::AssertionFailure() << "the cells differ\nbefore:\n" << a.Dump() << "after:\n" << b.Dump();
    }
    if (a.CursorRow() != b.CursorRow() || a.CursorColumn() != b.CursorColumn() ||
        a.CursorVisible() != b.CursorVisible() || a.CursorUnderline() != b.CursorUnderline()) {
        return ::testing::AssertionFailure()
               << "the cursor differs: " << a.CursorRow() << "," << a.CursorColumn() << " visible " << a.CursorVisible()
               << " underline " << a.CursorUnderline() << " against " << b.CursorRow() << "," << b.CursorColumn()
               << " visible " << b.CursorVisible() << " underline " << b.CursorUnderline();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace helpcheck
