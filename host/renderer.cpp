#include "host/renderer.h"

#include <algorithm>
#include <cstring>

#include "host/cp437.h"
#include "host/escape_sequences.h"
#include "host/narrow_glyphs.h"
#include "host/pc_colours.h"

namespace host {
namespace {

// Attribute byte of a colour text mode (IBM technical reference): bits 0-3
// the foreground colour, 4-6 the background, 7 blink or bright background.
constexpr uint8_t kForegroundMask = 0x0F;
constexpr uint8_t kBackgroundShift = 4;
constexpr uint8_t kBackgroundMask = 0x07;
constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kBrightBit = 0x08;

// The monochrome adapter decodes the same byte differently: foreground 0
// on background 0 is invisible, 0 on 7 reverse video, foreground 1 on 0
// underlined, everything else normal; bit 3 intense, bit 7 blink.
constexpr uint8_t kMdaForegroundBits = 0x07;
constexpr uint8_t kMdaUnderlineForeground = 0x01;
constexpr uint8_t kMdaReverseBackground = 0x07;
constexpr uint8_t kMdaNormal = 7;    // shown as light grey
constexpr uint8_t kMdaIntense = 15;  // shown as white

// Around the PC screen the terminal is black, as a monitor's border.
constexpr uint8_t kBorderColour = 0;
// The notice for a terminal too small: light grey on black, the PC's own
// text colours; the longest is well under 80 characters.
constexpr uint8_t kNoticeAttribute = 0x07;
constexpr std::size_t kNoticeCapacity = 96;
constexpr char kKeptBlank[] = "\x01";
constexpr char kLineBreak[] = "\n";

// The notice's text, built in place with no allocation: it is drawn while
// the terminal is being resized, as often as the terminal reports it.
struct NoticeText {
    std::array<char, kNoticeCapacity> text{};
    std::size_t length = 0;

    void Put(const char* s) {
        for (; *s != '\0' && length + 1 < text.size(); ++s) text[length++] = *s;
    }
    void PutNumber(unsigned value) {
        std::array<char, 8> digits{};
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0 && count < digits.size());
        while (count > 0 && length + 1 < text.size()) text[length++] = digits[--count];
    }
    // A size is never broken between lines: its blanks are kept apart as a
    // mark until the text is written.
    void PutSize(unsigned columns, unsigned rows) {
        PutNumber(columns);
        Put(kKeptBlank);
        Put("x");
        Put(kKeptBlank);
        PutNumber(rows);
    }
};

// "Please make the terminal at least 80 x 50 (now 70 x 24).", and on a line
// of its own the way out for a terminal that cannot grow (the keys are held
// meanwhile, this one alone acts: TerminalHost).
NoticeText NoticeTextFor(uint16_t rows, uint16_t terminalColumns, uint16_t terminalRows) {
    NoticeText notice;
    notice.Put("Please make the terminal at least ");
    notice.PutSize(Renderer::kColumns, rows);
    notice.Put(" (now ");
    notice.PutSize(terminalColumns, terminalRows);
    notice.Put(").");
    notice.Put(kLineBreak);
    notice.Put("Ctrl+C ends mvinst.");
    return notice;
}

struct NoticeLine {
    std::size_t start = 0;
    std::size_t length = 0;
};

struct NoticeLines {
    std::array<NoticeLine, kNoticeCapacity> lines{};
    std::size_t count = 0;
};

// The notice broken between words where the terminal is narrower than a
// line, and at its line break.
NoticeLines BreakNotice(const NoticeText& notice, std::size_t width) {
    NoticeLines out;
    const char* text = notice.text.data();
    const std::size_t n = notice.length;
    for (std::size_t at = 0; at < n && out.count < out.lines.size();) {
        std::size_t length = std::min(width, n - at);
        const char* lineBreak = static_cast<const char*>(std::memchr(text + at, kLineBreak[0], length));
        if (lineBreak != nullptr) {
            out.lines[out.count++] = {at, static_cast<std::size_t>(lineBreak - (text + at))};
            at = static_cast<std::size_t>(lineBreak - text) + 1;
            continue;
        }
        if (at + length < n) {
            // Break after the last blank that fits, unless a word is wider than the line.
            std::size_t blank = length;
            while (blank > 0 && text[at + blank] != ' ') --blank;
            if (blank > 0) length = blank;
        }
        out.lines[out.count++] = {at, length};
        at += length;
        while (at < n && text[at] == ' ') ++at;
    }
    return out;
}

constexpr unsigned kSgrForeground = 30;
constexpr unsigned kSgrBrightForeground = 90;
constexpr unsigned kSgrBackground = 40;
constexpr unsigned kSgrBrightBackground = 100;

// Home and erase the whole screen, in the colours set just before (xterm,
// VTE, rxvt, st, kitty, tmux and the Linux console all erase in them).
constexpr char kEraseScreen[] = "\x1b[H\x1b[2J";
// DECSCUSR 1: blinking block, 3: blinking underline.
constexpr char kBlockCursor[] = "\x1b[1 q";
constexpr char kUnderlineCursor[] = "\x1b[3 q";
// The Linux console's cursor sizes: 6 a full block, 2 an underline.
constexpr char kLinuxBlockCursor[] = "\x1b[?6c";
constexpr char kLinuxUnderlineCursor[] = "\x1b[?2c";
// SCS: G0 becomes the DEC special graphics set (kAsciiSet undoes it).
constexpr char kDecGraphicsSet[] = "\x1b(0";

}  // namespace

