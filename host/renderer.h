// The terminal renderer: one fixed grid of 80 columns by the frame's rows.
// It keeps the last frame it sent and sends only the cells that changed,
// as one write per frame; SGR goes out only when the rendered colours
// change; the cursor is hidden while drawing, then placed and shown as the
// frame asks. Where the locale is not UTF-8 the lines go out in the
// terminal's DEC graphics set and the rest as ISO-8859-1 or ASCII. A terminal smaller than the grid gets a short notice
// instead until it is resized; after a resize the whole frame goes out again. The terminal around the PC screen is
// black.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "host/text_encoding.h"
#include "pc/host_interface.h"

namespace host {

// Where the renderer's bytes go: the terminal, or a test's buffer.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Write(const char* data, std::size_t size) = 0;
};

enum class ColourDepth : uint8_t {
    Sixteen,     // SGR 30-37/90-97 and 40-47/100-107
    TrueColour,  // SGR 38;2 / 48;2 with the exact VGA palette
};

enum class CursorControl : uint8_t {
    Decscusr,      // xterm and most terminals: CSI n SP q
    LinuxConsole,  // the Linux console: CSI ? n c
};

struct RendererOptions {
    ColourDepth colours = ColourDepth::Sixteen;
    CursorControl cursor = CursorControl::Decscusr;
    TextEncoding encoding = TextEncoding::Utf8;
    bool centred = true;  // the PC screen in the middle of a larger terminal, else at the top left
};

class Renderer {
public:
    static constexpr uint16_t kColumns = 80;
    static constexpr uint16_t kMaxRows = 50;

    Renderer(ByteSink& sink, RendererOptions options);

    void Present(const Frame& frame);
    // The terminal's size (0 = unknown, taken as large enough).
    void SetTerminalSize(uint16_t columns, uint16_t rows);
    // Sends the last frame again, whole (after a resize or when the
    // terminal was given away and taken back).
    void Repaint();
    // What the terminal shows is unknown: the next frame goes out whole.
    void Invalidate();

    // Where the PC screen's top left cell stands in the terminal, 0-based:
    // centred in a larger terminal (unless told to keep to the corner).
    struct ScreenPlace {
        uint16_t row = 0;
        uint16_t column = 0;
    };
    ScreenPlace Place() const { return place_; }
    // The rows of the last frame given.
    uint16_t Rows() const { return lastFrame_.rows; }
    // The terminal is too small and shows the notice instead of the screen.
    bool ShowingNotice() const { return noticeShown_; }

private:
    struct Style {
        uint8_t foreground = 7;  // PC colour 0-15
        uint8_t background = 0;
        bool blink = false;
        bool underline = false;
        bool operator==(const Style&) const = default;
    };
    enum class Visibility : uint8_t { Unknown, Hidden, Shown };
    enum class Shape : uint8_t { Unknown, Block, Underline };

    static Style StyleOf(uint8_t attribute, bool monochrome, bool blink);
    bool TerminalTooSmall(uint16_t rows) const;
    ScreenPlace PlaceFor(uint16_t rows) const;
    void EraseToBorder();
    void ShowNotice(uint16_t rows);
    void Draw(const Frame& frame, uint16_t rows, bool whole);
    void PlaceCursor(const Frame& frame, uint16_t rows);
    void MoveTo(uint16_t row, uint16_t column);      // a cell of the PC screen
    void MoveToCell(uint16_t row, uint16_t column);  // a cell of the terminal
    void SetStyle(const Style& style);
    void AppendGlyph(uint8_t character);
    void UseDecGraphics(bool dec);
    void Append(const char* data, std::size_t size);
    void AppendText(const char* text);
    void AppendNumber(unsigned value);
    void Flush();

    ByteSink& sink_;
    RendererOptions options_;

    // The frame last given, kept for Repaint.
    std::array<uint8_t, kMaxRows * kColumns * 2> last_{};
    Frame lastFrame_{};
    bool haveLast_ = false;

    // What the terminal shows.
    std::array<uint8_t, kMaxRows * kColumns * 2> sent_{};
    uint16_t sentRows_ = 0;
    bool whole_ = true;  // the next frame goes out whole
    bool styleKnown_ = false;
    Style style_{};
    bool positionKnown_ = false;
    uint16_t row_ = 0;  // the terminal's cursor, 0-based
    uint16_t column_ = 0;
    ScreenPlace place_{};
    Visibility cursorVisibility_ = Visibility::Unknown;
    Shape cursorShape_ = Shape::Unknown;
    // The set designated as G0, where the encoding is not UTF-8.
    enum class CharacterSet : uint8_t { Unknown, Ascii, DecGraphics };
    CharacterSet characterSet_ = CharacterSet::Unknown;

    uint16_t terminalColumns_ = 0;
    uint16_t terminalRows_ = 0;
    bool noticeShown_ = false;
    uint16_t noticeRows_ = 0;  // the rows the notice asked for

    // Room for a whole frame at its worst: a cursor move, a full SGR and a
    // three-byte glyph (or a change of character set and one byte) for every cell, plus the frame's start and end.
    static constexpr std::size_t kWorstCellBytes = 64;
    static constexpr std::size_t kOutputCapacity = kMaxRows * kColumns * kWorstCellBytes + 256;
    std::array<char, kOutputCapacity> output_{};
    std::size_t outputUsed_ = 0;
};

}  // namespace host
