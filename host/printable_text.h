// Text from outside the program (a path, a file name, an environment value,
// a word read from a file) quoted in a message on standard output or
// standard error, which is the user's terminal: every byte of it a terminal
// could take as a command is spelt as \xNN, so that the message is read as
// written and no file's name can set the window's title or colours. The one
// such function of mvinst, mvp and mvhelp.
//
// Spelt: C0 (00h-1Fh) and DEL (7Fh); C1, both as the bytes 80h-9Fh (9Bh is
// a CSI to a terminal that reads eight-bit controls) and as UTF-8 (U+0080 to
// U+009F, C2 80 to C2 9F); and every byte that is not part of a UTF-8
// character (a lone continuation byte, a sequence cut short, an overlong
// form, a surrogate, a value past U+10FFFF). Kept as it is: every printable
// UTF-8 character (é, box drawing, CJK). A backslash is kept, so that a DOS
// path reads as DOS writes it, except before an x, where it is \x5C: every
// \x of the result then starts a spelt byte.
#pragma once

#include <string>
#include <string_view>

namespace host {

[[nodiscard]] std::string PrintableText(std::string_view text);

}  // namespace host
