// Control codes as a line of text: the text form of a code string in each
// entry mode, and the line parsed back into codes.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "editor/code_entry.h"
#include "tests/common/help_source.h"

namespace {

using mv::EntryMode;

// Fills the field with FFh first, so that fewer than 32 codes are followed by an end mark. Codes
// beyond the field are dropped.
mv::CodeString MakeCodes(const std::vector<uint8_t>& codes) {
    mv::CodeString string;
    std::memset(string.codes, 0xFF, sizeof(string.codes));
    for (std::size_t i = 0; i < codes.size() && i < sizeof(string.codes); ++i) string.codes[i] = codes[i];
    return string;
}

// The codes a reader sees: up to the first FFh or 32.
std::vector<uint8_t> ReadCodes(const mv::CodeString& string) {
    std::vector<uint8_t> codes;
    for (uint8_t code : string.codes) {
        if (code == 0xFF) break;
        codes.push_back(code);
    }
    return codes;
}

// The line is blank beyond the text because the parse may look there: the caret that ends "AB^"
// takes the next cell. The text must fit in CodeLineCells, as its full length is passed on.
mv::CodeString Parse(const std::string& text, EntryMode mode) {
    uint8_t line[mv::CodeLineCells];
    std::memset(line, ' ', sizeof(line));
    std::memcpy(line, text.data(), std::min(text.size(), sizeof(line)));
    mv::CodeString codes;
    std::memset(codes.codes, 0x11, sizeof(codes.codes));  // the parse must fill it first
    mv::ParseCodeLine(line, static_cast<uint16_t>(text.size()), mode, codes);
    return codes;
}

// The line starts full of 'x', so the check for blanks proves that CodeStringToText itself clears
// the cells behind its text. The returned string keeps the blank that follows the last number in
// the numeric modes.
std::string Text(const mv::CodeString& codes, EntryMode mode, uint16_t* written = nullptr) {
    uint8_t line[mv::CodeLineCells];
    std::memset(line, 'x', sizeof(line));
    uint16_t count = mv::CodeStringToText(codes, mode, line);
    if (written != nullptr) *written = count;
    for (uint16_t i = count; i < mv::CodeLineCells; ++i) EXPECT_EQ(line[i], ' ') << "cell " << i;
    return std::string(reinterpret_cast<const char*>(line), count);
}

std::string Numbers(int first, int count, const char* separator) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += separator;
        text += std::to_string(first + i);
    }
    return text;
}

TEST(CodesParse, LinesToCodesInEveryMode) {
    struct Case {
        EntryMode mode;
        std::string line;
        std::vector<uint8_t> codes;
    };
    // In the numeric modes each blank ends a number, even an empty one, so two blanks together or
    // one at the start give a code of 0. In ASCII a caret takes 40h from the character behind it,
    // modulo 256: "^[" is 5Bh - 40h = 1Bh, "^a" is 61h - 40h = 21h, and a caret before a blank is
    // 20h - 40h = E0h.
    const Case cases[] = {
        {EntryMode::Hexadecimal, "1B 40", {0x1B, 0x40}},
        {EntryMode::Hexadecimal, "1b 4", {0x1B, 0x04}},
        {EntryMode::Hexadecimal, "123", {0x23}},  // only the last two digits count
        {EntryMode::Hexadecimal, "1G", {0x10}},   // a wrong digit counts as 0
        {EntryMode::Hexadecimal, "1B  40", {0x1B, 0x00, 0x40}},
        {EntryMode::Hexadecimal, " 1B", {0x00, 0x1B}},
        {EntryMode::Hexadecimal, "", {}},
        {EntryMode::Hexadecimal, "FF 1B", {}},  // FFh ends the string at once
        {EntryMode::Hexadecimal, "0 1A 19", {0x00, 0x1A, 0x19}},
        {EntryMode::Decimal, "27 64", {27, 64}},
        {EntryMode::Decimal, "300", {44}},    // modulo 256
        {EntryMode::Decimal, "27x", {0x0E}},  // 270 modulo 256
        {EntryMode::Decimal, "0 123 19", {0, 123, 19}},
        {EntryMode::Decimal, "255 1", {}},
        {EntryMode::Decimal, "", {}},
        {EntryMode::Ascii, "^[@", {0x1B, 0x40}},
        {EntryMode::Ascii, "^[E", {0x1B, 0x45}},
        {EntryMode::Ascii, "A B", {0x41, 0x20, 0x42}},  // a blank inside the line is a code
        {EntryMode::Ascii, "^A", {0x01}},               // a typed caret starts a control code
        {EntryMode::Ascii, "^@^a", {0x00, 0x21}},
        {EntryMode::Ascii, "AB^", {0x41, 0x42, 0xE0}},  // a last caret takes the blank behind it
        {EntryMode::Ascii, "^CAB", {0x03, 0x41, 0x42}},
        {EntryMode::Ascii, "", {}},
    };
    for (const Case& c : cases) {
        mv::CodeString codes = Parse(c.line, c.mode);
        EXPECT_EQ(ReadCodes(codes), c.codes) << "mode " << static_cast<int>(c.mode) << " «" << c.line << "»";
        // Every byte after the end is FFh.
        for (std::size_t i = c.codes.size(); i < sizeof(codes.codes); ++i) {
            EXPECT_EQ(codes.codes[i], 0xFF) << "«" << c.line << "» byte " << i;
        }
    }
}

