// The character set the user's locale gives text on the terminal: the
// renderer writes UTF-8 only where the locale says UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/text_encoding.h"

namespace host {

// A character set's name as nl_langinfo(CODESET) gives it ("UTF-8",
// "ISO-8859-1", "ANSI_X3.4-1968"), in any case, with or without dashes.
// Latin-1 only for ISO-8859-1 itself: ISO-8859-15 and the others put other
// letters on some of its bytes, so they get ASCII.
TextEncoding EncodingOfCodeset(std::string_view codeset);

// The same from a locale's name ("de_DE.UTF-8", "en_US.ISO-8859-1@euro",
// "C"): the part after the dot, ASCII when there is none.
TextEncoding EncodingOfLocaleName(std::string_view name);

// The name that decides LC_CTYPE: the first of LC_ALL, LC_CTYPE and LANG
// that is set and not empty; "C" when none is.
std::string CtypeLocaleName(const std::vector<std::string>& environment);

// This process's locale: asks the C library for the character set of the
// LC_CTYPE locale (which knows aliases and the defaults of names without a
// character set), and reads the name only when that locale is not
// installed. The process's own LC_CTYPE stays "C".
TextEncoding ProcessLocaleEncoding(const std::vector<std::string>& environment);

}  // namespace host
