// The text form of a description: any file's bytes come back from its
// text, the text is stable, and a bad text is refused with its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/common/terminal_safe_text.h"
#include "tools/mvp/description_text.h"
#include "tools/mvp/record_fields.h"
#include "tools/mvp/record_rules.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Gives the record as a vector, since the cases also need files shorter and longer than a record.
Bytes Reset() {
    const mvp::RecordBytes record = mvp::ResetRecord();
    return Bytes(record.begin(), record.end());
}

// The offsets fit together without gaps: seven 16-byte pc labels from 0, seventeen 32-byte code
// strings from 112 (pc1 to pc7 from 368), 176 reserved bytes from 656, a 128-byte map for
// characters 80h to FFh from 832, and the 64-byte label from 960 to 1023.
constexpr std::size_t kMap = 832;
constexpr std::size_t kReserved = 656;
constexpr std::size_t kLabel = 960;
constexpr std::size_t kInitialize = 592;
constexpr std::size_t kBoldOn = 112;

// size may not exceed the length of bytes, as the end iterator is not checked.
Bytes Prefix(const Bytes& bytes, std::size_t size) { return Bytes(bytes.begin(), bytes.begin() + size); }

// Works on its own copy, so the caller's bytes stay as they were. Bytes of a field beyond those
// put keep their old values, and at() throws if the bytes would run past the end.
Bytes WithBytes(Bytes bytes, std::size_t offset, const Bytes& put) {
    for (std::size_t i = 0; i < put.size(); ++i) bytes.at(offset + i) = put[i];
    return bytes;
}

// The reset record holds the "Yes" map; this lays the "No" map over it and leaves the rest alone.
Bytes NoFilling() {
    Bytes bytes = Reset();
    const auto map = mvp::HighCharFilling(false);
    std::copy(map.begin(), map.end(), bytes.begin() + kMap);
    return bytes;
}

// Codes 00 to FE across the record's seventeen code strings, 32 to a field
// where they fit, so every value is stored somewhere.
Bytes EveryCodeValue() {
    // FFh is left out because it would end the string. The 255 values fill seven fields (00 to DF)
    // and 31 bytes of the eighth (E0 to FE, offsets 336 to 366); the byte at 367 keeps its reset
    // value.
    Bytes bytes = Reset();
    std::size_t value = 0;
    for (std::size_t field = 112; field < 656 && value < 0xFF; field += 32) {
        for (std::size_t i = 0; i < 32 && value < 0xFF; ++i) bytes[field + i] = static_cast<uint8_t>(value++);
    }
    return bytes;
}

// The standard fixes mt19937's sequence for a given seed, so a case has the same bytes on every
// run. The cast keeps the low 8 bits of each number.
Bytes Random(unsigned seed, std::size_t size) {
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(generator());
    return bytes;
}

// The text's first line, and the lines after the map of a record whose
// codes and pc labels are as a reset leaves them: each code string empty,
// each pc label "undefined" with no codes.
constexpr const char* kHeading = "# Miravo printer description\n";
constexpr const char* kResetCodesAndPcLabels =
    "initialize\n"
    "reset\n"
    "superscript-on\n"
    "superscript-off\n"
    "subscript-on\n"
    "subscript-off\n"
    "underline-on\n"
    "underline-off\n"
    "bold-on\n"
    "bold-off\n"
    "pc1             \"undefined\"\n"
    "pc2             \"undefined\"\n"
    "pc3             \"undefined\"\n"
    "pc4             \"undefined\"\n"
    "pc5             \"undefined\"\n"
    "pc6             \"undefined\"\n"
    "pc7             \"undefined\"\n";

// name goes into the failure messages, to tell which case of the table broke.
struct RoundTrip {
    const char* name;
    Bytes file;
};

