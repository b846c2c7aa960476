// The test page read back as a printer would take it: for every description
// of the starter library, and for descriptions made to show the edges (an
// empty code, a map that sends a control byte, a label that holds one).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/common/temp_directory.h"
#include "tests/tools/tool_run.h"
#include "tools/mvp/byte_reading.h"
#include "tools/mvp/record_fields.h"
#include "tools/mvp/test_page.h"

namespace {

using Bytes = std::vector<uint8_t>;
using mvtest::TempDirectory;

using mvp::kCarriageReturn;
using mvp::kFormFeed;
using mvp::kLineFeed;
// The attribute checks split a line at this word: what stands just before it must be the on code,
// what stands just after it the off code.
constexpr char kSample[] = "Sample";

// A file that cannot be opened gives an empty vector rather than an error, so a caller has to
// check the size before reading any field.
Bytes BuiltDescription(const std::string& name) {
    std::ifstream in(std::string(MVINST_BUILD_DIRECTORY) + "/printers/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes AsBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// An empty needle gives nothing, where std::search would report a match at once; an empty code
// therefore cannot pass as found. The check on `from` keeps the start iterator within the
// haystack.
std::optional<std::size_t> Find(const Bytes& haystack, const Bytes& needle, std::size_t from = 0) {
    if (needle.empty() || from > haystack.size()) return std::nullopt;
    const auto at =
        std::search(haystack.begin() + static_cast<std::ptrdiff_t>(from), haystack.end(), needle.begin(), needle.end());
    if (at == haystack.end()) return std::nullopt;
    return static_cast<std::size_t>(at - haystack.begin());
}

// The size is compared first because std::equal reads as many bytes as `start` has. An empty start
// matches anything, so a description without Initialize passes too.
bool StartsWith(const Bytes& bytes, const Bytes& start) {
    return bytes.size() >= start.size() && std::equal(start.begin(), start.end(), bytes.begin());
}

// Both are compared backwards from their last byte, which needs no offset; an empty end matches
// anything.
bool EndsWith(const Bytes& bytes, const Bytes& end) {
    return bytes.size() >= end.size() && std::equal(end.rbegin(), end.rend(), bytes.rbegin());
}

Bytes Concatenated(const Bytes& a, const Bytes& b) {
    Bytes joined = a;
    joined.insert(joined.end(), b.begin(), b.end());
    return joined;
}

// The page's lines, each without its CR LF.
std::vector<Bytes> Lines(const Bytes& page) {
    // There is one line from the beginning, so `back()` is valid at once and what follows the last
    // CR LF, such as the form feed, becomes a line of its own.
    std::vector<Bytes> lines(1);
    for (std::size_t i = 0; i < page.size(); ++i) {
        // Only the pair ends a line. A CR alone stays in its line as data, which the chart needs
        // when a map sends 0Dh for a character.
        if (page[i] == kCarriageReturn && i + 1 < page.size() && page[i + 1] == kLineFeed) {
            lines.emplace_back();
            ++i;
        } else {
            lines.back().push_back(page[i]);
        }
    }
    return lines;
}

// A description as its fields, read straight from the record's offsets.
struct Description {
    Bytes record;
    // A field is 32 bytes, ended early by FFh; one filled to the last byte has no FFh. The record
    // is indexed unchecked, so it must reach offset + 32.
    [[nodiscard]] Bytes Codes(std::size_t offset) const {
        Bytes codes;
        for (std::size_t i = offset; i < offset + 32 && record[i] != 0xFF; ++i) codes.push_back(record[i]);
        return codes;
    }
    [[nodiscard]] Bytes Initialize() const { return Codes(592); }
    [[nodiscard]] Bytes Reset() const { return Codes(624); }
    // Seven fields follow each other from 368: index 0 is pc1, and index 6 starts at 560 and ends
    // just before Initialize at 592.
    [[nodiscard]] Bytes PcCode(std::size_t index) const { return Codes(368 + 32 * index); }
    // A label has 16 bytes and is read up to its first NUL, or as 15 characters when none comes
    // before that.
    [[nodiscard]] std::string PcLabel(std::size_t index) const {
        const auto start = record.begin() + static_cast<std::ptrdiff_t>(16 * index);
        return std::string(start, std::find(start, start + 15, uint8_t{0}));
    }
    // Takes 128 to 255 only, at record bytes 832 to 959: 200 is read from 832 + 72 = 904.
    [[nodiscard]] uint8_t Map(unsigned character) const { return record[832 + character - 128]; }
    // Every code string it holds, longest first, so that a walk over the
    // page takes a code whole rather than a shorter one it starts with.
    [[nodiscard]] std::vector<Bytes> AllCodes() const {
        std::vector<Bytes> all;
        // The 17 fields lie side by side: eight for the attributes from 112, seven pc codes from
        // 368, then Initialize at 592 and Reset at 624. Empty ones are left out, as a code of no
        // bytes would match everywhere and the walk over the page would stand still.
        for (std::size_t offset = 112; offset < 656; offset += 32) {
            if (Bytes codes = Codes(offset); !codes.empty()) all.push_back(std::move(codes));
        }
        // The page ends with a form feed that no field holds, so the walk has to know it as a code
        // as well.
        all.push_back({kFormFeed});
        std::sort(all.begin(), all.end(), [](const Bytes& a, const Bytes& b) { return a.size() > b.size(); });
        return all;
    }
};

struct AttributeOffsets {
    const char* name;
    std::size_t on;
    std::size_t off;
};
// The record offsets of each on code and off code. The names must be spelt as the page prints
// them, since a line is found by the name it starts with.
constexpr AttributeOffsets kAttributes[] = {
    {"Bold", 112, 144}, {"Underline", 176, 208}, {"Superscript", 240, 272}, {"Subscript", 304, 336}};

// The codes the page sends, in order, found by walking it: at each place a
// code of the description, else a byte the description may send as text
// (printable ASCII, a line end, and from 80h only what its map gives).
// A byte that is neither fails the test.
std::vector<Bytes> CodesOnPage(const Bytes& page, const Description& description) {
    const std::vector<Bytes> codes = description.AllCodes();
    Bytes mapped;
    for (unsigned c = 128; c < 256; ++c) mapped.push_back(description.Map(c));
    std::vector<Bytes> found;
    for (std::size_t at = 0; at < page.size();) {
        // The codes are sorted by length, so the first match is the longest. With ESC E and ESC E
        // 1 both defined, the bytes 1B 45 31 count as one code.
        const auto code = std::find_if(codes.begin(), codes.end(), [&](const Bytes& candidate) {
            return page.size() - at >= candidate.size() &&
                   std::equal(candidate.begin(), candidate.end(), page.begin() + static_cast<std::ptrdiff_t>(at));
        });
        if (code != codes.end()) {
            found.push_back(*code);
            at += code->size();
            continue;
        }
        const uint8_t byte = page[at];
        // A control byte the map gives is not text here unless it is CR or LF: the map is
        // consulted from 80h up only.
        const bool text = (byte >= 0x20 && byte < 0x7F) || byte == kCarriageReturn || byte == kLineFeed ||
                          (byte >= 0x80 && std::find(mapped.begin(), mapped.end(), byte) != mapped.end());
        // An expectation that does not stop the walk, so one run reports each stray byte with its
        // place.
        EXPECT_TRUE(text) << "byte " << int(byte) << " at " << at << " is no code and no text of the description";
        ++at;
    }
    return found;
}

// The codes the text form names, in order: each "{1B 45  ; ESC E}".
std::vector<Bytes> CodesInText(const std::string& text) {
    std::vector<Bytes> found;
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::size_t reading = text.find("  ; ", open);
        if (reading == std::string::npos) break;
        Bytes codes;
        // Each byte takes three places, two digits and a space. In "{1B 45  ; ESC E}" the digits
        // start at 1 and 4 and the reading at 6, so the loop stops when `at` is 7.
        for (std::size_t at = open + 1; at + 1 < reading; at += 3) {
            codes.push_back(static_cast<uint8_t>(std::stoi(text.substr(at, 2), nullptr, 16)));
        }
        found.push_back(std::move(codes));
    }
    return found;
}

struct PageRun {
    Bytes page;
    std::string text;
};

// Runs the program twice on the same description, for the bytes and for the text form, each into a
// file so that messages stay apart in `output`. The checks are EXPECT because gtest's ASSERT
// cannot be used in a function that returns a value.
PageRun TestPageOf(const TempDirectory& dir, const std::string& file) {
    const tooltest::ToolRun printed =
        tooltest::RunProgram(tooltest::MvpProgram(), {"testpage", file, "-o", dir.File("page")});
    EXPECT_EQ(printed.exitCode, 0) << printed.output;
    const tooltest::ToolRun shown =
        tooltest::RunProgram(tooltest::MvpProgram(), {"testpage", "--text", file, "-o", dir.File("page.txt")});
    EXPECT_EQ(shown.exitCode, 0) << shown.output;
    return {dir.Read("page"), dir.ReadText("page.txt")};
}

class LibraryTestPage : public testing::TestWithParam<const char*> {};

TEST_P(LibraryTestPage, ProvesEveryCodeAndSendsNothingElse) {
    const Description description{BuiltDescription(GetParam())};
    // Everything below reads the record at fixed offsets without a check, so a missing or short
    // file has to stop the test here.
    ASSERT_EQ(description.record.size(), 1024u) << GetParam();
    TempDirectory dir;
    const PageRun run = TestPageOf(dir, std::string(MVINST_BUILD_DIRECTORY) + "/printers/" + GetParam());
    const Bytes& page = run.page;
    RecordProperty("bytes", static_cast<int>(page.size()));

    EXPECT_TRUE(StartsWith(page, description.Initialize()));
    EXPECT_TRUE(EndsWith(page, Concatenated(description.Reset(), {kFormFeed})));

    const std::vector<Bytes> lines = Lines(page);
    for (const AttributeOffsets& attribute : kAttributes) {
        SCOPED_TRACE(attribute.name);
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const Bytes& l) { return StartsWith(l, AsBytes(attribute.name)); });
        ASSERT_NE(line, lines.end());
        const auto sample = Find(*line, AsBytes(kSample));
        ASSERT_TRUE(sample);
        const Bytes on = description.Codes(attribute.on);
        const Bytes off = description.Codes(attribute.off);
        const Bytes before(line->begin(), line->begin() + static_cast<std::ptrdiff_t>(*sample));
        const Bytes after(line->begin() + static_cast<std::ptrdiff_t>(*sample + std::strlen(kSample)), line->end());
        // The empty case needs its own check: EndsWith and StartsWith accept an empty code
        // anywhere, and would not notice that "(no code)" is missing.
        EXPECT_TRUE(on.empty() ? EndsWith(before, AsBytes("(no code) ")) : EndsWith(before, on));
        EXPECT_TRUE(off.empty() ? StartsWith(after, AsBytes(" (no code)")) : StartsWith(after, off));
    }