Renderer::Renderer(ByteSink& sink, RendererOptions options) : sink_(sink), options_(options) {}

Renderer::Style Renderer::StyleOf(uint8_t attribute, bool monochrome, bool blink) {
    Style s;
    const bool blinkBit = (attribute & kBlinkBit) != 0;
    if (!monochrome) {
        s.foreground = attribute & kForegroundMask;
        s.background = (attribute >> kBackgroundShift) & kBackgroundMask;
        if (blinkBit) {
            if (blink) {
                s.blink = true;
            } else {
                s.background |= kBrightBit;
            }
        }
        return s;
    }
    const uint8_t foreground = attribute & kMdaForegroundBits;
    const uint8_t background = (attribute >> kBackgroundShift) & kBackgroundMask;
    if (foreground == 0 && background == 0) {  // 00h, 08h, 80h, 88h: nothing shows
        s.foreground = 0;
        s.background = 0;
        return s;
    }
    s.blink = blinkBit && blink;
    if (foreground == 0 && background == kMdaReverseBackground) {
        s.foreground = 0;
        s.background = (blinkBit && !blink) ? kMdaIntense : kMdaNormal;
        return s;
    }
    s.foreground = (attribute & kBrightBit) ? kMdaIntense : kMdaNormal;
    s.background = 0;
    s.underline = foreground == kMdaUnderlineForeground && background == 0;
    return s;
}

void Renderer::SetTerminalSize(uint16_t columns, uint16_t rows) {
    if (columns == terminalColumns_ && rows == terminalRows_) return;
    terminalColumns_ = columns;
    terminalRows_ = rows;
    Invalidate();
}

void Renderer::Invalidate() {
    whole_ = true;
    styleKnown_ = false;
    positionKnown_ = false;
    cursorVisibility_ = Visibility::Unknown;
    cursorShape_ = Shape::Unknown;
    characterSet_ = CharacterSet::Unknown;
    noticeShown_ = false;
}

void Renderer::Repaint() {
    if (!haveLast_) return;
    whole_ = true;
    Frame frame = lastFrame_;
    frame.cells = last_.data();
    Present(frame);
}

Renderer::ScreenPlace Renderer::PlaceFor(uint16_t rows) const {
    if (!options_.centred || terminalColumns_ == 0 || terminalRows_ == 0) return {};
    ScreenPlace place;
    if (terminalRows_ > rows) place.row = static_cast<uint16_t>((terminalRows_ - rows) / 2);
    if (terminalColumns_ > kColumns) place.column = static_cast<uint16_t>((terminalColumns_ - kColumns) / 2);
    return place;
}

bool Renderer::TerminalTooSmall(uint16_t rows) const {
    if (terminalColumns_ == 0 || terminalRows_ == 0) return false;  // size unknown
    return terminalColumns_ < kColumns || terminalRows_ < rows;
}