// Each line holds 33 codes, one more than the field. The first 32 must be kept in order and the
// last dropped, which leaves no room for an FFh.
TEST(CodesParse, OnlyThirtyTwoCodesAreStoredAndFillTheFieldWithoutAnEnd) {
    struct Case {
        EntryMode mode;
        std::string line;
        uint8_t first;
    };
    std::string hexLine;
    std::string asciiLine;
    // The hexadecimal line runs from 01 to 21. The ASCII line runs from '!' to 'A', so it holds
    // neither a blank nor a caret, which would take two characters for one code.
    for (int i = 0; i < 33; ++i) {
        const char* digits = "0123456789ABCDEF";
        hexLine += std::string(i > 0 ? " " : "") + digits[(i + 1) / 16] + digits[(i + 1) % 16];
        asciiLine += static_cast<char>('!' + i);
    }
    const Case cases[] = {
        {EntryMode::Hexadecimal, hexLine, 0x01},
        {EntryMode::Decimal, Numbers(100, 33, " "), 100},
        {EntryMode::Ascii, asciiLine, '!'},
    };
    for (const Case& c : cases) {
        mv::CodeString codes = Parse(c.line, c.mode);
        std::vector<uint8_t> read = ReadCodes(codes);
        // Stops here on a wrong count, because read[31] below would otherwise lie outside the
        // vector.
        ASSERT_EQ(read.size(), 32u) << "mode " << static_cast<int>(c.mode);
        EXPECT_EQ(read[0], c.first);
        EXPECT_EQ(read[31], static_cast<uint8_t>(c.first + 31)) << "mode " << static_cast<int>(c.mode);
    }
}

// The help of the Hexadecimal and Decimal entry gives examples of how a
// line is read, each on a line of its own: two blanks, the line as typed,
// an arrow, the codes stored. Each is read as the help says, and so is the
// line it gives for Esc E.
TEST(CodesParse, TheHelpsExamplesAreReadAsItSays) {
    const struct {
        int help;
        EntryMode mode;
        int base;
    } texts[] = {{807, EntryMode::Hexadecimal, 16}, {805, EntryMode::Decimal, 10}};
    const std::string arrow = " \u2192 ";
    for (const auto& t : texts) {
        SCOPED_TRACE("help " + std::to_string(t.help));
        std::istringstream lines(mvtest::HelpSourceText(t.help));
        std::string line;
        std::string previous;
        int examples = 0;
        bool escE = false;
        while (std::getline(lines, line)) {
            // This line is parsed whole, so it has to start in the first column: a leading blank
            // would be read as a code of 0.
            if (previous.ends_with("is typed as:")) {
                EXPECT_EQ(ReadCodes(Parse(line, t.mode)), (std::vector<uint8_t>{0x1B, 0x45})) << line;
                escE = true;
            }
            // Set after the test above, which needs the line before, and ahead of the continue, so
            // that skipped lines count as well.
            previous = line;
            const std::size_t at = line.find(arrow);
            if (!line.starts_with("  ") || at == std::string::npos) continue;
            // Drops the two leading blanks and the padding before the arrow, but keeps blanks
            // inside the line, which can stand for codes of their own.
            std::string typed = line.substr(2, at - 2);
            while (!typed.empty() && typed.back() == ' ') typed.pop_back();
            std::vector<uint8_t> stored;
            // The size of the arrow is in bytes, as is the position that find gives, so the two
            // can be added although the arrow is not ASCII.
            std::istringstream numbers(line.substr(at + arrow.size()));
            std::string number;
            while (numbers >> number) stored.push_back(static_cast<uint8_t>(std::stoi(number, nullptr, t.base)));
            EXPECT_EQ(ReadCodes(Parse(typed, t.mode)), stored) << "«" << typed << "»";
            ++examples;
        }
        // Without these two checks a help text worded or laid out differently would match nothing,
        // and the test would pass without having parsed a line.
        EXPECT_GE(examples, 2) << "the examples of how a line is read";
        EXPECT_TRUE(escE) << "the example of Esc E";
    }
}

