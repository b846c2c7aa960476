// The message table: the product's messages at their fixed positions, and
// this facility's own at positions the product's programs leave free.
#pragma once

#include <cstdint>

namespace mv {

// The text at `messageNumber`, or "" for a position this program has no text for.
const char* MessageText(uint16_t messageNumber);

}  // namespace mv