TEST(DescriptionText, ShowThenBuildGivesTheSameBytes) {
    Bytes customMap = Reset();
    customMap[kMap + 0] = 0x43;     // character 128 sent as C: shown as No
    customMap[kMap + 0x52] = 0x2A;  // and 210 as *
    Bytes tails = WithBytes(Reset(), kLabel, {'A', 'B', 0, 'T', 'A', 'I', 'L'});
    tails[kInitialize] = 0x1B;
    tails[kInitialize + 1] = 0xFF;
    tails[kInitialize + 2] = 0x07;  // a byte after the end mark
    tails[3] = 0;                   // pc1's label cut, "ined" left after it
    // An OSC, an SGR and a CSI (as the byte 9Bh and in UTF-8) in the label
    // and in pc1's label: the text spells them out like every other byte.
    const Bytes hostile = {0x1B, ']', '0', ';', 't', 0x07, 0x1B, '[', '3', '1', 'm', 0x9B, 0xC2, 0x9B, 0x7F, 0};
    const Bytes controlsInLabels = WithBytes(WithBytes(Reset(), kLabel, hostile), 0, hostile);
    const std::vector<RoundTrip> cases = {
        {"reset record", Reset()},
        {"No filling", NoFilling()},
        {"custom map", customMap},
        {"every code value", EveryCodeValue()},
        {"reserved bytes set", WithBytes(Reset(), kReserved, Random(1, 176))},
        {"tails after the ends", tails},
        {"label of 60 and no NUL", WithBytes(Reset(), kLabel, Bytes(64, 'L'))},
        {"quotes and backslashes", WithBytes(Reset(), kLabel, {'"', '\\', 0x82, 0x01, 0})},
        {"controls in the labels", controlsInLabels},
        {"short file", Prefix(Reset(), 700)},
        {"empty file", {}},
        {"file longer than a record", Random(2, 1100)},
        {"random record 1", Random(3, 1024)},
        {"random record 2", Random(4, 1024)},
        {"all zero", Bytes(1024, 0)},
        {"all FF", Bytes(1024, 0xFF)},
    };
    for (const RoundTrip& c : cases) {
        const std::string text = mvp::DescriptionToText(c.file);
        const mvp::BuiltFile built = mvp::DescriptionFromText(text);
        ASSERT_TRUE(built.ok()) << c.name << ": " << built.errors.front().line << ":" << built.errors.front().column
                                << " " << built.errors.front().message << "\n"
                                << text;
        EXPECT_EQ(built.bytes, c.file) << c.name << "\n" << text;
        EXPECT_EQ(mvp::DescriptionToText(built.bytes), text) << c.name;
        // mvp show writes the text on the user's terminal.
        EXPECT_EQ(mvtest::FirstUnsafeByte(text, "\n"), std::string::npos) << c.name << "\n" << text;
    }
}

TEST(DescriptionText, TheResetRecordReadsAsItsFieldsAlone) {
    EXPECT_EQ(mvp::DescriptionToText(Reset()), std::string(kHeading) +
                                                   "label           \"\"\n"
                                                   "ibm-graphics    yes\n" +
                                                   kResetCodesAndPcLabels);
}

// A map that is neither filling: only the entries that differ from "Yes",
// in order, each with its character and what is sent for it as a comment,
// and nothing about the bytes the fillings agree on.
TEST(DescriptionText, ACustomMapReadsAsTheEntriesThatDiffer) {
    Bytes bytes = WithBytes(Reset(), kLabel, {'M', 'a', 'p', 'p', 'e', 'd', 0});
    bytes[kMap + 0x52] = 0x2A;  // character D2h sent as *
    bytes[kMap + 0x00] = 0x43;  // and 80h as C
    bytes[kMap + 0x01] = 0x20;  // 81h as a space
    bytes[kMap + 0x03] = 0xE1;  // 83h as a code page byte
    bytes[kMap + 0x04] = 0x23;  // 84h as the byte that starts a comment
    EXPECT_EQ(mvp::DescriptionToText(bytes),
              std::string(kHeading) +
                  "label           \"Mapped\"\n"
                  "ibm-graphics    map  ; shown as No, entries that differ from Yes follow\n"
                  "char            80 43  ; Ç → C\n"
                  "char            81 20  ; ü → SP\n"
                  "char            83 E1  ; â → ß\n"
                  "char            84 23  ; ä → #\n"
                  "char            D2 2A  ; ╥ → *\n" +
                  kResetCodesAndPcLabels);
    // The comment is a reading, never read: the codes alone say what is sent.
    const mvp::BuiltFile built =
        mvp::DescriptionFromText("ibm-graphics map\nchar 82 65  ; é → x, \" # ; \\x41 \u263A\n");
    ASSERT_TRUE(built.ok()) << built.errors.front().message;
    EXPECT_EQ(built.bytes[kMap + 0x02], 0x65);
}

