// The starter library as the build makes it: every description opens in
// the facility (listed with its label, loaded, every editor page shown),
// holds the codes its printer's manual gives and nothing else, and sends
// each character of 128 to 255 as something its printer prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos/code_page.h"
#include "tests/support/scenario.h"
#include "tools/mvp/record_fields.h"
#include "tools/mvp/record_rules.h"

namespace {

using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;

constexpr int kValueColumn = 23;
constexpr int kLabelRow = 8;
constexpr int kLabelColumn = 13;

std::string Trimmed(const Screen& screen, int row, int column) {
    std::string text = screen.Text(row, column, 81 - column);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::vector<uint8_t> BuiltDescription(const std::string& name) {
    const std::string path = std::string(MVINST_BUILD_DIRECTORY) + "/printers/" + name;
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a screen shows at a row of one editor page.
struct Shown {
    int page;  // 1 to 5
    int row;
    int column;
    std::string text;
};

struct LibraryPrinter {
    const char* file;
    const char* label;
    const char* ibmGraphics;  // as page 1 shows it
    std::vector<Shown> codes;
};

// Rows of the editor's pages: page 1 Initialize 12, Reset 14, Superscript
// 17 and 19; page 2 Subscript 7 and 9, Underline 12 and 14, Bold 17 and 19;
// page 3 pc1 label 7 and codes 9.
const std::vector<LibraryPrinter> kLibrary = {
    {"EPSON9.MVP",
     "Epson ESC/P 9-pin (FX, LX)",
     "No ",
     {{1, 12, kValueColumn, "1B 40"},  // ESC @
      {1, 17, kValueColumn, "1B 53 00"},
      {1, 19, kValueColumn, "1B 54"},
      {2, 7, kValueColumn, "1B 53 01"},
      {2, 12, kValueColumn, "1B 2D 01"},
      {2, 14, kValueColumn, "1B 2D 00"},
      {2, 17, kValueColumn, "1B 45"},
      {2, 19, kValueColumn, "1B 46"},
      {3, 9, kValueColumn, "0F"}}},  // SI, condensed
    {"EPSON24.MVP",
     "Epson ESC/P2 24-pin (LQ)",
     "Yes",
     {{1, 12, kValueColumn, "1B 40 1B 36 1B 74 01"},
      {2, 17, kValueColumn, "1B 45"},
      {2, 12, kValueColumn, "1B 2D 01"}}},
    {"PROPRINT.MVP",
     "IBM Proprinter",
     "Yes",
     {{1, 12, kValueColumn, "12 1B 36"},
      {1, 14, kValueColumn, "12 1B 57 00 1B 46 1B 48 1B 2D 00 1B 54"},  // Reset: everything off
      {2, 17, kValueColumn, "1B 45"},
      {2, 19, kValueColumn, "1B 46"}}},
    {"LASERJET.MVP",
     "HP LaserJet (PCL 5)",
     "Yes",
     {{1, 14, kValueColumn, "1B 45"},  // ESC E, printer reset
      {1, 12, kValueColumn, "1B 45 1B 28 31 30 55"},
      {2, 17, kValueColumn, "1B 28 73 33 42"},
      {2, 12, kValueColumn, "1B 26 64 30 44"}}},
    {"PLAIN.MVP", "Plain text printer, no codes", "No ", {{1, 12, kValueColumn, ""}, {2, 17, kValueColumn, ""}}},
};

TEST(PrinterLibrary, EveryDescriptionOpensInTheFacilityWithItsManualsCodes) {
    for (const LibraryPrinter& printer : kLibrary) {
        const std::vector<uint8_t> image = BuiltDescription(printer.file);
        ASSERT_EQ(image.size(), 1024u) << printer.file << " was not built";
        EXPECT_EQ(mvp::BrokenRecordRules(image), std::vector<std::string>{}) << printer.file;
        TempDirectory home;
        home.Write(printer.file, image);
        Scenario scenario;
        scenario.Drive('D', home.Path()).CurrentDirectory('D', "\\").Environment("MV=D:\\");
        // Modify, the home offered, the only file chosen; then every page.
        scenario.Keys("y2\r").Snapshot("list").Keys("\r").Snapshot("page 1");
        for (int page = 2; page <= 5; ++page) scenario.Key(PcKey::GreyPgDn).Snapshot("page " + std::to_string(page));
        scenario.Keys("\x1b").Snapshot("left");
        const Outcome outcome = scenario.Run();

        const Screen& list = outcome.At("list");
        EXPECT_EQ(list.Text(9, 20, static_cast<int>(std::string(printer.label).size()) + 1),
                  std::string(printer.label) + " ")
            << list.Dump();
        const Screen& first = outcome.At("page 1");
        EXPECT_EQ(Trimmed(first, kLabelRow, kLabelColumn), printer.label) << first.Dump();
        EXPECT_EQ(first.Text(9, 56, 3), printer.ibmGraphics) << printer.file;
        for (int page = 1; page <= 5; ++page) {
            const Screen& shown = outcome.At("page " + std::to_string(page));
            EXPECT_EQ(shown.Text(3, 32, 17), "Page " + std::to_string(page) + " of 5 pages") << shown.Dump();
        }
        for (const Shown& code : printer.codes) {
            const Screen& shown = outcome.At("page " + std::to_string(code.page));
            EXPECT_EQ(Trimmed(shown, code.row, code.column), code.text)
                << printer.file << " page " << code.page << " row " << code.row << "\n"
                << shown.Dump();
        }
        // Nothing changed, so leaving asks nothing and the file is untouched.
        EXPECT_EQ(outcome.At("left").Text(22, 37, 8), " Choose ") << outcome.At("left").Dump();
        EXPECT_EQ(home.Read(printer.file), image);
    }
}

// Each code of each description against its manual's command: one row per
// code, naming the command as the manual does. A field no row names must be
// empty, so a code added without its manual's word fails too.
struct ManualCode {
    const char* file;
    const char* field;  // as the text form names it: "initialize", "pc1"...
    const char* command;
    std::vector<uint8_t> codes;
    const char* pcLabel = nullptr;  // for pc1 to pc7
};

constexpr uint8_t ESC = 0x1B;
constexpr uint8_t SI = 0x0F;
constexpr uint8_t DC2 = 0x12;

const std::vector<ManualCode> kManualCodes = {
    // Epson ESC/P 2 (LQ user's guides, command summaries).
    {"EPSON24.MVP", "initialize", "ESC @ / ESC 6 / ESC t 1", {ESC, '@', ESC, '6', ESC, 't', 1}},
    {"EPSON24.MVP", "reset", "ESC @", {ESC, '@'}},
    {"EPSON24.MVP", "superscript-on", "ESC S 0", {ESC, 'S', 0}},
    {"EPSON24.MVP", "superscript-off", "ESC T", {ESC, 'T'}},
    {"EPSON24.MVP", "subscript-on", "ESC S 1", {ESC, 'S', 1}},
    {"EPSON24.MVP", "subscript-off", "ESC T", {ESC, 'T'}},
    {"EPSON24.MVP", "underline-on", "ESC - 1", {ESC, '-', 1}},
    {"EPSON24.MVP", "underline-off", "ESC - 0", {ESC, '-', 0}},
    {"EPSON24.MVP", "bold-on", "ESC E", {ESC, 'E'}},
    {"EPSON24.MVP", "bold-off", "ESC F", {ESC, 'F'}},
    {"EPSON24.MVP", "pc1", "SI", {SI}, "Condensed on   "},
    {"EPSON24.MVP", "pc2", "DC2", {DC2}, "Condensed off  "},
    {"EPSON24.MVP", "pc3", "ESC 4", {ESC, '4'}, "Italic on      "},
    {"EPSON24.MVP", "pc4", "ESC 5", {ESC, '5'}, "Italic off     "},
    {"EPSON24.MVP", "pc5", "ESC x 1", {ESC, 'x', 1}, "Letter quality "},
    {"EPSON24.MVP", "pc6", "ESC x 0", {ESC, 'x', 0}, "Draft          "},
    {"EPSON24.MVP", "pc7", "ESC p 1", {ESC, 'p', 1}, "Proportional   "},
    // Epson 9-pin ESC/P (FX, LX): nothing of 80h and above is sent, so no
    // character table and no ESC 6.
    {"EPSON9.MVP", "initialize", "ESC @", {ESC, '@'}},
    {"EPSON9.MVP", "reset", "ESC @", {ESC, '@'}},
    {"EPSON9.MVP", "superscript-on", "ESC S 0", {ESC, 'S', 0}},
    {"EPSON9.MVP", "superscript-off", "ESC T", {ESC, 'T'}},
    {"EPSON9.MVP", "subscript-on", "ESC S 1", {ESC, 'S', 1}},
    {"EPSON9.MVP", "subscript-off", "ESC T", {ESC, 'T'}},
    {"EPSON9.MVP", "underline-on", "ESC - 1", {ESC, '-', 1}},
    {"EPSON9.MVP", "underline-off", "ESC - 0", {ESC, '-', 0}},
    {"EPSON9.MVP", "bold-on", "ESC E", {ESC, 'E'}},
    {"EPSON9.MVP", "bold-off", "ESC F", {ESC, 'F'}},
    {"EPSON9.MVP", "pc1", "SI", {SI}, "Condensed on   "},
    {"EPSON9.MVP", "pc2", "DC2", {DC2}, "Condensed off  "},
    {"EPSON9.MVP", "pc3", "ESC 4", {ESC, '4'}, "Italic on      "},
    {"EPSON9.MVP", "pc4", "ESC 5", {ESC, '5'}, "Italic off     "},
    {"EPSON9.MVP", "pc5", "ESC W 1", {ESC, 'W', 1}, "Double wide on "},
    {"EPSON9.MVP", "pc6", "ESC W 0", {ESC, 'W', 0}, "Double wide off"},
    {"EPSON9.MVP", "pc7", "ESC M", {ESC, 'M'}, "Elite 12 cpi   "},
    // IBM Proprinter: Reset turns off all that pc1 to pc7, Bold, Underline
    // and the scripts turn on.
    {"PROPRINT.MVP", "initialize", "DC2 / ESC 6", {DC2, ESC, '6'}},
    {"PROPRINT.MVP",
     "reset",
     "DC2 / ESC W 0 / ESC F / ESC H / ESC - 0 / ESC T",
     {DC2, ESC, 'W', 0, ESC, 'F', ESC, 'H', ESC, '-', 0, ESC, 'T'}},
    {"PROPRINT.MVP", "superscript-on", "ESC S 0", {ESC, 'S', 0}},
    {"PROPRINT.MVP", "superscript-off", "ESC T", {ESC, 'T'}},
    {"PROPRINT.MVP", "subscript-on", "ESC S 1", {ESC, 'S', 1}},
    {"PROPRINT.MVP", "subscript-off", "ESC T", {ESC, 'T'}},
    {"PROPRINT.MVP", "underline-on", "ESC - 1", {ESC, '-', 1}},
    {"PROPRINT.MVP", "underline-off", "ESC - 0", {ESC, '-', 0}},
    {"PROPRINT.MVP", "bold-on", "ESC E", {ESC, 'E'}},
    {"PROPRINT.MVP", "bold-off", "ESC F", {ESC, 'F'}},
    {"PROPRINT.MVP", "pc1", "SI", {SI}, "Condensed on   "},
    {"PROPRINT.MVP", "pc2", "DC2", {DC2}, "Condensed off  "},
    {"PROPRINT.MVP", "pc3", "ESC W 1", {ESC, 'W', 1}, "Double wide on "},
    {"PROPRINT.MVP", "pc4", "ESC W 0", {ESC, 'W', 0}, "Double wide off"},
    {"PROPRINT.MVP", "pc5", "ESC :", {ESC, ':'}, "Elite 12 cpi   "},
    {"PROPRINT.MVP", "pc6", "ESC G", {ESC, 'G'}, "Double strike  "},
    {"PROPRINT.MVP", "pc7", "ESC H", {ESC, 'H'}, "Dbl strike off "},
    // HP PCL 5: every user code one that may come in mid-text.
    {"LASERJET.MVP", "initialize", "ESC E / ESC ( 10U", {ESC, 'E', ESC, '(', '1', '0', 'U'}},
    {"LASERJET.MVP", "reset", "ESC E", {ESC, 'E'}},
    {"LASERJET.MVP", "superscript-on", "ESC & a -60 V", {ESC, '&', 'a', '-', '6', '0', 'V'}},
    {"LASERJET.MVP", "superscript-off", "ESC & a +60 V", {ESC, '&', 'a', '+', '6', '0', 'V'}},
    {"LASERJET.MVP", "subscript-on", "ESC & a +60 V", {ESC, '&', 'a', '+', '6', '0', 'V'}},
    {"LASERJET.MVP", "subscript-off", "ESC & a -60 V", {ESC, '&', 'a', '-', '6', '0', 'V'}},
    {"LASERJET.MVP", "underline-on", "ESC & d 0 D", {ESC, '&', 'd', '0', 'D'}},
    {"LASERJET.MVP", "underline-off", "ESC & d @", {ESC, '&', 'd', '@'}},
    {"LASERJET.MVP", "bold-on", "ESC ( s 3 B", {ESC, '(', 's', '3', 'B'}},
    {"LASERJET.MVP", "bold-off", "ESC ( s 0 B", {ESC, '(', 's', '0', 'B'}},
    {"LASERJET.MVP", "pc1", "ESC ( s 1 S", {ESC, '(', 's', '1', 'S'}, "Italic on      "},
    {"LASERJET.MVP", "pc2", "ESC ( s 0 S", {ESC, '(', 's', '0', 'S'}, "Italic off     "},
    {"LASERJET.MVP", "pc3", "ESC ( s 16.67 H", {ESC, '(', 's', '1', '6', '.', '6', '7', 'H'}, "Compressed     "},
    {"LASERJET.MVP", "pc4", "ESC ( s 10 H", {ESC, '(', 's', '1', '0', 'H'}, "10 pitch       "},
    {"LASERJET.MVP", "pc5", "ESC ( s 12 H", {ESC, '(', 's', '1', '2', 'H'}, "12 pitch       "},
    {"LASERJET.MVP", "pc6", "ESC & l 8 D", {ESC, '&', 'l', '8', 'D'}, "8 lines/inch   "},
    {"LASERJET.MVP", "pc7", "ESC & l 6 D", {ESC, '&', 'l', '6', 'D'}, "6 lines/inch   "},
    // PLAIN has no codes at all: every field is empty.
};

struct BuiltRecord {
    mvp::RecordBytes bytes{};
    bool whole = false;
};

BuiltRecord BuiltRecordOf(const std::string& file) {
    const std::vector<uint8_t> image = BuiltDescription(file);
    BuiltRecord built;
    built.whole = image.size() == built.bytes.size();
    if (built.whole) std::copy(image.begin(), image.end(), built.bytes.begin());
    return built;
}

std::vector<uint8_t> CodesOfField(const mv::PrinterDescription& record, std::string_view field) {
    for (const mvp::CodeField& code : mvp::kCodeFields) {
        if (field == code.key) {
            const auto codes = mvp::CodesOf(record.*code.member);
            return {codes.begin(), codes.end()};
        }
    }
    for (std::size_t pc = 0; pc < mv::PcCodeCount; ++pc) {
        if (field == "pc" + std::to_string(pc + 1)) {
            const auto codes = mvp::CodesOf(record.pcCodes[pc]);
            return {codes.begin(), codes.end()};
        }
    }
    ADD_FAILURE() << "no field " << field;
    return {};
}

std::vector<std::string> FieldNames() {
    std::vector<std::string> names;
    for (const mvp::CodeField& code : mvp::kCodeFields) names.emplace_back(code.key);
    for (std::size_t pc = 1; pc <= mv::PcCodeCount; ++pc) names.push_back("pc" + std::to_string(pc));
    return names;
}

const std::array<const char*, 5> kLibraryFiles = {"EPSON24.MVP", "EPSON9.MVP", "PROPRINT.MVP", "LASERJET.MVP",
                                                  "PLAIN.MVP"};

TEST(PrinterLibrary, EveryCodeIsItsManualsCommandAndNoOtherCodeIsThere) {
    std::size_t rowsMet = 0;
    for (const char* file : kLibraryFiles) {
        const BuiltRecord built = BuiltRecordOf(file);
        ASSERT_TRUE(built.whole) << file << " was not built";
        const mv::PrinterDescription& record = mvp::AsDescription(built.bytes);
        for (const std::string& field : FieldNames()) {
            const auto row = std::find_if(kManualCodes.begin(), kManualCodes.end(), [&](const ManualCode& code) {
                return std::string_view(code.file) == file && field == code.field;
            });
            const std::vector<uint8_t> codes = CodesOfField(record, field);
            if (row == kManualCodes.end()) {
                EXPECT_EQ(codes, std::vector<uint8_t>{}) << file << " " << field << " holds codes no manual names";
                continue;
            }
            ++rowsMet;
            EXPECT_EQ(codes, row->codes) << file << " " << field << ": the manual's " << row->command;
            if (row->pcLabel != nullptr) {
                const std::size_t pc = std::stoul(field.substr(2)) - 1;
                const auto label = mvp::TextOf(record.pcLabel[pc], mv::PcLabelBytes, mv::PcLabelLength);
                EXPECT_EQ(std::string(label.begin(), label.end()), row->pcLabel) << file << " " << field;
            }
        }
    }
    // Every row names a file and a field that exist, each once.
    EXPECT_EQ(rowsMet, kManualCodes.size());
}

// What a description sends for the characters 128 to 255.
enum class MapKind { AsThemselves, PlainLetters };

struct LibraryMap {
    const char* file;
    MapKind kind;
};

const std::vector<LibraryMap> kLibraryMaps = {
    {"EPSON24.MVP", MapKind::AsThemselves},  {"PROPRINT.MVP", MapKind::AsThemselves},
    {"LASERJET.MVP", MapKind::AsThemselves}, {"EPSON9.MVP", MapKind::PlainLetters},
    {"PLAIN.MVP", MapKind::PlainLetters},
};

constexpr uint8_t kFirstHigh = 0x80;
constexpr uint8_t kNoBreakSpace = 0xFF;
constexpr uint8_t kBlank = 0x20;
constexpr uint8_t kLastPrintable = 0x7E;

char32_t UnicodeOf(uint8_t byte) { return pc::kCodePage437High[byte - kFirstHigh]; }

// The letters of code page 437, written as they look, by the plain letter
// each is to be sent as.
struct PlainLetter {
    char letter;
    const char* letters;  // UTF-8
};

const std::vector<PlainLetter> kPlainLetters = {
    {'a', "âäàåáæα"}, {'A', "ÄÅÆ"},  {'c', "ç"},  {'C', "Ç"},     {'e', "éêëèε"}, {'E', "É"}, {'i', "ïîìí"}, {'n', "ñ"},
    {'N', "Ñ"},       {'o', "ôöòó"}, {'O', "ÖΩ"}, {'u', "üûùúµ"}, {'U', "Ü"},     {'y', "ÿ"}, {'f', "ƒφ"},   {'F', "Φ"},
    {'s', "ßσ"},      {'S', "Σ"},    {'G', "Γ"},  {'p', "π"},     {'t', "τ"},     {'T', "Θ"}, {'d', "δ"},
};

// A letter by its Unicode block: Latin-1 and Latin Extended (but the signs
// × and ÷), Greek, and the micro sign, the Greek mu of code page 437.
constexpr char32_t kFirstLatinLetter = 0x00C0;  // À
constexpr char32_t kLastLatinExtended = 0x024F;
constexpr char32_t kFirstGreek = 0x0370;
constexpr char32_t kLastGreek = 0x03FF;
constexpr char32_t kMultiplication = 0x00D7;
constexpr char32_t kDivision = 0x00F7;
constexpr char32_t kMicro = 0x00B5;

bool IsLetter(char32_t character) {
    if (character == kMultiplication || character == kDivision) return false;
    return (character >= kFirstLatinLetter && character <= kLastLatinExtended) ||
           (character >= kFirstGreek && character <= kLastGreek) || character == kMicro;
}

// The box-drawing characters of code page 437: B3h to DAh, all of them in
// Unicode's Box Drawing block.
constexpr uint8_t kFirstBox = 0xB3;
constexpr uint8_t kLastBox = 0xDA;
constexpr char32_t kFirstBoxDrawing = 0x2500;
constexpr char32_t kLastBoxDrawing = 0x257F;

char PlainBoxCharacter(char32_t box) {
    switch (box) {
        case 0x2502:  // │
        case 0x2551:  // ║
            return '|';
        case 0x2500:  // ─
        case 0x2550:  // ═
            return '-';
        default:
            return '+';  // a corner or a junction
    }
}

TEST(PrinterLibrary, EachCharacterAbove127IsSentAsItselfOrAsItsPlainLetter) {
    for (const LibraryMap& library : kLibraryMaps) {
        const BuiltRecord built = BuiltRecordOf(library.file);
        ASSERT_TRUE(built.whole) << library.file << " was not built";
        const uint8_t* map = mvp::AsDescription(built.bytes).highCharMap;
        const auto sent = [&](uint8_t character) { return map[character - kFirstHigh]; };
        if (library.kind == MapKind::AsThemselves) {
            for (unsigned c = kFirstHigh; c <= 0xFF; ++c) EXPECT_EQ(sent(static_cast<uint8_t>(c)), c) << library.file;
            continue;
        }
        std::array<bool, mv::HighCharCount> checked{};
        for (const PlainLetter& plain : kPlainLetters) {
            std::string bytes;
            ASSERT_TRUE(pc::DosTextOf(plain.letters, bytes)) << plain.letters;
            for (const char byte : bytes) {
                const auto character = static_cast<uint8_t>(byte);
                EXPECT_EQ(sent(character), plain.letter) << library.file << " sends " << plain.letters << " (byte "
                                                         << int{character} << ") as " << int{sent(character)};
                checked[character - kFirstHigh] = true;
            }
        }
        for (unsigned c = kFirstHigh; c <= 0xFF; ++c) {
            const auto character = static_cast<uint8_t>(c);
            if (IsLetter(UnicodeOf(character))) {
                EXPECT_TRUE(checked[c - kFirstHigh]) << "the letter at byte " << c << " has no plain letter above";
            }
        }
        for (unsigned c = kFirstBox; c <= kLastBox; ++c) {
            const char32_t box = UnicodeOf(static_cast<uint8_t>(c));
            ASSERT_TRUE(box >= kFirstBoxDrawing && box <= kLastBoxDrawing)
                << "byte " << c << " is not a box-drawing character";
            EXPECT_EQ(sent(static_cast<uint8_t>(c)), PlainBoxCharacter(box)) << library.file << " byte " << c;
        }
        // Nothing is sent as a blank or a control byte, or as a byte of the
        // upper half a plain printer may take as a control code; but the
        // no-break space, which prints as a space.
        for (unsigned c = kFirstHigh; c < kNoBreakSpace; ++c) {
            const uint8_t byte = sent(static_cast<uint8_t>(c));
            EXPECT_TRUE(byte > kBlank && byte <= kLastPrintable)
                << library.file << " sends byte " << c << " as " << int{byte};
        }
        EXPECT_EQ(sent(kNoBreakSpace), kBlank) << library.file;
    }
}

}  // namespace