void Renderer::Present(const Frame& frame) {
    if (frame.cells == nullptr) return;
    const uint16_t rows = std::min<uint16_t>(std::max<uint16_t>(frame.rows, 1), kMaxRows);
    const std::size_t bytes = static_cast<std::size_t>(rows) * kColumns * 2;
    if (frame.cells != last_.data()) std::memcpy(last_.data(), frame.cells, bytes);
    lastFrame_ = frame;
    lastFrame_.rows = rows;
    lastFrame_.cells = nullptr;
    haveLast_ = true;

    if (TerminalTooSmall(rows)) {
        if (!noticeShown_ || noticeRows_ != rows) ShowNotice(rows);
        return;
    }
    const ScreenPlace place = PlaceFor(rows);
    if (noticeShown_ || rows != sentRows_ || place.row != place_.row || place.column != place_.column) whole_ = true;
    place_ = place;
    noticeShown_ = false;
    Draw(frame, rows, whole_);
    PlaceCursor(frame, rows);
    Flush();
    sentRows_ = rows;
    whole_ = false;
}

void Renderer::EraseToBorder() {
    AppendText(kHideCursor);
    cursorVisibility_ = Visibility::Hidden;
    SetStyle(Style{kBorderColour, kBorderColour});
    AppendText(kEraseScreen);
    positionKnown_ = true;
    row_ = 0;
    column_ = 0;
}

void Renderer::ShowNotice(uint16_t rows) {
    EraseToBorder();
    NoticeText notice = NoticeTextFor(rows, terminalColumns_, terminalRows_);
    const std::size_t width = std::max<std::size_t>(terminalColumns_, 1);
    NoticeLines lines = BreakNotice(notice, width);
    const std::size_t shown = std::min<std::size_t>(lines.count, terminalRows_);
    const auto top = static_cast<uint16_t>((terminalRows_ - shown) / 2);
    SetStyle(StyleOf(kNoticeAttribute, false, false));
    if (options_.encoding != TextEncoding::Utf8) UseDecGraphics(false);
    for (std::size_t i = 0; i < notice.length; ++i) {
        if (notice.text[i] == kKeptBlank[0]) notice.text[i] = ' ';
    }
    for (std::size_t i = 0; i < shown; ++i) {
        const NoticeLine& line = lines.lines[i];
        MoveToCell(static_cast<uint16_t>(top + i), static_cast<uint16_t>((width - line.length) / 2));
        Append(notice.text.data() + line.start, line.length);
        positionKnown_ = false;
    }
    Flush();
    noticeShown_ = true;
    noticeRows_ = rows;
    whole_ = true;
}

void Renderer::Draw(const Frame& frame, uint16_t rows, bool whole) {
    if (whole) EraseToBorder();
    for (uint16_t row = 0; row < rows; ++row) {
        for (uint16_t column = 0; column < kColumns; ++column) {
            const std::size_t i = (static_cast<std::size_t>(row) * kColumns + column) * 2;
            const uint8_t character = frame.cells[i];
            const uint8_t attribute = frame.cells[i + 1];
            if (!whole && character == sent_[i] && attribute == sent_[i + 1]) continue;
            sent_[i] = character;
            sent_[i + 1] = attribute;
            if (cursorVisibility_ != Visibility::Hidden) {
                AppendText(kHideCursor);
                cursorVisibility_ = Visibility::Hidden;
            }
            const Style style = StyleOf(attribute, frame.monochrome, frame.blink);
            MoveTo(row, column);
            SetStyle(style);
            AppendGlyph(character);
            ++column_;
            // After the last column a terminal of 80 columns waits to
            // wrap: the position is no longer certain.
            if (column + 1 == kColumns) positionKnown_ = false;
        }
    }
}

void Renderer::PlaceCursor(const Frame& frame, uint16_t rows) {
    const bool visible = frame.cursorVisible && frame.cursorRow < rows && frame.cursorColumn < kColumns;
    if (!visible) {
        if (cursorVisibility_ != Visibility::Hidden) {
            AppendText(kHideCursor);
            cursorVisibility_ = Visibility::Hidden;
        }
        return;
    }
    const Shape shape = frame.cursorUnderline ? Shape::Underline : Shape::Block;
    if (shape != cursorShape_) {
        if (options_.cursor == CursorControl::LinuxConsole) {
            AppendText(shape == Shape::Underline ? kLinuxUnderlineCursor : kLinuxBlockCursor);
        } else {
            AppendText(shape == Shape::Underline ? kUnderlineCursor : kBlockCursor);
        }
        cursorShape_ = shape;
    }
    MoveTo(frame.cursorRow, frame.cursorColumn);
    if (cursorVisibility_ != Visibility::Shown) {
        AppendText(kShowCursor);
        cursorVisibility_ = Visibility::Shown;
    }
}

