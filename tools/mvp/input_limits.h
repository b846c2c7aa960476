// How much mvp reads of a file before it refuses it: far more than any
// description or its text, so that no honest input comes near, and little
// enough that /dev/zero on standard input or a mistaken many-megabyte file
// is refused at once, in bounded memory.
#pragma once

#include <cstddef>

#include "printer/description.h"
#include "tools/mvp/file_io.h"

namespace mvp {

// A description is one record; a longer file is still shown and checked
// (its bytes after the record as extra lines), up to 64 records' worth.
inline constexpr std::size_t kDescriptionFileMostRecords = 64;
inline constexpr ReadLimit kDescriptionFileLimit{kDescriptionFileMostRecords * mv::DescriptionBytes,
                                                 "a description file"};

// `show` writes fewer than four bytes of text for each byte of a file
// (3 3/8 for the extra bytes, 16 to a line; the record's own fields far
// fewer), so that every file `show` reads gives a text `build` reads back.
inline constexpr std::size_t kTextBytesPerFileByte = 4;
inline constexpr ReadLimit kDescriptionTextLimit{kDescriptionFileLimit.mostBytes * kTextBytesPerFileByte,
                                                 "a description's text"};

}  // namespace mvp
