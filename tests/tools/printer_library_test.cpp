// The starter library as the build makes it: every description opens in
// the facility (listed with its label, loaded, every editor page shown) and
// holds the codes its printer's manual gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/scenario.h"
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
     {{1, 12, kValueColumn, "1B 40 1B 74 01"}, {2, 17, kValueColumn, "1B 45"}, {2, 12, kValueColumn, "1B 2D 01"}}},
    {"PROPRINT.MVP",
     "IBM Proprinter",
     "Yes",
     {{1, 12, kValueColumn, "12 1B 36"}, {2, 17, kValueColumn, "1B 45"}, {2, 19, kValueColumn, "1B 46"}}},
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

}  // namespace
