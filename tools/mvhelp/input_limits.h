// How much mvhelp reads of a file before it refuses it: more than any source
// or help file it could ever accept or make, and little enough that a device
// or a mistaken many-megabyte file is refused at once, in bounded memory.
#pragma once

#include <cstddef>

#include "help/help_file.h"
#include "tools/mvp/file_io.h"

namespace mvhelp {

// A source's text is at most 4800 code-page-437 bytes, and each character
// takes at most three bytes of UTF-8 (every one lies in the Basic
// Multilingual Plane): 14400 bytes. A larger source is refused unread.
inline constexpr std::size_t kUtf8BytesPerCharacterMost = 3;
inline constexpr mvp::ReadLimit kHelpSourceLimit{64 * 1024, "a help source"};
static_assert(kHelpSourceLimit.mostBytes > kUtf8BytesPerCharacterMost * mv::HelpTextBufferBytes,
              "every source a help text can come from is read whole, and found too long by its own rule");

// A help file as large as `build` can make one: the index full and each of
// its texts 4800 bytes (3839996 bytes). `list` and `dump` read any such file.
inline constexpr mvp::ReadLimit kHelpFileLimit{
    mv::HelpIndexLengthBytes +
        std::size_t{mv::HelpIndexMostEntries} * (mv::HelpIndexEntryBytes + mv::HelpTextBufferBytes),
    "a help file"};

}  // namespace mvhelp