void Renderer::MoveTo(uint16_t row, uint16_t column) {
    MoveToCell(static_cast<uint16_t>(row + place_.row), static_cast<uint16_t>(column + place_.column));
}

void Renderer::MoveToCell(uint16_t row, uint16_t column) {
    if (positionKnown_ && row == row_ && column == column_) return;
    if (positionKnown_ && row == row_ && column > column_) {
        AppendText("\x1b[");  // CUF: forward on the same row
        if (column - column_ > 1) AppendNumber(column - column_);
        AppendText("C");
    } else if (row == 0 && column == 0) {
        AppendText("\x1b[H");
    } else {
        AppendText("\x1b[");  // CUP, 1-based
        AppendNumber(row + 1u);
        if (column != 0) {
            AppendText(";");
            AppendNumber(column + 1u);
        }
        AppendText("H");
    }
    positionKnown_ = true;
    row_ = row;
    column_ = column;
}

void Renderer::SetStyle(const Style& style) {
    if (styleKnown_ && style == style_) return;
    AppendText("\x1b[0");
    if (options_.colours == ColourDepth::TrueColour) {
        const Rgb& f = kVgaPalette[style.foreground & 0x0F];
        const Rgb& b = kVgaPalette[style.background & 0x0F];
        AppendText(";38;2;");
        AppendNumber(f.red);
        AppendText(";");
        AppendNumber(f.green);
        AppendText(";");
        AppendNumber(f.blue);
        AppendText(";48;2;");
        AppendNumber(b.red);
        AppendText(";");
        AppendNumber(b.green);
        AppendText(";");
        AppendNumber(b.blue);
    } else {
        const unsigned fg = kAnsiOfPc[style.foreground & 0x07];
        const unsigned bg = kAnsiOfPc[style.background & 0x07];
        AppendText(";");
        AppendNumber(((style.foreground & kBrightBit) ? kSgrBrightForeground : kSgrForeground) + fg);
        AppendText(";");
        AppendNumber(((style.background & kBrightBit) ? kSgrBrightBackground : kSgrBackground) + bg);
    }
    if (style.blink) AppendText(";5");
    if (style.underline) AppendText(";4");
    AppendText("m");
    style_ = style;
    styleKnown_ = true;
}

void Renderer::AppendGlyph(uint8_t character) {
    if (options_.encoding == TextEncoding::Utf8) {
        const cp437::Utf8Glyph& glyph = cp437::GlyphOf(character);
        Append(glyph.bytes, glyph.length);
        return;
    }
    const NarrowGlyph glyph = NarrowGlyphOf(character, options_.encoding);
    // A blank is a blank in either set, so the blanks inside a frame's
    // lines cost no change. Other ASCII bytes are not: st, tmux and the
    // Linux console draw arrows and blocks for some letters and digits in
    // the graphics set, beyond the VT100's own 5Fh-7Eh.
    if (glyph.decGraphics || glyph.byte != ' ') UseDecGraphics(glyph.decGraphics);
    const char byte = static_cast<char>(glyph.byte);
    Append(&byte, 1);
}

void Renderer::UseDecGraphics(bool dec) {
    const CharacterSet wanted = dec ? CharacterSet::DecGraphics : CharacterSet::Ascii;
    if (characterSet_ == wanted) return;
    AppendText(dec ? kDecGraphicsSet : kAsciiSet);
    characterSet_ = wanted;
}

void Renderer::Append(const char* data, std::size_t size) {
    if (size > output_.size() - outputUsed_) Flush();  // never outgrows the buffer
    size = std::min(size, output_.size());
    std::memcpy(output_.data() + outputUsed_, data, size);
    outputUsed_ += size;
}

void Renderer::AppendText(const char* text) { Append(text, std::strlen(text)); }

void Renderer::AppendNumber(unsigned value) {
    char digits[10] = {};
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && n < sizeof digits);
    char text[10] = {};
    for (std::size_t i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
    Append(text, n);
}

void Renderer::Flush() {
    if (outputUsed_ == 0) return;
    sink_.Write(output_.data(), outputUsed_);
    outputUsed_ = 0;
}

}  // namespace host