// Labels are code page 437 in the file, as the facility shows and stores
// what is typed, and UTF-8 in the text: each byte from 80h is its character,
// each character one byte, the limits counted in bytes of the file.
TEST(DescriptionText, LabelsAreCodePage437InTheFileAndUtf8InTheText) {
    // "Épson é ß" and pc1 "Ünd" as the facility stores them.
    const Bytes label = {0x90, 'p', 's', 'o', 'n', ' ', 0x82, ' ', 0xE1};
    Bytes pcLabel(16, 0xFF);  // as the pc-name prompt stores it: the text, its NUL, FFh
    pcLabel[0] = 0x9A;
    pcLabel[1] = 'n';
    pcLabel[2] = 'd';
    pcLabel[3] = 0;
    const Bytes stored = WithBytes(WithBytes(Reset(), kLabel, label), 0, pcLabel);

    const mvp::BuiltFile built = mvp::DescriptionFromText("label \"Épson é ß\"\npc1 \"Ünd\"\n");
    ASSERT_TRUE(built.ok()) << built.errors.front().message;
    EXPECT_EQ(built.bytes, stored);
    const std::string text = mvp::DescriptionToText(stored);
    EXPECT_NE(text.find("label           \"Épson é ß\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("pc1             \"Ünd\"\n"), std::string::npos) << text;

    struct Case {
        const char* text;
        Bytes label;
    };
    const std::vector<Case> cases = {
        {"label \"\\x82t\\xE9\"", {0x82, 't', 0xE9}},                      // escapes still give any byte
        {"label \"\u03B2 \u03BC \u2126\"", {0xE1, ' ', 0xE6, ' ', 0xEA}},  // the look-alikes a keyboard sends
        {"label \"░▒▓ ╔═╗ \u00A0\"", {0xB0, 0xB1, 0xB2, ' ', 0xC9, 0xCD, 0xBB, ' ', 0xFF}},
    };
    for (const Case& c : cases) {
        const mvp::BuiltFile read = mvp::DescriptionFromText(c.text);
        ASSERT_TRUE(read.ok()) << c.text << ": " << read.errors.front().message;
        EXPECT_EQ(Bytes(read.bytes.begin() + kLabel, read.bytes.begin() + kLabel + c.label.size()), c.label) << c.text;
        EXPECT_EQ(read.bytes[kLabel + c.label.size()], 0) << c.text;
    }
    // Controls stay escaped: the text shows what the file holds.
    EXPECT_NE(
        mvp::DescriptionToText(WithBytes(Reset(), kLabel, {0x01, 0x82, 0x7F, 0x1B, 0})).find("\"\\x01é\\x7F\\x1B\""),
        std::string::npos);

    // Every byte from 80h in one label or another comes back from its text.
    Bytes high = Reset();
    for (std::size_t i = 0; i < mv::LabelLength; ++i) high[kLabel + i] = static_cast<uint8_t>(0x80 + i);
    for (std::size_t i = mv::LabelLength; i < 0x80; ++i) {
        const std::size_t pc = (i - mv::LabelLength) / mv::PcLabelLength;
        high[pc * 16 + (i - mv::LabelLength) % mv::PcLabelLength] = static_cast<uint8_t>(0x80 + i);
    }
    for (std::size_t pc = 0; pc < 7; ++pc) high[pc * 16 + 15] = 0;
    const std::string highText = mvp::DescriptionToText(high);
    EXPECT_EQ(highText.find("\\x"), std::string::npos) << highText;
    const mvp::BuiltFile highBack = mvp::DescriptionFromText(highText);
    ASSERT_TRUE(highBack.ok()) << highBack.errors.front().message;
    EXPECT_EQ(highBack.bytes, high);
}

