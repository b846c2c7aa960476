// What a printer's Name may hold. The Name is the base name of the
// description's file, so the rule is DOS's rule for a file name; the
// prompts and the help texts that explain it are held to this table.
#pragma once

#include <cstddef>

namespace mv {

// The characters DOS allows in a file name besides letters and digits
// (the MS-DOS user's guide); every byte from 80h up is allowed as well.
inline constexpr char NamePunctuation[] = "!#$%&'()-@^_`{}~";
inline constexpr std::size_t NamePunctuationCount = sizeof(NamePunctuation) - 1;
static_assert(NamePunctuationCount == 16);

// True when `name` (as typed, before upper-casing) can be the base name of
// a DOS file in the chosen directory: one to eight characters that DOS
// allows in a name, and not the name of a DOS device (CON, PRN, ...), which
// DOS would open in place of a file whatever the extension.
[[nodiscard]] bool IsValidPrinterName(const char* name);

}  // namespace mv
