// The permanent choices: the 2135-byte block of lasting settings that the
// word processor and the facility share as the file MV.SYS. Every subsystem
// reads its choices from it; frame/permanent_choices.h reads and writes it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "screen/color_set.h"

namespace mv {

static_assert(std::endian::native == std::endian::little, "the block's words are little-endian, as on the PC");

inline constexpr std::size_t PermanentChoicesBytes = 2135;

// The block at its file offsets. The ranges the facility does not use
// belong to the word processor and are carried unchanged. sizeof is one
// more than the file (the struct is word-aligned); the file is the first
// PermanentChoicesBytes.
struct PermanentChoicesBlock {
    uint8_t wordProcessor0[1839];      // 0..1838
    uint8_t MouseRowStep;              // 1839
    uint8_t MouseColumnStep;           // 1840
    uint8_t MouseRowDivisor;           // 1841
    uint8_t MouseColumnDivisor;        // 1842
    uint8_t wordProcessor1843[77];     // 1843..1919
    uint16_t SoundEffects;             // 1920
    uint8_t wordProcessor1922[6];      // 1922..1927
    uint16_t HighResolution;           // 1928
    uint16_t SnowControl;              // 1930
    uint8_t wordProcessor1932[2];      // 1932..1933
    uint16_t CurrentEntryMode;         // 1934
    uint8_t wordProcessor1936[4];      // 1936..1939
    uint16_t SaverDelay;               // 1940
    uint8_t wordProcessor1942[4];      // 1942..1945
    uint16_t DoubleClickTicks;         // 1946
    uint8_t wordProcessor1948[111];    // 1948..2058
    uint8_t ColorChoices[ColorSlots];  // 2059..2092
    uint8_t wordProcessor2093[42];     // 2093..2134
};
static_assert(offsetof(PermanentChoicesBlock, MouseRowStep) == 1839);
static_assert(offsetof(PermanentChoicesBlock, SoundEffects) == 1920);
static_assert(offsetof(PermanentChoicesBlock, HighResolution) == 1928);
static_assert(offsetof(PermanentChoicesBlock, SnowControl) == 1930);
static_assert(offsetof(PermanentChoicesBlock, CurrentEntryMode) == 1934);
static_assert(offsetof(PermanentChoicesBlock, SaverDelay) == 1940);
static_assert(offsetof(PermanentChoicesBlock, DoubleClickTicks) == 1946);
static_assert(offsetof(PermanentChoicesBlock, ColorChoices) == 2059);
static_assert(offsetof(PermanentChoicesBlock, wordProcessor2093) + 42 == PermanentChoicesBytes);

// The built-in block, byte for byte (the defaults).
extern const uint8_t DefaultPermanentChoices[];  // PermanentChoicesBytes bytes

}  // namespace mv
