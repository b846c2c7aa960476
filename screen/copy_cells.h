// CopyCells, the one routine through which every byte reaches or leaves
// the screen, in its two forms.
#pragma once

#include <cstdint>

namespace mv {

// The one routine through which every byte reaches or leaves the screen.
// The video set-up chooses the plain or the retrace-synchronised form.
using CopyCellsRoutine = void (*)(const uint8_t* source, uint8_t* destination, uint16_t byteCount);
// A block move that is right when the areas overlap.
void CopyCellsPlain(const uint8_t* source, uint8_t* destination, uint16_t byteCount);
// The same, one byte at a time at the start of a horizontal retrace, so that
// writes to a colour graphics adapter's memory cause no snow.
void CopyCellsSynchronised(const uint8_t* source, uint8_t* destination, uint16_t byteCount);

}  // namespace mv
