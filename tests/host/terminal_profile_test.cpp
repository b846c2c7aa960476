// What the host turns on for each kind of terminal, and that the bytes
// which give the terminal back undo every mode the bytes which take it set.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "host/terminal.h"

namespace hosttest {
namespace {

using host::TextEncoding;

struct ProfileCase {
    const char* what;
    const char* term;
    const char* colourTerm;
    host::TerminalSettings settings;
    bool palette;
    bool title;
    bool keypad;
    host::ColourDepth colours;
    TextEncoding encoding;
};

TEST(TerminalProfile, PaletteKeypadColoursAndCharsetForEachTerminal) {
    const host::TerminalSettings defaults;
    host::TerminalSettings noPalette;
    noPalette.palette = false;
    host::TerminalSettings forcedUtf8;
    forcedUtf8.charset = host::CharsetChoice::Utf8;
    host::TerminalSettings forcedAscii;
    forcedAscii.charset = host::CharsetChoice::Ascii;
    using host::ColourDepth;
    host::TerminalSettings noTitle;
    noTitle.terminalTitle = false;
    const ProfileCase cases[] = {
        {"xterm, no true colour: the PC palette", "xterm-256color", "", defaults, true, true, true,
         ColourDepth::Sixteen, TextEncoding::Latin1},
        {"VTE announces true colour: no palette", "xterm-256color", "truecolor", defaults, false, true, true,
         ColourDepth::TrueColour, TextEncoding::Latin1},
        {"24bit is true colour too; rxvt keeps no title stack", "rxvt-unicode-256color", "24bit", defaults, false,
         false, true, ColourDepth::TrueColour, TextEncoding::Latin1},
        {"the palette setting off; st keeps no title stack", "st-256color", "", noPalette, false, false, true,
         ColourDepth::Sixteen, TextEncoding::Latin1},
        {"the title setting off", "xterm-kitty", "", noTitle, true, false, true, ColourDepth::Sixteen,
         TextEncoding::Latin1},
        {"the Linux console: its own VGA palette, numeric keypad, no window", "linux", "", defaults, false, false,
         false, ColourDepth::Sixteen, TextEncoding::Latin1},
        {"no TERM: no palette, no title", "", "", defaults, false, false, true, ColourDepth::Sixteen,
         TextEncoding::Latin1},
        {"UTF-8 forced over the locale", "xterm", "", forcedUtf8, true, true, true, ColourDepth::Sixteen,
         TextEncoding::Utf8},
        {"ASCII forced over the locale", "xterm", "", forcedAscii, true, true, true, ColourDepth::Sixteen,
         TextEncoding::Ascii},
    };
    for (const ProfileCase& c : cases) {
        host::TerminalIdentity identity;
        identity.term = c.term;
        identity.colourTerm = c.colourTerm;
        identity.localeEncoding = TextEncoding::Latin1;
        const host::TerminalProfile p = host::ProfileFor(identity, c.settings, true);
        EXPECT_EQ(p.pcPalette, c.palette) << c.what;
        EXPECT_EQ(p.windowTitle, c.title) << c.what;
        EXPECT_EQ(p.applicationKeypad, c.keypad) << c.what;
        EXPECT_EQ(p.renderer.colours, c.colours) << c.what;
        EXPECT_EQ(p.renderer.encoding, c.encoding) << c.what;
    }
}

// Only alacritty sends its keypad's Enter as LF; elsewhere LF stays Ctrl+J.
TEST(TerminalProfile, LineFeedIsEnterInAlacrittyOnly) {
    const struct {
        const char* term;
        bool lineFeedIsEnter;
    } cases[] = {{"alacritty", true},       {"alacritty-direct", true},
                 {"xterm-256color", false}, {"rxvt-unicode-256color", false},
                 {"st-256color", false},    {"xterm-kitty", false}};
    for (const auto& c : cases) {
        host::TerminalIdentity identity;
        identity.term = c.term;
        EXPECT_EQ(host::ProfileFor(identity, host::TerminalSettings{}, false).lineFeedIsEnter, c.lineFeedIsEnter)
            << c.term;
    }
}

host::TerminalProfile Everything() {
    host::TerminalProfile p;
    p.mouse = true;
    p.extendedKeys = true;
    p.applicationKeypad = true;
    p.pcPalette = true;
    p.windowTitle = true;
    return p;
}

// The OSC 4 colours set by `bytes`: ANSI colour number to its "rgb:rr/gg/bb".
std::map<int, std::string> PaletteOf(const std::string& bytes) {
    std::map<int, std::string> colours;
    const std::string start = "\x1b]4;";
    for (std::size_t at = bytes.find(start); at != std::string::npos; at = bytes.find(start, at + 1)) {
        const std::size_t semicolon = bytes.find(';', at + start.size());
        const std::size_t end = bytes.find("\x1b\\", at);
        if (semicolon == std::string::npos || end == std::string::npos) break;
        if (bytes.compare(semicolon + 1, 1, "?") == 0) continue;  // a query, not a colour
        colours[std::stoi(bytes.substr(at + start.size(), semicolon - at - start.size()))] =
            bytes.substr(semicolon + 1, end - semicolon - 1);
    }
    return colours;
}

TEST(TerminalModes, ThePaletteIsTheVgaColoursInAnsiOrder) {
    // ANSI's order is red, green, blue; the colours are what a VGA shows
    // for the PC colour in that place (ANSI yellow is the PC's brown).
    const std::map<int, std::string> expected = {
        {0, "rgb:00/00/00"},  {1, "rgb:aa/00/00"},  {2, "rgb:00/aa/00"},  {3, "rgb:aa/55/00"},
        {4, "rgb:00/00/aa"},  {5, "rgb:aa/00/aa"},  {6, "rgb:00/aa/aa"},  {7, "rgb:aa/aa/aa"},
        {8, "rgb:55/55/55"},  {9, "rgb:ff/55/55"},  {10, "rgb:55/ff/55"}, {11, "rgb:ff/ff/55"},
        {12, "rgb:55/55/ff"}, {13, "rgb:ff/55/ff"}, {14, "rgb:55/ff/ff"}, {15, "rgb:ff/ff/ff"},
    };
    const host::ModeSequences m = host::ModeSequencesFor(Everything());
    EXPECT_EQ(PaletteOf(m.enter), expected);
    // Each colour reset by its number: st resets no other way.
    for (int ansi = 0; ansi < 16; ++ansi) {
        EXPECT_NE(m.leave.find("\x1b]104;" + std::to_string(ansi) + "\x1b\\"), std::string::npos)
            << "colour " << ansi << " is not given back";
    }
}

// The terminal's own colours are asked for before the PC's are set, and
// each one it reported is set again on the way out, after the resets, as
// reported (rxvt-unicode has no reset; a shell's palette is not the
// configured one). A colour not reported is left to its reset.
TEST(TerminalModes, TheTerminalsOwnColoursAreAskedForAndGivenBackAsReported) {
    const host::ModeSequences plain = host::ModeSequencesFor(Everything());
    const std::size_t firstSet = plain.enter.find("\x1b]4;0;rgb:");
    ASSERT_NE(firstSet, std::string::npos);
    for (int ansi = 0; ansi < 16; ++ansi) {
        const std::size_t query = plain.enter.find("\x1b]4;" + std::to_string(ansi) + ";?\a");
        ASSERT_NE(query, std::string::npos) << "colour " << ansi << " is not asked for";
        EXPECT_LT(query, firstSet) << "colour " << ansi << " is asked for after the PC's are set";
    }
    const std::size_t attributes = plain.enter.find("\x1b[c");
    EXPECT_GT(attributes, plain.enter.find("\x1b]4;15;?\a")) << "DA1 must follow the questions to mark their end";
    EXPECT_LT(attributes, firstSet);
    EXPECT_TRUE(PaletteOf(plain.leave).empty()) << "no colour was reported, none is set on the way out";

    host::OwnPalette own;
    own[6] = host::ReportedColour{0x0000, 0xCDCD, 0xCDCD};
    own[15] = host::ReportedColour{0x1234, 0xABCD, 0x0F0F};
    const host::ModeSequences reported = host::ModeSequencesFor(Everything(), own);
    const std::map<int, std::string> expected = {{6, "rgb:0000/cdcd/cdcd"}, {15, "rgb:1234/abcd/0f0f"}};
    EXPECT_EQ(PaletteOf(reported.leave), expected);
    EXPECT_GT(reported.leave.find("\x1b]4;6;"), reported.leave.rfind("\x1b]104;")) << "a reset undoes the colour";
    EXPECT_EQ(reported.enter, plain.enter);
}

// Everything taken and given back fits in the room kept for it, so that a
// signal handler can write it: the way out with all sixteen colours reported.
TEST(TerminalModes, TheLongestSequencesFitTheirRoom) {
    host::TerminalProfile p = Everything();
    p.renderer.encoding = TextEncoding::Latin1;
    host::OwnPalette own;
    for (auto& colour : own) colour = host::ReportedColour{0xFFFF, 0xFFFF, 0xFFFF};
    const host::ModeSequences m = host::ModeSequencesFor(p, own);
    EXPECT_LE(m.enter.size(), host::terminal::kSequenceCapacity);
    EXPECT_LE(m.leave.size(), host::terminal::kSequenceCapacity);
    EXPECT_EQ(PaletteOf(m.leave).size(), 16u);
}

TEST(TerminalModes, WithoutThePaletteNoColourIsTouched) {
    host::TerminalProfile p = Everything();
    p.pcPalette = false;
    const host::ModeSequences m = host::ModeSequencesFor(p);
    for (const char* colour : {"\x1b]4;", "\x1b]104;"}) {
        EXPECT_EQ(m.enter.find(colour), std::string::npos);
        EXPECT_EQ(m.leave.find(colour), std::string::npos);
    }
}

// The terminal's title is pushed before the program's is set, and popped
// on the way out; without the setting no title sequence goes out at all.
TEST(TerminalModes, TheWindowTitleIsSetAfterTheOwnIsPushed) {
    const host::ModeSequences m = host::ModeSequencesFor(Everything());
    const std::size_t pushed = m.enter.find("\x1b[22;0t");
    const std::size_t named = m.enter.find("\x1b]0;mvinst (Ctrl+H: help)\a");
    ASSERT_NE(pushed, std::string::npos);
    ASSERT_NE(named, std::string::npos);
    EXPECT_LT(pushed, named);
    EXPECT_NE(m.leave.find("\x1b[23;0t"), std::string::npos);

    host::TerminalProfile untitled = Everything();
    untitled.windowTitle = false;
    const host::ModeSequences none = host::ModeSequencesFor(untitled);
    for (const char* title : {"\x1b[22;", "\x1b[23;", "\x1b]0;"}) {
        EXPECT_EQ(none.enter.find(title), std::string::npos) << title + 1;
        EXPECT_EQ(none.leave.find(title), std::string::npos) << title + 1;
    }
}

// A frame cut off by a signal may leave G0 in the line-drawing set; the
// way out designates ASCII again wherever the renderer may have left it.
TEST(TerminalModes, TheWayOutPutsAsciiBackInG0OutsideUtf8) {
    const struct {
        TextEncoding encoding;
        bool asciiDesignated;
    } cases[] = {{TextEncoding::Utf8, false}, {TextEncoding::Latin1, true}, {TextEncoding::Ascii, true}};
    for (const auto& c : cases) {
        host::TerminalProfile p = Everything();
        p.renderer.encoding = c.encoding;
        const host::ModeSequences m = host::ModeSequencesFor(p);
        EXPECT_EQ(m.leave.find("\x1b(B") != std::string::npos, c.asciiDesignated) << static_cast<int>(c.encoding);
        EXPECT_EQ(m.enter.find("\x1b(0"), std::string::npos) << "only frames choose the graphics set";
    }
}

TEST(TerminalModes, EveryModeTakenIsGivenBack) {
    struct Pair {
        const char* what;
        const char* on;
        const char* off;
    };
    const Pair pairs[] = {
        {"alternate screen", "\x1b[?1049h", "\x1b[?1049l"},
        {"auto-wrap", "\x1b[?7l", "\x1b[?7h"},
        {"cursor", "\x1b[?25l", "\x1b[?25h"},
        {"bracketed paste", "\x1b[?2004h", "\x1b[?2004l"},
        {"application keypad", "\x1b=", "\x1b>"},
        {"mouse clicks", "\x1b[?1000h", "\x1b[?1000l"},
        {"mouse drags", "\x1b[?1002h", "\x1b[?1002l"},
        {"mouse motion", "\x1b[?1003h", "\x1b[?1003l"},
        {"rxvt mouse cells", "\x1b[?1015h", "\x1b[?1015l"},
        {"SGR mouse", "\x1b[?1006h", "\x1b[?1006l"},
        {"kitty keys", "\x1b[>1u", "\x1b[<u"},
        {"modifyOtherKeys", "\x1b[>4;2m", "\x1b[>4m"},
        {"window title", "\x1b[22;0t", "\x1b[23;0t"},
    };
    const host::ModeSequences all = host::ModeSequencesFor(Everything());
    for (const Pair& pair : pairs) {
        EXPECT_NE(all.enter.find(pair.on), std::string::npos) << pair.what << " is not taken";
        EXPECT_NE(all.leave.find(pair.off), std::string::npos) << pair.what << " is not given back";
    }
    const host::ModeSequences none = host::ModeSequencesFor(host::TerminalProfile{});
    for (const Pair& pair : pairs) {
        const bool always = std::string(pair.what) == "alternate screen" || std::string(pair.what) == "auto-wrap" ||
                            std::string(pair.what) == "cursor" || std::string(pair.what) == "bracketed paste";
        EXPECT_EQ(none.enter.find(pair.on) != std::string::npos, always) << pair.what;
        EXPECT_EQ(none.leave.find(pair.off) != std::string::npos, always) << pair.what;
    }
}

TEST(TerminalModes, TheMouseModesGoFromTheLeastToTheMost) {
    // A terminal that knows a later mode takes it in place of the earlier:
    // any motion over drags over clicks, SGR reports over rxvt's.
    const std::string enter = host::ModeSequencesFor(Everything()).enter;
    const char* order[] = {"\x1b[?1000h", "\x1b[?1002h", "\x1b[?1003h", "\x1b[?1015h", "\x1b[?1006h"};
    std::size_t last = 0;
    for (const char* mode : order) {
        const std::size_t at = enter.find(mode);
        ASSERT_NE(at, std::string::npos) << mode + 2;
        EXPECT_GT(at, last) << mode + 2;
        last = at;
    }
}

}  // namespace
}  // namespace hosttest
