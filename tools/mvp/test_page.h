// The test page: the bytes that make a printer print one page proving a
// description's codes and map, made from nothing but what the description
// holds, and the same page written for a terminal to read first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mvp/record_fields.h"

namespace mvp {

// One run of the page: words printed as they stand, a code string of the
// description (or the form feed that ends the page), or a line end.
struct PagePiece {
    enum class Kind { Text, Codes, LineEnd };
    Kind kind = Kind::Text;
    std::vector<uint8_t> bytes;  // as sent: the text already through the map
};
using TestPage = std::vector<PagePiece>;

// The page of `record`, headed by `fileName` (any bytes: only its printable
// ASCII is printed). Initialize first; each attribute on a sample word;
// each defined pc code on a sample with Reset and Initialize after it; the
// characters 128 to 255 as the map sends them; Reset and a form feed last.
[[nodiscard]] TestPage MakeTestPage(const RecordBytes& record, std::string_view fileName);

// The bytes for the printer: CR LF line ends.
[[nodiscard]] std::vector<uint8_t> TestPageBytes(const TestPage& page);
// The page for a terminal: its words in UTF-8 (a byte from 80h as the code
// page 437 character it is), each code the page sends, and any control
// byte a map sends, as {1B 45  ; ESC E}; newline line ends.
[[nodiscard]] std::string TestPageText(const TestPage& page);

}  // namespace mvp
