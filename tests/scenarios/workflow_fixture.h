// What the scenarios of the save dialog, the list of printers, the entry
// mode and the message box share: a drive in a temporary directory as the
// product's home, the way to the editor and out again, the record images.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scenario.h"
#include "tests/support/screen_facts.h"

namespace workflow {

using facts::Blink;
using facts::InputField;
using facts::MessageFrame;
using facts::MessagePrompt;
using facts::MessageText;
using facts::MessageTitle;
using facts::WindowEmphasis;
using facts::WindowFrame;
using facts::WindowText;
using facts::WindowTitle;

// Drive D: is `home`, which is also the product's home (MV=D:\), so the
// first directory offered is "D:\". Started on its own.
inline mvtest::Scenario OnDriveD(const mvtest::TempDirectory& home) {
    mvtest::Scenario scenario;
    scenario.Drive('D', home.Path()).CurrentDirectory('D', "\\").Environment("MV=D:\\");
    return scenario;
}

// Started by the word processor (MVPRINT set), home on drive D:.
inline mvtest::Scenario StartedByWordProcessor(const mvtest::TempDirectory& home) {
    mvtest::Scenario scenario = OnDriveD(home);
    scenario.Environment("MVPRINT=1").Arguments({"D:\\MV.EXE", ""});
    return scenario;
}

// Answers the opening question and chooses Create; the editor shows page 1
// with the Name highlighted.
inline void CreateFromMenu(mvtest::Scenario& scenario) { scenario.Keys("y1"); }

// In the editor: Enter on the Name, `name` typed (maybe nothing), Enter;
// the description now counts as changed. Then Esc leaves the editor.
inline void NameAndLeave(mvtest::Scenario& scenario, const std::string& name) { scenario.Keys("\r" + name + "\r\x1b"); }

// The main menu is on the screen.
inline bool ShowsMenu(const mvtest::Screen& screen) { return screen.Text(22, 37, 8) == " Choose "; }
// The editor is on the screen.
inline bool ShowsEditor(const mvtest::Screen& screen) { return screen.Text(3, 32, 17) == "Page 1 of 5 pages"; }
// The message box shows `text`, centred in 60 columns from column 11.
inline bool ShowsMessage(const mvtest::Screen& screen, const std::string& text) {
    if (screen.Text(10, 33, 16) != " Message To You ") return false;
    const std::size_t left = (60 - text.size()) / 2;
    return screen.Text(12, 11, 60) == std::string(left, ' ') + text + std::string(60 - left - text.size(), ' ');
}
// The DOS Critical Error window for `device` ("DOS Reports A Disk Error On
// Drive D:") and `error` ("Disk is write protected"), each centred in 60
// columns from column 11.
inline bool ShowsCriticalError(const mvtest::Screen& screen, const std::string& device, const std::string& error) {
    const auto centred = [](const std::string& text) {
        const std::size_t left = (60 - text.size()) / 2;
        return std::string(left, ' ') + text + std::string(60 - left - text.size(), ' ');
    };
    return screen.Text(10, 30, 20) == " DOS Critical Error " && screen.Text(11, 11, 60) == centred(device) &&
           screen.Text(13, 11, 60) == centred(error) && screen.Text(14, 24, 33) == " Press Esc to cancel, R to retry ";
}
// The save's directory prompt is on the screen.
inline bool ShowsDirectoryPrompt(const mvtest::Screen& screen) {
    return screen.Text(12, 15, 51) == facts::SaveDirectoryQuestion;
}
// The text of the line editor's field at (row, column), trailing blanks dropped.
inline std::string FieldText(const mvtest::Screen& screen, int row, int column, int length) {
    std::string text = screen.Text(row, column, length);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The record after a reset, byte for byte: seven "undefined" labels (the
// bytes after each NUL FFh), every code string and the reserved bytes FFh,
// the identity map of characters 128 to 255, an empty label.
inline std::vector<uint8_t> ResetImage() {
    std::vector<uint8_t> image(facts::DescriptionFileBytes, 0xFF);
    for (int label = 0; label < 7; ++label) {
        const std::string undefined = "undefined";
        std::copy(undefined.begin(), undefined.end(), image.begin() + label * 16);
        image[label * 16 + 9] = 0;
    }
    for (int i = 0; i < 128; ++i) image[832 + i] = static_cast<uint8_t>(0x80 + i);
    std::fill(image.begin() + 960, image.end(), 0);
    return image;
}

// A description as a file might hold it: the reset image with `label`,
// Initialize 1B 40 and reserved bytes that no reset would give.
inline std::vector<uint8_t> DescriptionImage(const std::string& label) {
    std::vector<uint8_t> image = ResetImage();
    std::copy(label.begin(), label.end(), image.begin() + 960);
    image[592] = 0x1B;
    image[593] = 0x40;
    for (int i = 0; i < 176; ++i) image[656 + i] = static_cast<uint8_t>(i * 7 + 3);
    return image;
}

// `image` with the "No" filling of the map of characters 128 to 255, as the
// IBM-graphics answer turned to No leaves it: blanks, "+" for the box
// characters B3h-DAh, "|" for B3h and BAh, "-" for C4h and CDh.
inline std::vector<uint8_t> WithoutGraphics(std::vector<uint8_t> image) {
    for (int i = 0; i < 128; ++i) image[832 + i] = 0x20;
    for (int i = 51; i <= 90; ++i) image[832 + i] = '+';
    image[832 + 51] = image[832 + 58] = '|';
    image[832 + 68] = image[832 + 77] = '-';
    return image;
}

inline void MakeDirectory(const mvtest::TempDirectory& home, const std::string& name) {
    std::filesystem::create_directories(std::filesystem::path(home.Path()) / name);
}

}  // namespace workflow
