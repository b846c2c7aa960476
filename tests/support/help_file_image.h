// A help file (MV.HLP) as bytes, for tests that need a help text on disk:
// the index, then each text as carriage-return-ended lines and FFh.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mvtest {

// One entry per (help number, lines), in the order given.
std::vector<uint8_t> HelpFileImage(const std::vector<std::pair<int16_t, std::vector<std::string>>>& texts);

}  // namespace mvtest
