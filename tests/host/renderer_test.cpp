// The renderer, read back through a small terminal model: what the
// terminal would show, how many bytes and writes it took.
#include "host/renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared_tables.h"
#include "terminal_model.h"

namespace hosttest {
namespace {

struct TestFrame {
    explicit TestFrame(uint16_t rowCount = 25) : cells(rowCount * 160u), rows(rowCount) { Fill(' ', 0x07); }
    void Fill(uint8_t character, uint8_t attribute) {
        for (std::size_t i = 0; i < cells.size(); i += 2) {
            cells[i] = character;
            cells[i + 1] = attribute;
        }
    }
    void Put(int row, int column, std::string_view text, uint8_t attribute) {
        for (char c : text) {
            const std::size_t i = (static_cast<std::size_t>(row) * 80 + column++) * 2;
            cells[i] = static_cast<uint8_t>(c);
            cells[i + 1] = attribute;
        }
    }
    host::Frame View() const {
        host::Frame f = frame;
        f.cells = cells.data();
        f.rows = rows;
        return f;
    }
    std::vector<uint8_t> cells;
    uint16_t rows;
    host::Frame frame{};  // the cursor and flags
};

// The 256 byte values in order from the top left, grey on black, the rest
// of the frame blank.
TestFrame EveryByte() {
    TestFrame f;
    for (int b = 0; b < 256; ++b) {
        const std::size_t i = static_cast<std::size_t>(b) * 2;
        f.cells[i] = static_cast<uint8_t>(b);
        f.cells[i + 1] = 0x07;
    }
    return f;
}

struct Rig {
    explicit Rig(host::RendererOptions options = {}, int modelRows = 50, int modelColumns = 80)
        : model(modelColumns, modelRows, options.encoding),
          renderer(std::make_unique<host::Renderer>(model, options)) {}
    void Present(const TestFrame& f) { renderer->Present(f.View()); }
    TerminalModel model;
    std::unique_ptr<host::Renderer> renderer;
};

int Count(const std::string& haystack, const std::string& needle) {
    int n = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
    return n;
}

// What a whole frame sends after erasing the terminal in the border's colour.
std::string AfterErase(const std::string& output) {
    const std::size_t erase = output.find("\x1b[2J");
    return erase == std::string::npos ? output : output.substr(erase);
}

// The SGR in force on one cell showing `attribute`.
std::string SgrOf(uint8_t attribute, host::RendererOptions options = {}, bool monochrome = false, bool blink = true) {
    Rig rig(options);
    TestFrame f;
    f.frame.monochrome = monochrome;
    f.frame.blink = blink;
    f.Put(3, 7, "X", attribute);
    rig.Present(f);
    EXPECT_TRUE(rig.model.errors.empty());
    return rig.model.At(3, 7).sgr;
}

TEST(Renderer, FirstFrameShowsEveryCellInOneWrite) {
    Rig rig;
    TestFrame f;
    f.Fill(' ', 0x1F);
    f.Put(0, 0, "Miravo", 0x1F);
    f.Put(24, 74, "corner", 0x1E);
    rig.Present(f);
    EXPECT_EQ(rig.model.writes, 1);
    EXPECT_TRUE(rig.model.errors.empty()) << rig.model.errors.front();
    EXPECT_EQ(rig.model.Text(0).substr(0, 8), "Miravo  ");
    EXPECT_EQ(rig.model.Text(24).substr(74), "corner");
    EXPECT_EQ(rig.model.At(12, 40).sgr, "0;97;44");
    EXPECT_EQ(rig.model.At(24, 79).sgr, "0;93;44");
    EXPECT_FALSE(rig.model.cursorVisible);
}

TEST(Renderer, AnUnchangedFrameSendsNothing) {
    Rig rig;
    TestFrame f;
    f.Put(5, 5, "menu", 0x1E);
    rig.Present(f);
    rig.Present(f);
    EXPECT_EQ(rig.model.writes, 1);
}

TEST(Renderer, OneChangedCellSendsOnlyThatCell) {
    Rig rig;
    TestFrame f;
    f.Put(5, 5, "menu", 0x07);
    rig.Present(f);
    f.Put(20, 40, "Z", 0x07);
    rig.Present(f);
    EXPECT_EQ(rig.model.writes, 2);
    EXPECT_EQ(rig.model.lastOutput, "\x1b[21;41HZ") << "a cursor move and the glyph, the colours unchanged";
    EXPECT_EQ(rig.model.At(20, 40).character, U'Z');
}

TEST(Renderer, SgrGoesOutOnlyWhenTheColoursChange) {
    Rig rig;
    TestFrame f;
    f.Fill(' ', 0x17);
    f.Put(2, 0, "aaaaaaaaaa", 0x1F);  // a run of another colour in row 2
    rig.Present(f);
    EXPECT_EQ(Count(AfterErase(rig.model.lastOutput), "\x1b[0;"), 3) << "blue-on-grey, white-on-blue, grey again";
    // Attributes that render alike need no SGR between them: on a
    // monochrome adapter 07h and 02h are both normal text.
    Rig mono;
    TestFrame m;
    m.frame.monochrome = true;
    m.Put(0, 0, "ab", 0x07);
    m.Put(0, 2, "cd", 0x02);
    mono.Present(m);
    EXPECT_EQ(Count(AfterErase(mono.model.lastOutput), "\x1b[0;"), 1);
}

TEST(Renderer, SixteenColoursInPcOrder) {
    // Foreground 0-15 on black: PC blue is ANSI 4, PC red ANSI 1; 8-15 bright.
    const char* foregrounds[16] = {"30", "34", "32", "36", "31", "35", "33", "37",
                                   "90", "94", "92", "96", "91", "95", "93", "97"};
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(SgrOf(static_cast<uint8_t>(colour)), std::string("0;") + foregrounds[colour] + ";40")
            << "foreground " << colour;
    }
    struct Case {
        uint8_t attribute;
        bool blink;
        const char* sgr;
    };
    const Case cases[] = {
        {0x1F, true, "0;97;44"},    // white on blue
        {0x4E, true, "0;93;41"},    // yellow on red
        {0x70, true, "0;30;47"},    // black on grey
        {0x36, true, "0;33;46"},    // brown on cyan
        {0x59, true, "0;94;45"},    // light blue on magenta
        {0x8F, true, "0;97;40;5"},  // bit 7 blinks
        {0x8F, false, "0;97;100"},  // ... or is a bright background
        {0xC0, false, "0;30;101"},  // bright red background
        {0xF1, false, "0;34;107"},  // blue on bright white
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SgrOf(c.attribute, {}, false, c.blink), c.sgr) << std::hex << int(c.attribute);
    }
}

