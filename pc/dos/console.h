// The console character services: output of one character at the cursor
// (service 02h, and writes to the standard output handles) and input of
// one character without echo (service 07h).
#pragma once

#include <cstdint>

#include "pc/dos/machine_link.h"

namespace pc {

class DosConsole {
public:
    explicit DosConsole(DosMachineLink& link);

    // Writes `character` at the cursor as a teletype does, keeping the
    // attribute already in the cell: CR to the start of the row, LF to the
    // next row, BS one column back (it erases nothing), TAB to the next
    // multiple of 8, BEL to the host's bell; at the end of a row the cursor
    // wraps, and below the last row the screen scrolls up one row, the new
    // row blank in the attribute found at the cursor.
    void Output(uint8_t character);

    // Waits for a key through the BIOS. An extended key (character 00h)
    // gives 00h, and its scan code on the next call.
    uint8_t Input();

private:
    void NewLine(const TextScreen& screen, TextCursor& cursor);

    DosMachineLink& link_;
    uint8_t pendingScanCode_ = 0;
    bool scanCodePending_ = false;
};

}  // namespace pc