// The limits are the file's bytes: 60 é (120 bytes of UTF-8) fit a label,
// 15 ü a pc label; one more does not.
TEST(DescriptionText, LabelLimitsCountCodePageBytes) {
    auto repeated = [](const char* character, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < times; ++i) text += character;
        return text;
    };
    const mvp::BuiltFile full =
        mvp::DescriptionFromText("label \"" + repeated("é", 60) + "\"\npc7 \"" + repeated("ü", 15) + "\" 0F\n");
    ASSERT_TRUE(full.ok()) << full.errors.front().message;
    EXPECT_EQ(Bytes(full.bytes.begin() + kLabel, full.bytes.begin() + kLabel + 61), [] {
        Bytes expected(60, 0x82);
        expected.push_back(0);
        return expected;
    }());
    EXPECT_EQ(Bytes(full.bytes.begin() + 96, full.bytes.begin() + 112), [] {
        Bytes expected(15, 0x81);
        expected.push_back(0);
        return expected;
    }());

    const mvp::BuiltFile label = mvp::DescriptionFromText("label \"" + repeated("é", 61) + "\"");
    ASSERT_EQ(label.errors.size(), 1u);
    EXPECT_EQ(label.errors[0].column, 7u);
    EXPECT_EQ(label.errors[0].message, "a label holds at most 60 characters of code page 437, found 61");
    const mvp::BuiltFile pc = mvp::DescriptionFromText("pc2 \"" + repeated("ü", 16) + "\"");
    ASSERT_EQ(pc.errors.size(), 1u);
    EXPECT_EQ(pc.errors[0].message, "a pc label holds at most 15 characters of code page 437, found 16");
}

TEST(DescriptionText, CodesReadWithTheirAsciiAndOddBytesAsRawLines) {
    Bytes bytes = WithBytes(NoFilling(), kLabel, {'E', 'p', 's', 'o', 'n', 0});
    // No end mark is needed: the field was empty, so FFh already follows the two codes.
    bytes = WithBytes(bytes, kInitialize, {0x1B, 0x40});
    bytes = WithBytes(bytes, kBoldOn, {0x1B, 0x45, 0x20, 0x7F, 0x82});
    // Offset 16 is pc2's label. "Cond" and its NUL cover the first five characters of "undefined",
    // so "ined" stays behind the end. The checks below search for single lines, which leaves room
    // for the raw line this needs.
    bytes = WithBytes(bytes, 16, {'C', 'o', 'n', 'd', 0});
    // The pc code strings start at 368 with 32 bytes each, so pc2's are at 400.
    bytes = WithBytes(bytes, 368 + 32, {0x0F});
    bytes[kReserved + 3] = 0x00;
    bytes[kReserved + 4] = 0x01;
    const std::string text = mvp::DescriptionToText(bytes);
    EXPECT_NE(text.find("label           \"Epson\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ibm-graphics    no\n"), std::string::npos) << text;
    EXPECT_NE(text.find("initialize      1B 40  ; ESC @\n"), std::string::npos) << text;
    EXPECT_NE(text.find("bold-on         1B 45 20 7F 82  ; ESC E SP DEL 82h\n"), std::string::npos) << text;
    EXPECT_NE(text.find("pc2             \"Cond\"  0F  ; SI\n"), std::string::npos) << text;
    // 656 + 3 is 659, or 0293h. The two neighbouring bytes share one raw line, which gives the
    // offset of the first.
    EXPECT_NE(text.find("raw 0293 00 01\n"), std::string::npos) << text;
}

// Lines and columns count from 1. says is a part of the message, not the whole of it.
struct BadText {
    const char* text;
    std::size_t line;
    std::size_t column;
    const char* says;
};

