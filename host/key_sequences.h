// Recognisers for what a terminal sends: one key, character or mouse report
// at the start of a byte run. Each answers "complete" (with the bytes it
// used) or "partial" (more bytes are needed to tell); a byte no recogniser
// accepts is consumed as an ignored token, so the stream never stalls.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/key_tables.h"
#include "host/pc_colours.h"
#include "host/text_encoding.h"

namespace host::keys {

// The longest escape sequence kept waiting for its end; a longer one is
// garbage and is skipped up to its final byte.
inline constexpr std::size_t kMaxSequence = 64;
// The most a recogniser leaves unfinished: such a sequence with the ESC
// that makes it Alt+ before it. The decoder waits while it holds less, so
// that every cut of the same bytes reaches the recogniser's own verdict.
inline constexpr std::size_t kMaxUnfinished = kMaxSequence + 1;

// One mouse report as the terminal gave it, in 1-based cells.
struct MouseReport {
    enum class Action : uint8_t { Press, Release, Motion };
    Action action = Action::Motion;
    uint8_t button = 0;       // MouseButton bit; 0 for none or a button the PC mouse lacks
    bool allButtons = false;  // a release that does not say which button (X10 encoding)
    uint16_t column = 0;
    uint16_t row = 0;
};

struct Token {
    enum class Kind : uint8_t { Key, Character, Mouse, PasteStart, PasteEnd, PaletteReport, AttributesReport, Ignored };
    Kind kind = Kind::Ignored;
    KeyStroke stroke{};       // Kind::Key
    uint8_t character = 0;    // Kind::Character: a code page 437 byte
    MouseReport mouse{};      // Kind::Mouse
    uint8_t ansiColour = 0;   // Kind::PaletteReport: which of the sixteen
    ReportedColour colour{};  // Kind::PaletteReport: the terminal's own
};

struct Scan {
    bool complete = false;   // false: partial, more bytes needed
    std::size_t length = 0;  // bytes used when complete (at least 1)
    bool overlong = false;   // an unfinished sequence longer than kMaxSequence
    Token token{};
};

// Recognises what starts `bytes` (count >= 1) outside a paste. An operating
// system command (ESC ] digit ... BEL or ST) is a terminal's reply, never a
// key: the terminal's report of one of its colours is taken, any other is
// dropped whole; ESC ] alone is Alt+] once its timeout has passed. `text` is
// the locale's character set: in UTF-8 a character beyond ASCII comes as
// its UTF-8 bytes; in any other (Latin1, Ascii) as one byte, A0h-FFh being
// ISO-8859-1, which is what xterm sends in a locale that is not UTF-8.
Scan ScanInput(const uint8_t* bytes, std::size_t count, TextEncoding text = TextEncoding::Utf8);

// Inside a bracketed paste: text is taken as typed (CR, LF and CR LF as one
// Enter, Tab as Tab), the paste end is recognised, other controls and escape
// sequences in the pasted text are dropped. `afterCarriageReturn` says the
// byte before was CR.
Scan ScanPasted(const uint8_t* bytes, std::size_t count, bool afterCarriageReturn,
                TextEncoding text = TextEncoding::Utf8);

}  // namespace host::keys
