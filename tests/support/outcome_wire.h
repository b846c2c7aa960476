// How a scenario's child process hands its Outcome to the parent: a simple
// binary form in which every string and byte block carries its length.
// Numbers are little-endian; the decoder checks every length against what
// is left, so a truncated or damaged report is refused, never over-read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/support/scenario.h"

namespace mvtest {

std::vector<uint8_t> EncodeOutcome(const Outcome& outcome);
// False (and `outcome` unspecified) when the bytes are not one whole report.
bool DecodeOutcome(const std::vector<uint8_t>& bytes, Outcome& outcome);

}  // namespace mvtest