TEST(DescriptionText, BuildRefusesABadTextWithItsLineAndColumn) {
    const std::string thirtyThree = [] {
        std::string codes;
        for (int i = 0; i < 33; ++i) codes += " 41";
        return "reset" + codes;
    }();
    const std::vector<BadText> cases = {
        {"initialize 1B FF", 1, 15, "FF ends a code string"},
        {"# a comment\ninitialize 1B 100", 2, 15, "two hexadecimal digits"},
        {thirtyThree.c_str(), 1, 103, "at most 32 codes"},
        {"label \"0123456789012345678901234567890123456789012345678901234567890\"", 1, 7, "at most 60 characters"},
        {"\n\nbold 1B 45", 3, 1, "unknown key \"bold\""},
        {"pc3 \"sixteen letters!\" 0F", 1, 5, "at most 15 characters"},
        {"pc8 \"x\"", 1, 1, "unknown key"},
        {"label \"open", 1, 7, "no closing double quote"},
        {"label \"a\\qb\"", 1, 9, "expected \\\""},
        {"ibm-graphics maybe", 1, 14, "yes, no or map"},
        {"reset 1B\nreset 1B", 2, 1, "given twice"},
        // What a message quotes from the text cannot reach the terminal as control codes.
        {"\x1B]0;x\x07", 1, 1, "unknown key \"\\x1B]0\""},
        {"reset 1B \x1B[2J", 1, 10, "found \"\\x1B[2J\""},
        {"label \"x\" 41", 1, 11, "end of the line"},
        {"char 90 41", 1, 1, "need \"ibm-graphics map\""},
        {"ibm-graphics map\nchar 7F 41", 2, 6, "from 80 to FF"},
        {"raw 0400 00", 1, 5, "0000 to 03FF"},
        {"raw 03FF 00 01", 1, 13, "beyond the record"},
        {"size 1024", 1, 6, "shorter than a record"},
        {"size 10\nraw 0010 00", 2, 1, "beyond the file's size"},
        {"label \"a\\x00b\"", 1, 7, "cannot hold a NUL"},
        // A label's characters must have a code page 437 form; columns count characters, not bytes.
        {"label \"snow \u2603\"", 1, 13, "U+2603 \"\u2603\" has no code page 437 form"},
        {"label \"\u00E9\u00E9\u20AC\"", 1, 10, "U+20AC \"\u20AC\" has no code page 437 form"},
        {"label \"Epson\"\npc2 \"a\u20AC\"", 2, 7, "U+20AC"},
        {"label \"\u00E9\" 41", 1, 11, "end of the line"},
        {"label \"\u263A\"", 1, 8, "no code page 437 form"},  // the glyph of 01h: a control is \x01
        {"label \"\xC2\x9B\"", 1, 8, "U+009B \"\\xC2\\x9B\" has no code page 437 form"},
        {"label \"ok\xC3(\"", 1, 10, "expected UTF-8, found the byte C3h"},
    };
    for (const BadText& c : cases) {
        const mvp::BuiltFile built = mvp::DescriptionFromText(c.text);
        ASSERT_FALSE(built.ok()) << c.text;
        EXPECT_EQ(built.errors.front().line, c.line) << c.text;
        EXPECT_EQ(built.errors.front().column, c.column) << c.text << ": " << built.errors.front().message;
        EXPECT_NE(built.errors.front().message.find(c.says), std::string::npos)
            << c.text << ": " << built.errors.front().message;
        EXPECT_TRUE(built.bytes.empty()) << c.text;
    }
    // An unknown key is refused as unknown each time it comes, never as given twice.
    const mvp::BuiltFile twice = mvp::DescriptionFromText("bold 1B\nbold 1B\n");
    ASSERT_EQ(twice.errors.size(), 2u);
    EXPECT_EQ(twice.errors[1].line, 2u);
    EXPECT_EQ(twice.errors[1].message, "unknown key \"bold\"");
}

TEST(DescriptionText, KeysLeftOutKeepTheResetValues) {
    // Covers a line ended by CR LF, as DOS editors write it, and a comment after a value.
    const mvp::BuiltFile built = mvp::DescriptionFromText("label \"Plain\"\r\nibm-graphics no ; comment\n");
    ASSERT_TRUE(built.ok());
    // No NUL is put after the name: the reset label is empty, so one follows already.
    Bytes expected = WithBytes(NoFilling(), kLabel, {'P', 'l', 'a', 'i', 'n'});
    EXPECT_EQ(built.bytes, expected);
    // 12 characters and three spaces make 15, the longest pc label; the spaces must be kept.
    const mvp::BuiltFile pcLabel = mvp::DescriptionFromText("pc1 \"Condensed on   \" 0F");
    ASSERT_TRUE(pcLabel.ok());
    // As the pc-name prompt stores it: 15 characters and the NUL fill the field.
    EXPECT_EQ(Bytes(pcLabel.bytes.begin(), pcLabel.bytes.begin() + 16),
              Bytes({'C', 'o', 'n', 'd', 'e', 'n', 's', 'e', 'd', ' ', 'o', 'n', ' ', ' ', ' ', 0}));
    EXPECT_EQ(pcLabel.bytes[368], 0x0F);
    // The code is followed at once by the end mark.
    EXPECT_EQ(pcLabel.bytes[369], 0xFF);
}