TEST(Renderer, TrueColourUsesTheVgaPalette) {
    host::RendererOptions options;
    options.colours = host::ColourDepth::TrueColour;
    struct Case {
        uint8_t attribute;
        bool blink;
        const char* sgr;
    };
    const Case cases[] = {
        {0x06, true, "0;38;2;170;85;0;48;2;0;0;0"},        // brown, not dark yellow
        {0x1E, true, "0;38;2;255;255;85;48;2;0;0;170"},    // yellow on blue
        {0x78, true, "0;38;2;85;85;85;48;2;170;170;170"},  // dark grey on grey
        {0xF0, false, "0;38;2;0;0;0;48;2;255;255;255"},    // bright background
        {0x87, true, "0;38;2;170;170;170;48;2;0;0;0;5"},   // blinking
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SgrOf(c.attribute, options, false, c.blink), c.sgr) << std::hex << int(c.attribute);
    }
}

TEST(Renderer, MonochromeFramesHaveMdaMeaning) {
    struct Case {
        uint8_t attribute;
        bool blink;
        const char* sgr;
    };
    const Case cases[] = {
        {0x07, true, "0;37;40"},    // normal
        {0x0F, true, "0;97;40"},    // intense
        {0x70, true, "0;30;47"},    // reverse
        {0x01, true, "0;37;40;4"},  // underline
        {0x09, true, "0;97;40;4"},  // intense underline
        {0x00, true, "0;30;40"},    // invisible
        {0x08, true, "0;30;40"},    // invisible
        {0x80, true, "0;30;40"},    // invisible
        {0x88, true, "0;30;40"},    // invisible
        {0x87, true, "0;37;40;5"},  // blinking
        {0x04, true, "0;37;40"},    // any other colour is normal text
        {0x1F, true, "0;97;40"},    // a background other than 7 is black
        {0xF0, false, "0;30;107"},  // reverse with the bright background
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SgrOf(c.attribute, {}, true, c.blink), c.sgr) << std::hex << int(c.attribute);
    }
}

