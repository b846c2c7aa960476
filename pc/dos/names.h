// DOS file names: the 8.3 rules, upper case, and the wildcard matching of
// a directory search, which DOS makes on the 11-character form of a name
// (8 name characters and 3 extension characters, blank-padded) that file
// control blocks use.
#pragma once

#include <cstddef>
#include <string_view>

#include "pc/dos/code_page.h"

namespace pc {

inline constexpr std::size_t kFcbNameLength = 8;
inline constexpr std::size_t kFcbExtensionLength = 3;
inline constexpr std::size_t kFcbLength = kFcbNameLength + kFcbExtensionLength;
// "NAME.EXT" and its NUL.
inline constexpr std::size_t kShortNameBytes = kFcbNameLength + 1 + kFcbExtensionLength + 1;

// What pads the fields of an 11-character form.
inline constexpr char kFcbPadding = ' ';

// A name in its 11-character form, blank-padded, no dot, no NUL.
struct FcbName {
    char text[kFcbLength] = {};
};

// Letters, digits, the punctuation DOS allows in a file name, and every
// byte of code page 437 from 80h.
bool IsShortNameCharacter(char character);

// A host name as the 8.3 name a directory search shows: its code-page-437
// form (code_page.h) in upper case, at most 8 + 3 characters of the allowed
// set, one dot at most and an extension after it. False (and `name` empty)
// when the host name is not one.
[[nodiscard]] bool MakeShortName(std::string_view hostName, char (&name)[kShortNameBytes]);

// The 11-character form of a valid 8.3 name.
FcbName ShortNameToFcb(const char* shortName);
// The other way: the fields without their padding, joined by a dot when
// there is an extension ("FILE    TXT" is FILE.TXT, "FILE       " FILE).
void FcbToShortName(const FcbName& fcb, char (&name)[kShortNameBytes]);

// The 11-character search template of a pattern, as DOS builds it: each
// field takes the characters up to a "*", which fills the rest of the
// field with "?"; a field that ends without "*" is blank-padded; characters
// beyond the field's width are dropped. A pattern without a dot has a
// blank extension, so it finds only names without one ("*" is not "*.*").
// False when the pattern has a second dot or characters DOS refuses.
[[nodiscard]] bool MakeSearchTemplate(std::string_view pattern, FcbName& searchTemplate);

// True when the template holds no wildcard: it matches one 8.3 name.
bool IsSingleName(const FcbName& searchTemplate);
// "?" matches any character, the blank padding included; every other
// position must be equal.
bool MatchesTemplate(const FcbName& searchTemplate, const FcbName& name);

// A character that a new DOS name may not hold (besides the path
// separators): wildcards, control characters and DOS's reserved punctuation.
bool IsForbiddenInNewName(char character);

}  // namespace pc
