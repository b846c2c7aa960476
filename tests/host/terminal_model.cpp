/*
 * Plays the part of a terminal for the tests: it takes the bytes a program writes and keeps the
 * screen they would leave. Write runs them through a small state machine, handing characters to
 * Put, by way of PutNarrow for one-byte encodings, and control sequences to Sequence. Both work on
 * the same cursor and colours, and Text reads the cells back. Output the model does not accept is
 * added to errors instead of stopping it, so a test should look there as well as at the screen.
 */
#include "terminal_model.h"

#include <cstdlib>

namespace hosttest {

namespace {

// What the DEC special graphics set draws for 5Fh-7Eh (VT100 User Guide,
// table 3-9): blank, diamond, checker board, the control pictures, degree,
// plus-minus, the corners, cross, scan lines, tees, vertical line, less-
// and greater-or-equal, pi, not-equal, pound, centred dot.
constexpr char32_t kDecGraphics[] = {
    U' ',      U'\u25C6', U'\u2592', U'\u2409', U'\u240C', U'\u240D', U'\u240A', U'\u00B0',
    U'\u00B1', U'\u2424', U'\u240B', U'\u2518', U'\u2510', U'\u250C', U'\u2514', U'\u253C',
    U'\u23BA', U'\u23BB', U'\u2500', U'\u23BC', U'\u23BD', U'\u251C', U'\u2524', U'\u2534',
    U'\u252C', U'\u2502', U'\u2264', U'\u2265', U'\u03C0', U'\u2260', U'\u00A3', U'\u00B7',
};
constexpr unsigned char kFirstDecGraphic = 0x5F;
// One glyph for each byte from 5Fh to 7Eh, 32 in all; a glyph lost or added would shift all those
// after it.
static_assert(sizeof kDecGraphics / sizeof kDecGraphics[0] == 0x7F - kFirstDecGraphic);

}  // namespace

TerminalModel::TerminalModel(int columns, int rows, host::TextEncoding encoding)
    : columns_(columns), rows_(rows), encoding_(encoding), cells_(static_cast<std::size_t>(columns * rows)) {}

// Gives the row as UTF-8 whatever encoding the model reads, so one expected text serves for each
// of them. U+2500 becomes E2 94 80. Three bytes are enough, since Write accepts no longer
// sequence.
std::string TerminalModel::Text(int row) const {
    std::string out;
    for (int c = 0; c < columns_; ++c) {
        const char32_t ch = At(row, c).character;
        if (ch < 0x80) {
            out.push_back(static_cast<char>(ch));
        } else if (ch < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
            out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
            out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        }
    }
    return out;
}

// The state, the half-read character and the parameters live in members, so a sequence may be
// split between two calls. The byte count adds up over calls, while lastOutput holds the latest
// call alone.
void TerminalModel::Write(const char* data, std::size_t size) {
    ++writes;
    totalBytes += size;
    lastOutput.assign(data, size);
    for (std::size_t i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        switch (state_) {
            case State::Text:
                if (b == 0x1B) {
                    state_ = State::Escape;
                } else if (encoding_ != host::TextEncoding::Utf8) {
                    // Comes before the UTF-8 branches because in the other encodings each byte is
                    // a character by itself.
                    PutNarrow(b);
                } else if (pendingBytes_ > 0) {
                    if ((b & 0xC0) != 0x80) errors.push_back("bad UTF-8 continuation");
                    // Each continuation byte adds six bits. For E2 94 80 the value goes from 2h to
                    // 94h to 2500h, and the character is put when the count reaches zero.
                    pending_ = (pending_ << 6) | (b & 0x3F);
                    if (--pendingBytes_ == 0) Put(pending_);
                } else if (b < 0x20 || b == 0x7F) {
                    errors.push_back("control byte " + std::to_string(b) + " in text");
                } else if (b < 0x80) {
                    Put(b);
                } else if ((b & 0xE0) == 0xC0) {
                    pending_ = b & 0x1F;
                    pendingBytes_ = 1;
                } else if ((b & 0xF0) == 0xE0) {
                    pending_ = b & 0x0F;
                    pendingBytes_ = 2;
                } else {
                    // Reached by a continuation byte with no lead byte before it, and by the lead
                    // bytes of four-byte characters.
                    errors.push_back("unexpected byte " + std::to_string(b));
                }
                break;
            case State::Escape:
                if (b == '[') {
                    state_ = State::Csi;
                    // Cleared here so that nothing of the previous sequence is read as part of
                    // this one.
                    parameters_.clear();
                    intermediate_ = 0;
                } else if (b == '(') {
                    state_ = State::Designate;
                } else {
                    errors.push_back("ESC " + std::string(1, static_cast<char>(b)));
                    state_ = State::Text;
                }
                break;
            case State::Designate:
                // Reported but still carried out; the flag has no effect in UTF-8, where PutNarrow
                // is not called.
                if (encoding_ == host::TextEncoding::Utf8) errors.push_back("a character set designated in UTF-8");
                if (b == '0') {
                    decGraphics = true;
                } else if (b == 'B') {
                    decGraphics = false;
                } else {
                    errors.push_back("ESC ( " + std::string(1, static_cast<char>(b)));
                }
                state_ = State::Text;
                break;
            case State::Csi:
                // This range holds the digits, the semicolon and the "?" that marks a private
                // sequence, which Sequence looks for at the front.
                if (b >= 0x30 && b <= 0x3F) {
                    parameters_.push_back(static_cast<char>(b));
                } else if (b >= 0x20 && b <= 0x2F) {
                    intermediate_ = static_cast<char>(b);
                } else {
                    // Any other byte is taken as the final one and ends the sequence.
                    Sequence(parameters_, intermediate_, static_cast<char>(b));
                    state_ = State::Text;
                }
                break;
        }
    }
}

// One byte is one character here. The graphics set is tried before ASCII because the same bytes
// mean other glyphs while it is in force.
void TerminalModel::PutNarrow(unsigned char b) {
    if (b < 0x20 || b == 0x7F) {
        errors.push_back("control byte " + std::to_string(b) + " in text");
    } else if (decGraphics) {
        // Only the VT100's own graphics and the blank: st, tmux and the Linux
        // console draw arrows and blocks for some other ASCII bytes here.
        if (b == ' ') {
            Put(U' ');
        } else if (b >= kFirstDecGraphic && b < 0x7F) {
            // For example 'q', 71h, is index 12h, or 18: the horizontal line U+2500.
            Put(kDecGraphics[b - kFirstDecGraphic]);
        } else {
            errors.push_back("byte " + std::to_string(b) + " in the graphics set");
        }
    } else if (b < 0x80) {
        Put(b);
    } else if (encoding_ == host::TextEncoding::Latin1 && b >= 0xA0) {
        Put(b);  // ISO-8859-1's upper half is Unicode's
    } else {
        errors.push_back("byte " + std::to_string(b) + " is no character of the locale");
    }
}

void TerminalModel::Put(char32_t c) {
    // Cursor movements are not held to the screen, so a position past the right or bottom edge is
    // found here, when text is written to it.
    if (cursorRow >= rows_ || cursorColumn >= columns_) {
        errors.push_back("text outside the screen");
        return;
    }
    cells_[cursorRow * columns_ + cursorColumn] = Cell{c, sgr_};
    // Auto-wrap is off: the last column is written over in place.
    if (cursorColumn < columns_ - 1) ++cursorColumn;
}

// The cursor style and the private sequences are dealt with first and return, so the switch sees
// just the plain ones.
void TerminalModel::Sequence(const std::string& p, char intermediate, char final) {
    // A parameter left out takes the default passed in; otherwise atoi reads up to the first
    // character that is no digit.
    auto number = [](const std::string& s, int otherwise) { return s.empty() ? otherwise : std::atoi(s.c_str()); };
    if (intermediate == ' ' && final == 'q') {
        cursorStyle = number(p, 0);
        return;
    }
    if (!p.empty() && p[0] == '?') {
        const std::string rest = p.substr(1);
        if (final == 'c')
            linuxCursorSize = number(rest, 0);
        else if (rest == "25" && final == 'l')
            cursorVisible = false;
        else if (rest == "25" && final == 'h')
            cursorVisible = true;
        else
            errors.push_back("private sequence ?" + rest + final);
        return;
    }
    switch (final) {
        case 'H': {
            const auto semicolon = p.find(';');
            // Sequences count from 1 and the model from 0: "5;10" gives row 4, column 9, and no
            // parameters at all give the top left corner.
            const int row = number(p.substr(0, semicolon), 1);
            const int column = semicolon == std::string::npos ? 1 : number(p.substr(semicolon + 1), 1);
            cursorRow = row - 1;
            cursorColumn = column - 1;
            break;
        }
        case 'C':
            cursorColumn += number(p, 1);
            break;
        case 'J':
            // Other forms are reported, a bare "J" included, since its default is 0. The screen is
            // erased even then, and the cursor stays where it is.
            if (number(p, 0) != 2) errors.push_back("ED " + p);
            // Erased in the colours in force, as xterm and its kind do.
            for (Cell& c : cells_) c = Cell{U' ', sgr_};
            break;
        case 'm':
            // The new text replaces the old one and is not merged with it: "1;37" followed by "44"
            // leaves "44". "0" and no parameter both come out as the empty string, so plain cells
            // compare equal.
            sgr_ = (p == "0") ? "" : p;
            break;
        default:
            errors.push_back("sequence " + p + final);
    }
}

}  // namespace hosttest