TEST(DescriptionText, EmptyFieldsReadAsEmpty) {
    // A field written with nothing in it: the label all NULs, the code string
    // all end markers, the pc label empty and ended.
    const mvp::BuiltFile built = mvp::DescriptionFromText("label \"\"\ninitialize\npc1 \"\"\n");
    ASSERT_TRUE(built.ok());
    // The NUL replaces the "u" of "undefined": an empty label in the text is a value and does not
    // mean the reset one.
    EXPECT_EQ(built.bytes[0], 0);
    // A text with no keys is valid and gives a full record.
    const mvp::BuiltFile reset = mvp::DescriptionFromText("");
    ASSERT_TRUE(reset.ok());
    EXPECT_EQ(built.bytes.size(), reset.bytes.size());
    const mvp::BuiltFile again = mvp::DescriptionFromText(mvp::DescriptionToText(built.bytes));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.bytes, built.bytes);
}

// reasons is the complete list in the order reported; for a sound file it is empty.
struct Broken {
    const char* name;
    Bytes file;
    std::vector<std::string> reasons;
};

TEST(RecordRules, CheckNamesEveryBrokenRule) {
    Bytes afterEnd = Reset();
    // Initialize is empty and ends at 592, so this byte at 597 (0255h) is behind the end.
    afterEnd[kInitialize + 5] = 0x00;
    Bytes pcCodes = Reset();
    // 368 + 6 * 32 + 31 is 591 (024Fh), the last byte of pc7's codes, just before Initialize.
    pcCodes[368 + 6 * 32 + 31] = 0x41;
    Bytes pcLabel = Reset();
    // Fills all 16 bytes of pc3's label, which leaves no place for the NUL.
    std::fill(pcLabel.begin() + 32, pcLabel.begin() + 48, 'x');
    // A code string of 32 codes fills its field and is sound without an end mark, whereas a label
    // needs its NUL. 61 letters leave room for the NUL but pass the limit of 60, so that case gets
    // a different reason from 64 letters.
    const std::vector<Broken> cases = {
        {"sound reset record", Reset(), {}},
        {"32 codes, no end mark", WithBytes(Reset(), kInitialize, Bytes(32, 0x41)), {}},
        {"short", Prefix(Reset(), 1000), {"is 1000 bytes long, not 1024"}},
        {"long", Random(5, 1025), {}},  // its reasons depend on its bytes; the size comes first
        {"byte after the end", afterEnd, {"initialize has bytes other than FFh after its end (first at offset 0255h)"}},
        {"pc7 codes", pcCodes, {"the pc7 codes has bytes other than FFh after its end (first at offset 024Fh)"}},
        {"label without NUL", WithBytes(Reset(), kLabel, Bytes(64, 'L')), {"the label has no NUL within its 64 bytes"}},
        {"label of 61", WithBytes(Reset(), kLabel, Bytes(61, 'L')), {"the label is longer than 60 characters"}},
        {"pc3 label without NUL", pcLabel, {"the pc3 label has no NUL within its 16 bytes"}},
    };
    for (const Broken& c : cases) {
        const std::vector<std::string> reasons = mvp::BrokenRecordRules(c.file);
        // Made a std::string because == on two char pointers would compare addresses, not letters.
        if (std::string(c.name) == "long") {
            ASSERT_FALSE(reasons.empty());
            EXPECT_EQ(reasons.front(), "is 1025 bytes long, not 1024");
            continue;
        }
        EXPECT_EQ(reasons, c.reasons) << c.name;
    }
}

}  // namespace
