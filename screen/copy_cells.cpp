// The two forms of CopyCells, the routine through which every byte reaches
// or leaves the screen. The video set-up chooses one for the whole run.
#include "screen/copy_cells.h"

#include <cstring>
#include <functional>

#include "pc/cpu/interrupt_services.h"
#include "pc/cpu/port_services.h"
#include "screen/screen_output.h"
#include "screen/screen_variables.h"

namespace mv {

CopyCellsRoutine CopyCells = CopyCellsPlain;

void CopyCellsPlain(const uint8_t* source, uint8_t* destination, uint16_t byteCount) {
    std::memmove(destination, source, byteCount);
}

namespace {

bool RetraceInProgress() { return (pc::InPort(pc::kColourStatusPort) & pc::kStatusRetraceBit) != 0; }

// Moves one byte at the start of a horizontal retrace. The colour graphics
// adapter shows snow when its memory is touched while the beam draws; from
// the moment the wait for a fresh retrace begins until the byte is moved no
// interrupt may come between (IBM CGA technical reference).
void MoveByteInRetrace(const uint8_t* from, uint8_t* to) {
    while (RetraceInProgress()) {
    }
    pc::DisableInterrupts();
    while (!RetraceInProgress()) {
    }
    *to = *from;
    pc::EnableInterrupts();
}

}  // namespace

void CopyCellsSynchronised(const uint8_t* source, uint8_t* destination, uint16_t byteCount) {
    if (byteCount == 0) {
        return;
    }
    // As an overlapping move: from the last byte when the source lies below
    // the destination, else from the first.
    if (std::less<const uint8_t*>{}(source, destination)) {
        for (uint16_t i = byteCount; i > 0; --i) {
            MoveByteInRetrace(source + (i - 1), destination + (i - 1));
        }
    } else {
        for (uint16_t i = 0; i < byteCount; ++i) {
            MoveByteInRetrace(source + i, destination + i);
        }
    }
}

}  // namespace mv
