// What the program's screens and its MV.SYS hold, written down once for the
// tests: the attributes of the built-in colour choices on a colour adapter,
// where the words the tests change lie in MV.SYS, and the texts several
// screens share. Kept apart from the program's own constants, so that a test
// holds the program to the facts rather than to itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace facts {

// The built-in colour choices on a colour adapter.
inline constexpr uint8_t WindowFrame = 0x3F;     // bright white on cyan
inline constexpr uint8_t WindowTitle = 0x3E;     // yellow on cyan
inline constexpr uint8_t WindowText = 0x3F;      // bright white on cyan
inline constexpr uint8_t WindowEmphasis = 0x30;  // black on cyan
inline constexpr uint8_t InputField = 0x71;      // blue on grey
inline constexpr uint8_t MessageFrame = 0x75;    // magenta on grey
inline constexpr uint8_t MessageTitle = 0x7F;    // bright white on grey
inline constexpr uint8_t MessagePrompt = 0x70;   // black on grey
inline constexpr uint8_t MessageText = 0x71;     // blue on grey
// Outside the colour choices: the screen before and after the program, a
// cleared cell, and the blink bit.
inline constexpr uint8_t GreyOnBlack = 0x07;
inline constexpr uint8_t Black = 0x00;
inline constexpr uint8_t Blink = 0x80;

// A printer description file (*.MVP): one record of this size.
inline constexpr std::size_t DescriptionFileBytes = 1024;

// MV.SYS: its size, and the byte offsets of the 16-bit words and the colour
// table the tests change.
inline constexpr std::size_t ChoicesFileBytes = 2135;
inline constexpr std::size_t SoundEffectsOffset = 1920;
inline constexpr std::size_t HighResolutionOffset = 1928;
inline constexpr std::size_t CurrentEntryModeOffset = 1934;
inline constexpr std::size_t SaverDelayOffset = 1940;  // 0 keeps the saver out of a run
inline constexpr std::size_t ColorChoicesOffset = 2059;

// Texts more than one screen shows: the title window's, the legends.
inline const std::string ProductTitle = "Miravo Printer Description Facility";
// The opening screen's question.
inline const std::string OpeningQuestion = "Do you want to continue ? (Y/N)";
inline const std::string EntryLegend = " Press Enter to accept your entry, Esc to cancel ";
inline const std::string AnyKeyLegend = " Press any key to continue ";
// The save dialog's question for the directory.
inline const std::string SaveDirectoryQuestion = "Where should this printer description be copied to?";

// The main menu's items (the third ends with the mode it changes from).
inline const std::string MenuItem1 = "1) Create a printer description for a printer not currently described";
inline const std::string MenuItem2 = "2) Modify an existing description to reflect new or additional features";
inline const std::string MenuItem3Prefix = "3) Change current entry mode from ";
inline const std::string MenuItem4 = "4) Return to Miravo";

}  // namespace facts
