// What the editor's scenarios share: a home drive, the way into the
// editor, the keys that move about in it, and readers of its page.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/scenario.h"
#include "tests/support/screen_facts.h"

namespace editor {

using facts::GreyOnBlack;
using facts::InputField;
using facts::WindowFrame;
using facts::WindowText;
using facts::WindowTitle;

inline constexpr int ValueColumn = 23;
inline constexpr int CaptionColumn = 5;

// Started on its own with D: (a temporary directory) as the product's
// home and the current directory, so "D:\" is the directory offered for saving.
inline mvtest::Scenario AtHome(const mvtest::TempDirectory& home) {
    mvtest::Scenario scenario;
    scenario.Drive('D', home.Path()).CurrentDirectory('D', "\\").Environment("MV=D:\\");
    return scenario;
}

enum class Mode : char { Hexadecimal = '1', Decimal = '2', Ascii = '3' };

// From the menu: the entry mode chosen in its window (the first digit
// typed replaces the one shown).
inline void ChooseMode(mvtest::Scenario& scenario, Mode mode) {
    scenario.Keys(std::string("3") + static_cast<char>(mode) + "\r");
}

// The opening question answered, the mode chosen, Create: the editor on page 1.
inline void OpenEditor(mvtest::Scenario& scenario, Mode mode = Mode::Hexadecimal) {
    scenario.Keys("y");
    if (mode != Mode::Hexadecimal) ChooseMode(scenario, mode);
    scenario.Keys("1");
}

inline void Press(mvtest::Scenario& scenario, host::PcKey key, int times = 1, uint8_t modifiers = 0) {
    for (int i = 0; i < times; ++i) scenario.Key(key, modifiers);
}

// Leaves the editor with a change: the save question, answered with Y; the
// home directory offered is accepted and `name` typed when the
// description has none. Back at the menu.
inline void SaveAs(mvtest::Scenario& scenario, const std::string& name) {
    scenario.Keys("\x1by\r" + name + (name.empty() ? "" : "\r"));
}

inline bool ShowsMenu(const mvtest::Screen& screen) { return screen.Text(22, 37, 8) == " Choose "; }
inline bool ShowsSaveQuestion(const mvtest::Screen& screen) {
    return screen.Text(10, 29, 24) == " Save This Description? ";
}
inline std::string PageLine(const mvtest::Screen& screen) { return screen.Text(3, 32, 17); }

// The text from `column` of `row` up to the row's end, trailing blanks dropped.
inline std::string Trimmed(const mvtest::Screen& screen, int row, int column) {
    std::string text = screen.Text(row, column, 81 - column);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The rows of the captions highlighted (in windowTitle) on the page shown.
inline std::vector<int> HighlightedRows(const mvtest::Screen& screen) {
    std::vector<int> rows;
    for (int row = 5; row <= 21; ++row) {
        if (screen.Character(row, CaptionColumn) != ' ' && screen.Attribute(row, CaptionColumn) == WindowTitle) {
            rows.push_back(row);
        }
    }
    return rows;
}

}  // namespace editor
