// mvhelp's compiler: the sources' rules, the file it makes, and the round
// trip through list and dump; and the shipped texts themselves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "help/help_file.h"
#include "tests/support/scenario.h"
#include "tools/mvhelp/help_compiler.h"

namespace {

using mvhelp::Problems;

// The string's bytes go to the directory as they stand, with no conversion of encoding or line
// ends. The cases below depend on this: they hand over a carriage return, a stray C3h and a last
// line without its newline.
void WriteText(const mvtest::TempDirectory& directory, const std::string& name, const std::string& text) {
    directory.Write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// The problems of building `directory`, one string.
std::string BuildProblems(const mvtest::TempDirectory& directory) {
    // Reading and building add to the same Problems, and building is tried only when reading found
    // none. The string thus holds the messages of one stage at most, and it is empty only if both
    // stages passed.
    Problems problems;
    std::vector<mvhelp::HelpText> texts = mvhelp::ReadSources(directory.Path(), problems);
    if (!problems.Any()) mvhelp::BuildHelpFile(std::move(texts), problems);
    std::string all;
    for (const std::string& message : problems.messages) all += message + "\n";
    return all;
}

TEST(HelpCompiler, BuildsListsAndDumpsRoundTrip) {
    mvtest::TempDirectory sources;
    // Four lines with the blank one. The arrows, the frame, ½ and ü take two or three bytes each
    // in UTF-8 but one in the help file, so the dump below must convert them back to match.
    const std::string menu = "THE MAIN MENU\n\n↑ and ↓ move, Enter chooses.\n╔═╗ ½ ü\n";
    WriteText(sources, "800.txt", menu);
    WriteText(sources, "187.txt", "One line without its newline");
    // A name that does not end in .txt must be passed over without a problem; the two entries
    // expected below show that it was.
    WriteText(sources, "README.md", "not a text");
    Problems problems;
    const std::vector<uint8_t> file = mvhelp::BuildHelpFile(mvhelp::ReadSources(sources.Path(), problems), problems);
    ASSERT_FALSE(problems.Any()) << problems.messages.front();

    // The index in number order, then the texts: 2 + 2 * 6 bytes of index.
    ASSERT_GE(file.size(), 14u);
    // The first word, low byte first, is the length of the index and so also the offset of the
    // first text.
    EXPECT_EQ(file[0] | file[1] << 8, 14);
    const std::vector<mvhelp::IndexEntry> entries = mvhelp::ListHelpFile(file);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].number, 187);
    EXPECT_EQ(entries[0].offset, 14u);
    EXPECT_EQ(entries[0].lines, 1);
    EXPECT_EQ(entries[1].number, 800);
    // Text 187 has 28 characters; with its 0Dh and FFh that makes 30 bytes, so text 800 starts at
    // 14 + 30 = 44.
    EXPECT_EQ(entries[1].offset, 14u + entries[0].bytes);
    EXPECT_EQ(entries[1].lines, 4);
    EXPECT_TRUE(entries[0].ended && entries[1].ended);
    EXPECT_EQ(entries[1].offset + entries[1].bytes, file.size()) << "nothing after the last text";

    std::string text;
    ASSERT_TRUE(mvhelp::DumpHelpText(file, 800, text));
    EXPECT_EQ(text, menu);
    ASSERT_TRUE(mvhelp::DumpHelpText(file, 187, text));
    // The compiler ends the last line even if the source does not, so this dump is one newline
    // longer than its source.
    EXPECT_EQ(text, "One line without its newline\n");
    EXPECT_FALSE(mvhelp::DumpHelpText(file, 801, text));

    // Code page 437 in the file: the arrows are 18h and 19h, the frame
    // C9h CDh BBh; each line ends in 0Dh and the text in FFh.
    const std::vector<uint8_t> expected = {0x18, ' ', 'a', 'n', 'd', ' ', 0x19};
    // The third line starts 15 bytes into the text: 13 for the title, its 0Dh, and the 0Dh of the
    // blank line.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file.begin() + entries[1].offset + 15));
    EXPECT_EQ(file.back(), mv::HelpTextEnd);

    // The same sources give the same bytes.
    Problems again;
    // Whole files are compared, so any byte that changed from run to run would show, in the index
    // as well as in the texts.
    EXPECT_EQ(mvhelp::BuildHelpFile(mvhelp::ReadSources(sources.Path(), again), again), file);
}

