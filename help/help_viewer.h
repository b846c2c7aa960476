// The help viewer: the " Miravo Help " window over rows 6 to 25 with the
// text the help file holds for HelpContext, page by page, or first the
// list of the twenty general topics when HelpContext is 0. The keyboard
// layer opens it when the help key arrives; HelpActive (screen/screen_variables.h)
// keeps it from opening inside itself.
#pragma once

#include <cstdint>

#include "help/help_file.h"

namespace mv {

// Shows the help for HelpContext and returns when the user leaves it. The
// screen, the cursor shape and MouseMode are put back; after a shown text
// KeyChar is 0, so that the closing Esc does not act on the screen beneath.
void ShowHelp();

// The same window for a text held in memory (lines ended by carriage
// returns, FFh after the last): for a caller whose help must not need the
// disk.
void ShowHelpText(const uint8_t* text, uint16_t length);

enum class WantedFile : uint8_t {
    HelpFile,       // HelpFilePath, or the help file shipped with the program
    CallerProgram,  // CallerPath, the word processor's program
};

// 1 when the file can be found; otherwise a Can't Find notice asks for it
// until it can (1) or, for the help file only, until Esc (0).
[[nodiscard]] int EnsureFilePresent(WantedFile which);

// The topic list inside the help window: the chosen topic's help number
// (700 to 719), or -1 after Esc.
int16_t ShowHelpTopicList();

// Pages through the text in HelpTextBuffer until a plain Esc.
void PageHelpText();

// Draws the eleven lines from line `first` (1-based) and the page marker.
void DrawHelpPage(uint16_t first);

// The help file to read: HelpFilePath when it is there, else the shipped
// one when that is there, else nullptr.
const char* HelpFileToRead();

// Reads the text of `number` from the help file into HelpTextBuffer and
// HelpTextBytes: false when the file cannot be opened or read, or its
// index has no such number. Shows nothing.
[[nodiscard]] bool ReadHelpText(int16_t number);

}  // namespace mv
