// The US keyboard's scan codes the facility's unit tests type with, written
// down once (IBM PC AT technical reference, scan code set 1).
#pragma once

#include <cstdint>
#include <iterator>

namespace facts {

// The letter keys a to z, in letter order.
inline constexpr uint8_t LetterScanCodes[] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                              0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                              0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
static_assert(std::size(LetterScanCodes) == 'z' - 'a' + 1, "one scan code per letter");

}  // namespace facts
