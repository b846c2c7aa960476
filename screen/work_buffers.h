// The work buffers, set aside for the whole run: the saved screen, the
// screen saver's copy, the help text, the saved window band and the list of
// printers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mv {

inline constexpr std::size_t ScreenBufferBytes = 8192;
inline constexpr std::size_t SaverBufferBytes = 8192;
inline constexpr std::size_t HelpBufferBytes = 4096;
inline constexpr std::size_t WindowSaveBufferBytes = 960;
inline constexpr std::size_t PrinterListBufferBytes = 8192;

}  // namespace mv