TEST(Renderer, GlyphsAreThoseOfCodePage437) {
    const Cp437Table facts = ReadCp437Table();
    ASSERT_TRUE(facts.ok) << "cannot read " << SharedFile("cp437.tsv");
    Rig rig;
    const TestFrame f = EveryByte();
    rig.Present(f);
    ASSERT_TRUE(rig.model.errors.empty()) << rig.model.errors.front();
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(rig.model.At(b / 80, b % 80).character, facts.unicode[b]) << "byte " << b;
    }
}

TEST(Renderer, CursorShapeAndVisibility) {
    Rig rig;
    TestFrame f;
    f.frame.cursorVisible = true;
    f.frame.cursorUnderline = true;
    f.frame.cursorRow = 22;
    f.frame.cursorColumn = 55;
    rig.Present(f);
    EXPECT_TRUE(rig.model.cursorVisible);
    EXPECT_EQ(rig.model.cursorStyle, 3) << "blinking underline";
    EXPECT_EQ(rig.model.cursorRow, 22);
    EXPECT_EQ(rig.model.cursorColumn, 55);

    // Drawing hides the cursor first, then puts it back where the frame says.
    f.Put(1, 1, "x", 0x07);
    f.frame.cursorUnderline = false;
    rig.Present(f);
    EXPECT_EQ(rig.model.lastOutput.rfind("\x1b[?25l", 0), 0u);
    EXPECT_EQ(rig.model.cursorStyle, 1) << "blinking block";
    EXPECT_TRUE(rig.model.cursorVisible);
    EXPECT_EQ(rig.model.cursorRow, 22);
    EXPECT_EQ(rig.model.cursorColumn, 55);

    f.frame.cursorVisible = false;
    rig.Present(f);
    EXPECT_FALSE(rig.model.cursorVisible);
    EXPECT_EQ(rig.model.lastOutput, "\x1b[?25l");

    // A cursor outside the grid is not shown.
    f.frame.cursorVisible = true;
    f.frame.cursorRow = 30;
    rig.Present(f);
    EXPECT_FALSE(rig.model.cursorVisible);
}

TEST(Renderer, LinuxConsoleCursorSizes) {
    host::RendererOptions options;
    options.cursor = host::CursorControl::LinuxConsole;
    Rig rig(options);
    TestFrame f;
    f.frame.cursorVisible = true;
    f.frame.cursorUnderline = true;
    rig.Present(f);
    EXPECT_EQ(rig.model.linuxCursorSize, 2);
    EXPECT_EQ(rig.model.cursorStyle, -1) << "no DECSCUSR for the Linux console";
}

// Every row of the model, one line each.
std::string Screen(const TerminalModel& model, int rows) {
    std::string all;
    for (int row = 0; row < rows; ++row) all += model.Text(row) + "\n";
    return all;
}

