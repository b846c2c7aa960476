// The save dialog's rule for a printer's Name.
#pragma once

namespace mv {

// True when `name` (as typed, before upper-casing) can be the base name of
// a DOS file in the chosen directory: one to eight characters that DOS
// allows in a name, and not the name of a DOS device (CON, PRN, ...), which
// DOS would open in place of a file whatever the extension.
[[nodiscard]] bool IsValidPrinterName(const char* name);

}  // namespace mv