    for (std::size_t pc = 0; pc < 7; ++pc) {
        const Bytes code = description.PcCode(pc);
        if (code.empty()) continue;
        const std::string number = "pc" + std::to_string(pc + 1);
        SCOPED_TRACE(number);
        const auto line = Find(page, AsBytes(number + " " + description.PcLabel(pc)));
        ASSERT_TRUE(line) << "its label is on the page";
        // The search starts at this code's own label, so the sample found cannot be one that
        // stands earlier on the page.
        const auto sample = Find(page, Concatenated(code, AsBytes("Sample of " + number)), *line);
        ASSERT_TRUE(sample) << "its code just before its sample";
        const auto lineEnd = Find(page, {kCarriageReturn, kLineFeed}, *sample);
        ASSERT_TRUE(lineEnd);
        // `lineEnd` is the place of the CR, so + 2 is the first byte of the next line, and a later
        // match fails. Reset and Initialize must not both be empty here, since Find gives nothing
        // for an empty needle.
        EXPECT_EQ(Find(page, Concatenated(description.Reset(), description.Initialize()), *lineEnd), *lineEnd + 2)
            << "Reset and Initialize after its line";
    }

    // The chart: under each line of numbers, each character as the map sends it.
    const auto first = std::find(lines.begin(), lines.end(),
                                 AsBytes("128 129 130 131 132 133 134 135 136 137 138 139 140 141 142 143"));
    ASSERT_NE(first, lines.end());
    // Eight rows of two lines each, the numbers at 2 * row and their characters at 2 * row + 1.
    ASSERT_GE(lines.end() - first, 16);
    for (unsigned row = 0; row < 8; ++row) {
        const Bytes& characters = *(first + 2 * row + 1);
        // Columns are four apart and each character stands under the middle digit of its number:
        // the last is at 1 + 4 * 15 = 61, and nothing follows it.
        ASSERT_EQ(characters.size(), 62u) << "row " << row;
        for (unsigned column = 0; column < 16; ++column) {
            const unsigned character = 128 + 16 * row + column;
            EXPECT_EQ(characters[1 + 4 * column], description.Map(character)) << character;
        }
    }