TEST(Renderer, ATerminalTooSmallShowsANoticeUntilResized) {
    Rig rig({}, 24, 70);
    rig.renderer->SetTerminalSize(70, 24);
    TestFrame f;
    f.Put(3, 3, "MENU", 0x07);
    rig.Present(f);
    EXPECT_TRUE(rig.renderer->ShowingNotice());
    EXPECT_NE(Screen(rig.model, 24).find("80 x 25 (now 70 x 24)"), std::string::npos) << Screen(rig.model, 24);
    EXPECT_EQ(Screen(rig.model, 24).find("MENU"), std::string::npos);
    const int writes = rig.model.writes;
    f.Put(4, 4, "more", 0x07);
    rig.Present(f);
    EXPECT_EQ(rig.model.writes, writes) << "the notice is not sent again";
    TestFrame tall(50);
    rig.Present(tall);
    EXPECT_NE(Screen(rig.model, 24).find("80 x 50"), std::string::npos) << "a frame of more rows asks for more";
    rig.Present(f);

    rig.renderer->SetTerminalSize(80, 25);
    rig.renderer->Repaint();
    EXPECT_FALSE(rig.renderer->ShowingNotice());
    EXPECT_EQ(rig.model.Text(3).substr(3, 4), "MENU");
    EXPECT_EQ(rig.model.Text(4).substr(4, 4), "more");
    EXPECT_EQ(Screen(rig.model, 24).find("80 x 25"), std::string::npos);
}

// The notice stands in the middle of the terminal in the PC's grey on
// black, on black; where the terminal is narrow it is broken between
// words, never inside a size; the way out is a line of its own.
TEST(Renderer, TheNoticeIsCentredInPcColours) {
    struct Case {
        int columns;
        int rows;
        std::vector<std::string> lines;  // as centred in the terminal
        int firstRow;
    };
    const Case cases[] = {
        {80, 24, {"Please make the terminal at least 80 x 25 (now 80 x 24).", "Ctrl+C ends mvinst."}, 11},
        {40, 10, {"Please make the terminal at least", "80 x 25 (now 40 x 10).", "Ctrl+C ends mvinst."}, 3},
        {20, 5, {"Please make the", "terminal at least", "80 x 25 (now", "20 x 5).", "Ctrl+C ends mvinst."}, 0},
        // Too few rows for all of it: the first lines are kept.
        {20, 4, {"Please make the", "terminal at least", "80 x 25 (now", "20 x 4)."}, 0},
    };
    for (const Case& c : cases) {
        Rig rig({}, c.rows, c.columns);
        rig.renderer->SetTerminalSize(static_cast<uint16_t>(c.columns), static_cast<uint16_t>(c.rows));
        rig.Present(TestFrame{});
        EXPECT_TRUE(rig.model.errors.empty()) << rig.model.errors.front();
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const int row = c.firstRow + static_cast<int>(i);
            const std::string& line = c.lines[i];
            const int left = (c.columns - static_cast<int>(line.size())) / 2;
            EXPECT_EQ(rig.model.Text(row).substr(static_cast<std::size_t>(left), line.size()), line)
                << c.columns << " x " << c.rows << " row " << row << "\n"
                << Screen(rig.model, c.rows);
            EXPECT_EQ(rig.model.At(row, left).sgr, "0;37;40");
        }
        EXPECT_EQ(rig.model.At(c.rows - 1, c.columns - 1).sgr, "0;30;40") << "the rest is black";
    }
}

TEST(Renderer, ALargerTerminalShowsTheScreenCentredInBlack) {
    Rig rig({}, 40, 100);
    TestFrame f;
    f.Put(0, 0, "top left", 0x1E);
    f.Put(24, 75, "right", 0x1E);
    rig.Present(f);
    rig.renderer->SetTerminalSize(100, 40);
    rig.Present(f);
    EXPECT_EQ(rig.model.writes, 2);
    EXPECT_TRUE(rig.model.errors.empty()) << rig.model.errors.front();
    EXPECT_NE(rig.model.lastOutput.find("\x1b[2J"), std::string::npos) << "a resize sends the whole frame";
    // 100 x 40 around 80 x 25: 10 columns and 7 rows on the left and above.
    EXPECT_EQ(rig.renderer->Place().row, 7);
    EXPECT_EQ(rig.renderer->Place().column, 10);
    EXPECT_EQ(rig.model.Text(7).substr(10, 8), "top left");
    EXPECT_EQ(rig.model.Text(31).substr(85, 5), "right");
    for (const auto& [row, column] : {std::pair{0, 0}, {6, 50}, {7, 9}, {7, 90}, {32, 50}, {39, 99}}) {
        EXPECT_EQ(rig.model.At(row, column).character, U' ') << row << "," << column;
        EXPECT_EQ(rig.model.At(row, column).sgr, "0;30;40") << row << "," << column;
    }
    // Changed cells go to their place in the terminal.
    f.Put(12, 40, "X", 0x1E);
    rig.Present(f);
    EXPECT_EQ(rig.model.At(19, 50).character, U'X');

    host::RendererOptions corner;
    corner.centred = false;
    Rig left(corner, 40, 100);
    left.renderer->SetTerminalSize(100, 40);
    left.Present(f);
    EXPECT_EQ(left.model.Text(0).substr(0, 8), "top left");
    EXPECT_EQ(left.model.At(30, 90).sgr, "0;30;40");
}