TEST(HelpCompiler, RefusesWhatTheViewerCannotShowNamingTheFileAndLine) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::string problem;  // a part of the message
    };
    // The longest line allowed; one more character makes it the 40 that the first case expects to
    // be refused.
    const std::string line39(39, 'x');
    const std::string longText = [] {
        std::string text;
        // The lines alone come to 4810 bytes; the FFh brings them to the 4811 that the message
        // must name.
        for (int i = 0; i < 130; ++i) text += std::string(36, 'z') + "\n";  // 130 * 37 + 1 > 4800
        return text;
    }();
    // The places are file, line and column, both counted from 1, and the column counts characters:
    // the € of "the euro €" is the tenth. ♪ and U+00A0 do have code-page-437 forms, 0Dh and FFh,
    // but those bytes end a line and a text in the help file, so they are refused too.
    const std::vector<Case> cases = {
        {"a line of 40 characters", {{"800.txt", "fine\n" + line39 + "y\n"}}, "800.txt:2:40: 40 characters"},
        {"40 characters counted as characters, not bytes",
         {{"800.txt", std::string(13, ' ') + "↑↑↑↑↑↑↑↑↑↑↑↑↑↑↑↑↑↑↑↑↑↑↑↑↑↑↑\n"}},
         "800.txt:1:40: 40 characters"},
        {"a character without a code-page-437 form",
         {{"801.txt", "ok\nok\nthe euro €\n"}},
         "801.txt:3:10: U+20AC \"€\" has no code-page-437 form"},
        {"a character stored as a line end", {{"801.txt", "a note ♪\n"}}, "801.txt:1:8: U+266A \"♪\""},
        {"a character stored as the text end", {{"801.txt", "no\u00A0break\n"}}, ": U+00A0 "},
        {"a tab", {{"801.txt", "a\tb\n"}}, "801.txt:1:2: U+0009 \"\\x09\""},
        {"a carriage return", {{"801.txt", "dos line\r\n"}}, "801.txt:1:9: U+000D \"\\x0D\""},
        {"bytes that are not UTF-8", {{"802.txt", "ok\n\xC3(\n"}}, "802.txt:2:1: not UTF-8 (byte 1 of the line)"},
        {"a text over 4800 bytes", {{"803.txt", longText}}, "803.txt: 4811 bytes"},
        {"an empty text", {{"804.txt", ""}}, "804.txt: the text is empty"},
        {"a number given twice", {{"800.txt", "a\n"}, {"0800.txt", "b\n"}}, "help number 800 is already given by"},
        {"a name that is no number", {{"menu.txt", "a\n"}}, "menu.txt: the name must be a help number"},
        {"number 0 asks for the topic list", {{"0.txt", "a\n"}}, "0.txt: the name must be a help number"},
        {"a number above 32767", {{"40000.txt", "a\n"}}, "40000.txt: the name must be a help number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory for each case, so that no source of an earlier case adds its own
        // problem or repeats a number.
        mvtest::TempDirectory sources;
        for (const auto& [name, text] : c.files) WriteText(sources, name, text);
        const std::string problems = BuildProblems(sources);
        // Only a part is looked for, because the full message may carry the temporary directory's
        // path, which is not known beforehand.
        EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
    }
}

// The accepted side of both limits: 39 characters where 40 are refused above, and a text that
// fills its 4800 bytes exactly.
TEST(HelpCompiler, ThirtyNineCharactersAndFortyEightHundredBytesFit) {
    mvtest::TempDirectory sources;
    std::string text;
    // 129 lines of 36 characters and one of 26: 129 * 37 + 27 + 1 = 4801...
    // so one of 25: exactly 4800 bytes with the FFh.
    for (int i = 0; i < 129; ++i) text += std::string(36, 'z') + "\n";
    // 129 * 37 = 4773, and this line adds 25 + 1; the FFh makes it 4800.
    text += std::string(25, 'z') + "\n";
    WriteText(sources, "800.txt", text);
    WriteText(sources, "801.txt", std::string(39, 'x') + "\n");
    EXPECT_EQ(BuildProblems(sources), "");
}

TEST(HelpCompiler, ListReportsATextWithoutItsEnd) {
    // Written by hand, as the compiler would not leave out the FFh. The index is 2 + 6 = 8 bytes:
    // its length, then number 0320h = 800 and the four-byte offset 8, low bytes first. The text is
    // "a", 0Dh, "b"; one line is counted because only one 0Dh is there.
    std::vector<uint8_t> file = {8, 0, 0x20, 0x03, 8, 0, 0, 0, 'a', '\r', 'b'};
    const std::vector<mvhelp::IndexEntry> entries = mvhelp::ListHelpFile(file);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(entries[0].ended);
    EXPECT_EQ(entries[0].lines, 1);
    // The first word still promises 8 bytes of index, but the entry has lost its offset; it must
    // be dropped, not read past the end.
    file.resize(4);  // an entry cut off
    EXPECT_TRUE(mvhelp::ListHelpFile(file).empty());
    EXPECT_TRUE(mvhelp::ListHelpFile({}).empty());
}

// The shipped help file, built beside mvinst.
std::vector<uint8_t> ShippedHelpFile() {
    const char* binary = std::getenv("MVINST_BINARY");
    // Without the variable, or if the file cannot be opened, the result is empty, and the test
    // that calls this stops there with its own message.
    if (binary == nullptr) return {};
    std::ifstream in(std::filesystem::path(binary).parent_path() / "MV.HLP", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShippedHelp, HoldsATextForEveryNumberTheProgramAsksFor) {
    const std::vector<uint8_t> file = ShippedHelpFile();
    ASSERT_FALSE(file.empty()) << "MV.HLP is built beside mvinst";
    // Being a set, it gives a count of 0 or 1 below, which says whether a number is there at all.
    std::set<int16_t> numbers;
    for (const mvhelp::IndexEntry& entry : mvhelp::ListHelpFile(file)) {
        EXPECT_TRUE(entry.ended) << entry.number;
        numbers.insert(entry.number);
    }
    // The sums give 187, 191, 192 and 228, then 284 to 287. With 308 and the two ranges added
    // below, 46 numbers are wanted; the file may hold others as well.
    std::vector<int16_t> wanted = {
        184 + 3,   184 + 7,   184 + 8,   184 + 44,   // the product's messages this program shows
        184 + 100, 184 + 101, 184 + 102, 184 + 103,  // this facility's own messages
        308,                                         // the critical-error window
    };
    for (int16_t n = 700; n <= 719; ++n) wanted.push_back(n);  // the general topics
    for (int16_t n = 800; n <= 816; ++n) wanted.push_back(n);  // the screens
    // EXPECT, not ASSERT, so that one run names every missing text.
    for (int16_t n : wanted) EXPECT_EQ(numbers.count(n), 1u) << "no text for " << n;
    EXPECT_LE(file.size(), 64u * 1024) << "a help file a floppy still holds";
}

}  // namespace