    const std::vector<Bytes> sent = CodesOnPage(page, description);
    // Compares order and number as well as content: a code sent but not named in the text form, or
    // named but not sent, makes the lists differ.
    EXPECT_EQ(CodesInText(run.text), sent) << run.text;
    EXPECT_EQ(std::count(page.begin(), page.end(), kFormFeed), 1);
}

INSTANTIATE_TEST_SUITE_P(EachPrinter, LibraryTestPage,
                         testing::Values("EPSON9.MVP", "EPSON24.MVP", "PROPRINT.MVP", "LASERJET.MVP", "PLAIN.MVP"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // gtest takes only letters, digits and underscores in a test name, so
                             // "EPSON9.MVP" becomes "EPSON9".
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

// A description made by hand: every code string empty, the map the
// identity, the labels empty.
mvp::RecordBytes EmptyRecord() {
    mvp::RecordBytes record{};
    // FFh in the first byte of a field makes it empty; this covers the 17 code fields. The labels
    // stay empty through the zeros set above.
    std::fill(record.begin() + 112, record.begin() + 656, uint8_t{0xFF});
    for (std::size_t i = 0; i < 128; ++i) record[832 + i] = static_cast<uint8_t>(128 + i);
    return record;
}

// Writes no FFh after the codes. The end comes from the fill of EmptyRecord, so a field should be
// set once, with at most 32 bytes.
void SetCodes(mvp::RecordBytes& record, std::size_t offset, const Bytes& codes) {
    std::copy(codes.begin(), codes.end(), record.begin() + static_cast<std::ptrdiff_t>(offset));
}

TEST(TestPage, AFieldLeftEmptySaysSoAndSendsNothing) {
    mvp::RecordBytes record = EmptyRecord();
    SetCodes(record, 112, {0x1B, 0x45});  // bold on only
    const Bytes page = mvp::TestPageBytes(mvp::MakeTestPage(record, "HALF.MVP"));
    const std::vector<Bytes> lines = Lines(page);
    const auto bold =
        std::find_if(lines.begin(), lines.end(), [](const Bytes& l) { return StartsWith(l, AsBytes("Bold")); });
    ASSERT_NE(bold, lines.end());
    // The literal is split because a hex escape takes every hex digit that follows, and the E
    // would become part of it.
    EXPECT_TRUE(Find(*bold, AsBytes("\x1B"
                                    "ESample (no code) ")));
    const auto underline =
        std::find_if(lines.begin(), lines.end(), [](const Bytes& l) { return StartsWith(l, AsBytes("Underline")); });
    ASSERT_NE(underline, lines.end());
    EXPECT_TRUE(Find(*underline, AsBytes("(no code) Sample (no code) ")));
    EXPECT_TRUE(Find(page, AsBytes("No pc code is defined.")));
    // With no Initialize and no Reset, the page's only codes are the one
    // given and the form feed.
    EXPECT_TRUE(StartsWith(page, AsBytes("Test page of HALF.MVP")));
    EXPECT_EQ(std::count(page.begin(), page.end(), 0x1B), 1);
    EXPECT_TRUE(EndsWith(page, {kCarriageReturn, kLineFeed, kFormFeed}));
}

TEST(TestPage, TheMapIsSentAsItIsAndALabelNeverSendsACode) {
    mvp::RecordBytes record = EmptyRecord();
    record[832 + (200 - 128)] = kCarriageReturn;  // a map that sends CR for 200
    record[832 + (0x82 - 128)] = 'e';             // and e for é
    const std::string label =
        "Caf\x82 \x1B"
        "E";
    // No NUL is copied; the zeros already in the record end the label.
    std::memcpy(record.data() + 960, label.data(), label.size());
    const std::string pcLabel = "Wide\x07";
    std::memcpy(record.data() + 16, pcLabel.data(), pcLabel.size());  // pc2's label
    SetCodes(record, 368 + 32, {0x0E});                               // pc2: SO
    const mvp::TestPage built = mvp::MakeTestPage(record, "dir/\x1B]0;x\x07.MVP");
    const Bytes page = mvp::TestPageBytes(built);

    // The directory is dropped, ESC and BEL become question marks, and the label's 82h goes
    // through the map and prints as e.
    EXPECT_TRUE(StartsWith(page, AsBytes("Test page of ?]0;x?.MVP: Cafe ?E\r\n")));
    EXPECT_TRUE(Find(page, AsBytes("pc2 Wide?")));
    EXPECT_FALSE(Find(page, {0x07}));
    const std::vector<Bytes> lines = Lines(page);
    const auto numbers = std::find(lines.begin(), lines.end(),
                                   AsBytes("192 193 194 195 196 197 198 199 200 201 202 203 204 205 206 207"));
    ASSERT_NE(numbers, lines.end());
    // The CR is sent where the map says, in the chart's place for 200.
    ASSERT_EQ((numbers + 1)->size(), 62u);
    // 200 is column 8 of the row that starts at 192, so it stands at 1 + 32 = 33. The neighbour
    // 199, at 29, shows that the rest of the map is untouched.
    EXPECT_EQ((*(numbers + 1))[1 + 4 * 8], kCarriageReturn);
    EXPECT_EQ((*(numbers + 1))[1 + 4 * 7], 199);

    const std::string text = mvp::TestPageText(built);
    EXPECT_NE(text.find("   {0D  ; CR}   "), std::string::npos) << text;
    EXPECT_NE(text.find("{0E  ; SO}Sample of pc2"), std::string::npos) << text;
    EXPECT_NE(text.find("\n{0C  ; FF}\n"), std::string::npos) << text;
}

// A description's codes are outside input: a terminal would take them as
// its own commands. Written to a terminal, only the text form goes out.
TEST(TestPage, APageForThePrinterIsNeverWrittenToATerminal) {
    // O_NOCTTY keeps the new terminal from becoming the test's controlling one. Access must be
    // granted and the lock released before the program can open the other end by its name.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string terminal = ::ptsname(master);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    // Empties what has reached the terminal so far, so each call sees only what came since the
    // last. The master does not block: with nothing to read, the read fails and ends the loop
    // instead of waiting.
    const auto written = [&] {
        std::string got;
        char chunk[4096];
        for (ssize_t n; (n = ::read(master, chunk, sizeof(chunk))) > 0;) got.append(chunk, static_cast<std::size_t>(n));
        return got;
    };
    const std::string epson = std::string(MVINST_BUILD_DIRECTORY) + "/printers/EPSON24.MVP";

    // With `outputTo` set, only standard output is the terminal; the refusal goes to standard
    // error and is read from `output`.
    const tooltest::ToolRun refused =
        tooltest::RunProgram(tooltest::MvpProgram(), {"testpage", epson}, {.outputTo = terminal.c_str()});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.output.find("mvp: testpage writes printer codes, not for a terminal"), std::string::npos)
        << refused.output;
    EXPECT_EQ(written(), "");

    const tooltest::ToolRun text =
        tooltest::RunProgram(tooltest::MvpProgram(), {"testpage", "--text", epson}, {.outputTo = terminal.c_str()});
    EXPECT_EQ(text.exitCode, 0) << text.output;
    const std::string shown = written();
    EXPECT_NE(shown.find("{1B 40  ; ESC @}"), std::string::npos) << shown;
    EXPECT_EQ(shown.find('\x1B'), std::string::npos) << "no code itself reaches the terminal";
    ::close(master);
}

}  // namespace