TEST(Renderer, TheBorderIsBlackInTrueColourToo) {
    host::RendererOptions options;
    options.colours = host::ColourDepth::TrueColour;
    Rig rig(options, 30, 90);
    rig.renderer->SetTerminalSize(90, 30);
    rig.Present(TestFrame{});
    EXPECT_EQ(rig.model.At(0, 0).sgr, "0;38;2;0;0;0;48;2;0;0;0");
}

TEST(Renderer, MoreRowsSendTheWholeFrame) {
    Rig rig;
    TestFrame small(25);
    rig.Present(small);
    TestFrame tall(50);
    tall.Put(49, 0, "bottom", 0x07);
    rig.Present(tall);
    EXPECT_EQ(rig.model.Text(49).substr(0, 6), "bottom");
    EXPECT_NE(rig.model.lastOutput.find("\x1b[2J"), std::string::npos);
}

TEST(Renderer, AOneLineChangeInAMenuIsCheap) {
    Rig rig;
    TestFrame f;
    f.Fill(' ', 0x07);
    f.Put(7, 1, "\xc9\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbb", 0x1F);
    f.Put(8, 4, "1) Create a printer description for a printer not currently described", 0x1E);
    f.Put(9, 4, "2) Modify an existing description to reflect new or additional features", 0x1F);
    rig.Present(f);
    f.Put(8, 4, "1) Create a printer description for a printer not currently described", 0x1F);
    rig.Present(f);
    EXPECT_LT(rig.model.lastOutput.size(), 200u);
    EXPECT_EQ(rig.model.At(8, 4).sgr, "0;97;44");
}