TEST(CodesText, EachModeWritesItsOwnForm) {
    struct Case {
        std::vector<uint8_t> codes;
        EntryMode mode;
        std::string text;
    };
    // The numeric modes put a blank behind every code, the last included, and ASCII puts none.
    // Decimal numbers have no leading zeros, while hexadecimal ones have two digits. In ASCII a
    // code below 20h becomes a caret and the code plus 40h, so 1Fh is "^_"; 7Fh and B3h stand as
    // they are.
    const Case cases[] = {
        {{0x1B, 0x40}, EntryMode::Hexadecimal, "1B 40 "},
        {{0x1B, 0x40}, EntryMode::Decimal, "27 64 "},
        {{0x1B, 0x40}, EntryMode::Ascii, "^[@"},
        {{0x00, 0x0A, 0xFE}, EntryMode::Hexadecimal, "00 0A FE "},
        {{0, 9, 10, 99, 100, 254}, EntryMode::Decimal, "0 9 10 99 100 254 "},
        {{0x00, 0x01, 0x1F, 0x20, 0x7F, 0xB3}, EntryMode::Ascii, "^@^A^_ \x7F\xB3"},
        {{}, EntryMode::Hexadecimal, ""},
        {{}, EntryMode::Ascii, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(MakeCodes(c.codes), c.mode), c.text) << "mode " << static_cast<int>(c.mode);
    }
}

TEST(CodesText, TextAndParseGiveBackTheSameCodesInEveryMode) {
    std::vector<uint8_t> all32;
    // Gives 0, 8, 16 and so on to 248: never FFh, which would end the string, and never 5Eh, the
    // caret, so this sample can be tried in ASCII too.
    for (int i = 0; i < 32; ++i) all32.push_back(static_cast<uint8_t>(i * 8 % 255));
    const std::vector<uint8_t> samples[] = {{0x1B, 0x40}, {0x00}, {0x1B, 0x5E, 0x41}, all32};
    for (EntryMode mode : {EntryMode::Hexadecimal, EntryMode::Decimal, EntryMode::Ascii}) {
        for (const auto& codes : samples) {
            // Only the sample with the caret has three codes. ASCII would write 1B 5E 41 as
            // "^[^A", which reads back as 1B 01.
            if (mode == EntryMode::Ascii && codes.size() == 3) continue;  // a caret cannot stand for itself
            uint8_t line[mv::CodeLineCells];
            uint16_t written = mv::CodeStringToText(MakeCodes(codes), mode, line);
            // The editor's line ends at its last non-blank cell.
            uint16_t length = written;
            while (length > 0 && line[length - 1] == ' ') --length;
            mv::CodeString parsed;
            mv::ParseCodeLine(line, length, mode, parsed);
            EXPECT_EQ(ReadCodes(parsed), codes) << "mode " << static_cast<int>(mode) << " size " << codes.size();
        }
    }
}

// With all 32 places taken there is no FFh to stop at, so the conversion has to stop at the end of
// the field.
TEST(CodesText, ThirtyTwoCodesHaveNoEndMarkAndAllShow) {
    std::vector<uint8_t> codes;
    for (int i = 0; i < 32; ++i) codes.push_back(static_cast<uint8_t>(200 + i));
    uint16_t written = 0;
    std::string text = Text(MakeCodes(codes), EntryMode::Decimal, &written);
    // 32 codes of three digits, each with its blank: 32 * 4 = 128.
    EXPECT_EQ(written, 128);
    EXPECT_EQ(text, Numbers(200, 32, " ") + " ");
}

}  // namespace