// The worst frame for each encoding, 50 rows whose every cell changes the
// SGR, and in it every cell a three-byte glyph or a change of character set:
// still one write, read back without error.
TEST(Renderer, TheWorstFrameIsOneWrite) {
    const struct {
        const char* name;
        host::TextEncoding encoding;
        uint8_t even, odd;  // the characters of the cells in turn
        char32_t evenShown, oddShown;
    } cases[] = {
        {"UTF-8: a three-byte glyph in every cell", host::TextEncoding::Utf8, 0xDB, 0xDB, U'\u2588', U'\u2588'},
        {"narrow: a change of set on every cell", host::TextEncoding::Ascii, 'a', 0xC4, U'a', U'\u2500'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host::RendererOptions options;
        options.colours = host::ColourDepth::TrueColour;
        options.encoding = c.encoding;
        Rig rig(options);
        TestFrame f(50);
        for (std::size_t i = 0; i < f.cells.size(); i += 2) {
            const bool odd = i / 2 % 2 != 0;
            f.cells[i] = odd ? c.odd : c.even;
            f.cells[i + 1] = static_cast<uint8_t>(odd ? 0x8F : 0x70);  // SGR on every cell
        }
        rig.Present(f);
        EXPECT_EQ(rig.model.writes, 1);
        EXPECT_TRUE(rig.model.errors.empty());
        EXPECT_EQ(rig.model.At(49, 79).character, c.oddShown);
        EXPECT_EQ(rig.model.At(49, 78).character, c.evenShown);
    }
}

TEST(Renderer, InvalidateSendsTheNextFrameWhole) {
    Rig rig;
    TestFrame f;
    rig.Present(f);
    rig.renderer->Invalidate();
    rig.Present(f);
    EXPECT_EQ(rig.model.writes, 2);
    EXPECT_NE(rig.model.lastOutput.find("\x1b[2J"), std::string::npos);
}

// One small screen in each of the three forms, byte for byte: a frame's
// corner and lines, a word with an accent, the pound and degree signs.
// The lines go out in the DEC graphics set (ESC ( 0), letters in ASCII
// (ESC ( B); blanks need neither.
TEST(Renderer, EachCharacterSetSendsTheScreenItsWay) {
    const std::string start = "\x1b[?25l\x1b[0;30;40m\x1b[H\x1b[2J\x1b[0;97;44m";
    const std::string rest = "\x1b[0;37;40m" + std::string(69, ' ');
    struct Case {
        host::TextEncoding encoding;
        std::string cells;  // the first eleven cells
        const char* what;
    };
    const Case cases[] = {
        {host::TextEncoding::Utf8, "\u2554\u2550\u2557 Caf\u00e9 \u00a3\u00b0", "UTF-8"},
        {host::TextEncoding::Latin1, "\x1b(0lqk \x1b(BCaf\xe9 \xa3\xb0", "ISO-8859-1"},
        {host::TextEncoding::Ascii, "\x1b(0lqk \x1b(BCafe \x1b(0}f", "ASCII"},
    };
    for (const Case& c : cases) {
        host::RendererOptions options;
        options.encoding = c.encoding;
        Rig rig(options, 1);
        TestFrame f(1);
        f.Put(0, 0, "\xC9\xCD\xBB Caf\x82 \x9C\xF8", 0x1F);
        rig.Present(f);
        EXPECT_EQ(rig.model.lastOutput, start + c.cells + rest) << c.what;
        EXPECT_TRUE(rig.model.errors.empty()) << c.what << ": " << rig.model.errors.front();
    }
}

// The arms of a line glyph: up, right, down, left.
std::string Arms(char32_t c) {
    struct Glyph {
        char32_t character;
        const char* arms;
    };
    static const Glyph glyphs[] = {
        // The single lines a DEC graphics terminal draws.
        {U'\u2500', "RL"},
        {U'\u2502', "UD"},
        {U'\u250C', "RD"},
        {U'\u2510', "DL"},
        {U'\u2514', "UR"},
        {U'\u2518', "UL"},
        {U'\u251C', "URD"},
        {U'\u2524', "UDL"},
        {U'\u252C', "RDL"},
        {U'\u2534', "URL"},
        {U'\u253C', "URDL"},
        // Code page 437's double and mixed lines.
        {U'\u2550', "RL"},
        {U'\u2551', "UD"},
        {U'\u2552', "RD"},
        {U'\u2553', "RD"},
        {U'\u2554', "RD"},
        {U'\u2555', "DL"},
        {U'\u2556', "DL"},
        {U'\u2557', "DL"},
        {U'\u2558', "UR"},
        {U'\u2559', "UR"},
        {U'\u255A', "UR"},
        {U'\u255B', "UL"},
        {U'\u255C', "UL"},
        {U'\u255D', "UL"},
        {U'\u255E', "URD"},
        {U'\u255F', "URD"},
        {U'\u2560', "URD"},
        {U'\u2561', "UDL"},
        {U'\u2562', "UDL"},
        {U'\u2563', "UDL"},
        {U'\u2564', "RDL"},
        {U'\u2565', "RDL"},
        {U'\u2566', "RDL"},
        {U'\u2567', "URL"},
        {U'\u2568', "URL"},
        {U'\u2569', "URL"},
        {U'\u256A', "URDL"},
        {U'\u256B', "URDL"},
        {U'\u256C', "URDL"},
    };
    for (const Glyph& g : glyphs) {
        if (g.character == c) return g.arms;
    }
    return "";
}

// Every byte of the code page on a terminal of each narrow set, read back
// through the terminal: nothing but printable bytes of the locale, the
// graphics set only for its own bytes, every line glyph with the arms of
// the PC's (double lines become single), Latin-1's own characters as
// themselves.
TEST(Renderer, EveryGlyphReadsBackInANarrowCharacterSet) {
    const Cp437Table facts = ReadCp437Table();
    ASSERT_TRUE(facts.ok) << "cannot read " << SharedFile("cp437.tsv");
    for (const host::TextEncoding encoding : {host::TextEncoding::Latin1, host::TextEncoding::Ascii}) {
        host::RendererOptions options;
        options.encoding = encoding;
        Rig rig(options);
        const TestFrame f = EveryByte();
        rig.Present(f);
        ASSERT_TRUE(rig.model.errors.empty()) << rig.model.errors.front();
        int lines = 0;
        for (int b = 0; b < 256; ++b) {
            const char32_t pc = facts.unicode[b];
            const char32_t shown = rig.model.At(b / 80, b % 80).character;
            if (b >= 0x20 && b <= 0x7E) {
                EXPECT_EQ(shown, pc) << "byte " << b;
            } else if (!Arms(pc).empty()) {
                EXPECT_EQ(Arms(shown), Arms(pc)) << "byte " << b;
                ++lines;
            } else if (encoding == host::TextEncoding::Latin1 && pc >= 0xA0 && pc <= 0xFF) {
                EXPECT_EQ(shown, pc) << "byte " << b;
            }
        }
        EXPECT_EQ(lines, 40) << "B3h-DAh are the code page's lines";
    }
}

// The set the terminal is in is carried from frame to frame: a letter
// written after a frame that ended in the graphics set is a letter, and a
// terminal taken back in an unknown set is told again.
TEST(Renderer, TheCharacterSetIsTrackedAcrossFrames) {
    host::RendererOptions options;
    options.encoding = host::TextEncoding::Ascii;
    Rig rig(options);
    TestFrame f;
    f.Put(2, 10, "\xCD\xCD", 0x07);
    rig.Present(f);
    ASSERT_TRUE(rig.model.decGraphics) << "the frame ends in the graphics set";

    f.Put(2, 12, "a", 0x07);  // a letter beside the lines
    rig.Present(f);
    EXPECT_EQ(rig.model.Text(2).substr(10, 7), "\u2500\u2500a");
    f.Put(5, 0, "\xC4", 0x07);  // and a line again
    rig.Present(f);
    EXPECT_EQ(rig.model.Text(5).substr(0, 3), "\u2500");

    f.Put(0, 0, "q", 0x07);  // the renderer ends in ASCII
    rig.Present(f);
    // Meanwhile another program left the terminal in the graphics set.
    rig.model.Write("\x1b(0", 3);
    rig.renderer->Invalidate();
    rig.Present(f);
    EXPECT_EQ(rig.model.Text(0).substr(0, 1), "q");
    EXPECT_EQ(rig.model.Text(2).substr(10, 7), "\u2500\u2500a");
    EXPECT_TRUE(rig.model.errors.empty()) << rig.model.errors.front();
}

// The notice is plain text: a terminal shrunk while the graphics set was
// in force still reads it.
TEST(Renderer, TheNoticeIsLegibleAfterTheGraphicsSet) {
    host::RendererOptions options;
    options.encoding = host::TextEncoding::Latin1;
    Rig rig(options, 25, 80);
    rig.renderer->SetTerminalSize(80, 25);
    TestFrame f;
    f.Put(0, 0, "\xC9", 0x07);
    rig.Present(f);
    ASSERT_TRUE(rig.model.decGraphics);
    rig.renderer->SetTerminalSize(80, 24);
    rig.Present(f);
    EXPECT_NE(rig.model.Text(11).find("Please make the terminal at least 80 x 25 (now 80 x 24)."), std::string::npos)
        << rig.model.Text(11);
    EXPECT_TRUE(rig.model.errors.empty()) << rig.model.errors.front();
}

}  // namespace
}  // namespace hosttest
