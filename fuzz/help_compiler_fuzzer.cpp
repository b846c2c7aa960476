// mvhelp's compiler on sources of any content and any names: each source
// read, the help file built, then read back by mvhelp's own reader.
//
// Input: sources, each a line "@NUMBER NAME" (the name optional, any bytes
// but the line feed; NUMBER.txt without it) and then its contents, up to the
// next line that starts with @ or the end. Bytes before the first @ line are
// not a source.
//
// Invariants:
// - no message can drive the terminal (no C0, DEL or C1, as a byte or in
//   UTF-8, no byte outside UTF-8), whatever the names and contents;
// - every message but the full index's names a source, with its name as
//   messages spell it, and a line, when it names one, inside that source;
// - a source accepted keeps its limits: at most 39 characters a line, none
//   stored as a line end or a text end, at most 4800 bytes the text;
// - sources all accepted are refused by the build only for a number given
//   twice or more texts than the index holds; a file built is no larger than
//   mvhelp reads of a help file, and the same sources in any order give the
//   same bytes;
// - mvhelp's reader finds every text in it in number order, whole, and dumps
//   it as UTF-8 that the compiler reads back to the very same lines.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/check.h"
#include "help/help_file.h"
#include "host/printable_text.h"
#include "tests/common/terminal_safe_text.h"
#include "tools/mvhelp/help_compiler.h"
#include "tools/mvhelp/input_limits.h"

namespace {

constexpr std::size_t kLargestInput = 64 * 1024;
constexpr char kSourceMark = '@';
constexpr char kLineFeed = '\n';
constexpr std::string_view kMessageLineEnd = "\n";
constexpr int kHighestNumber = INT16_MAX;
constexpr std::size_t kMostSources = mv::HelpIndexMostEntries + 1;  // enough to fill the index and pass it

struct Source {
    int16_t number = 0;
    std::string name;
    std::string contents;
};

// Where the next source's line starts, from `from` on: an @ that begins a
// line of the input.
std::size_t NextSourceLine(std::string_view input, std::size_t from) {
    for (std::size_t at = from; at < input.size(); ++at) {
        if (input[at] == kSourceMark && (at == 0 || input[at - 1] == kLineFeed)) return at;
    }
    return std::string_view::npos;
}

// The sources of the input; false when a number is not one a source's name
// can give (1 to 32767), or when there are more sources than one past a full
// index.
bool SplitSources(std::string_view input, std::vector<Source>& sources) {
    for (std::size_t at = NextSourceLine(input, 0); at != std::string_view::npos;) {
        if (sources.size() == kMostSources) return false;
        const std::size_t headerEnd = std::min(input.find(kLineFeed, at), input.size());
        const std::string_view header = input.substr(at + 1, headerEnd - at - 1);
        const std::size_t space = header.find(' ');
        const std::string_view digits = header.substr(0, space);
        int number = 0;
        const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (parsed.ec != std::errc{} || parsed.ptr != digits.data() + digits.size() || number < 1 ||
            number > kHighestNumber) {
            return false;
        }
        Source source;
        source.number = static_cast<int16_t>(number);
        source.name = space == std::string_view::npos ? std::to_string(number) + ".txt" : header.substr(space + 1);
        const std::size_t start = std::min(headerEnd + 1, input.size());
        const std::size_t next = NextSourceLine(input, start);
        source.contents = input.substr(start, std::min(next, input.size()) - start);
        sources.push_back(std::move(source));
        at = next;
    }
    return true;
}

// The lines the compiler reads in `contents`: a line feed ends a line, and
// the last line needs none.
std::size_t SourceLines(const std::string& contents) {
    const auto feeds = static_cast<std::size_t>(std::count(contents.begin(), contents.end(), kLineFeed));
    return feeds + (!contents.empty() && contents.back() != kLineFeed ? 1 : 0);
}

// The sources by their names as messages spell them, each with a colon.
using SourcesByName = std::multimap<std::string, const Source*>;

SourcesByName IndexByName(const std::vector<Source>& sources) {
    SourcesByName byName;
    for (const Source& source : sources) byName.emplace(host::PrintableText(source.name) + ":", &source);
    return byName;
}

// "NAME: ..." or "NAME:LINE: ..." for one of the sources, the line inside
// that source. A name may hold colons itself: every colon of the message is
// tried as the one after the name.
bool NamesASource(const std::string& message, const SourcesByName& byName) {
    for (std::size_t colon = message.find(':'); colon != std::string::npos; colon = message.find(':', colon + 1)) {
        const auto [first, last] = byName.equal_range(message.substr(0, colon + 1));
        const std::string_view rest = std::string_view(message).substr(colon + 1);
        for (auto named = first; named != last; ++named) {
            if (!rest.empty() && rest[0] == ' ') return true;
            std::size_t line = 0;
            const auto parsed = std::from_chars(rest.data(), rest.data() + rest.size(), line);
            if (parsed.ec == std::errc{} && parsed.ptr < rest.data() + rest.size() && *parsed.ptr == ':' && line >= 1 &&
                line <= SourceLines(named->second->contents)) {
                return true;
            }
        }
    }
    return false;
}

void CheckAcceptedText(const mvhelp::HelpText& text) {
    std::size_t bytes = 1;  // FFh
    for (const std::string& line : text.lines) {
        FUZZ_CHECK(line.size() <= mv::HelpLineMostCharacters);
        // Bytes below 20h and 7Fh stand for the ROM's glyphs (U+2191 is
        // 18h); only the two the viewer reads as ends may not stand in a line.
        for (const char c : line) {
            const auto byte = static_cast<uint8_t>(c);
            FUZZ_CHECK(byte != mv::HelpLineEnd && byte != mv::HelpTextEnd);
        }
        bytes += line.size() + 1;
    }
    FUZZ_CHECK(bytes <= mv::HelpTextBufferBytes);
}

void CheckBuiltFile(const std::vector<uint8_t>& file, std::vector<mvhelp::HelpText> texts) {
    FUZZ_CHECK(file.size() <= mvhelp::kHelpFileLimit.mostBytes);
    std::stable_sort(texts.begin(), texts.end(),
                     [](const mvhelp::HelpText& a, const mvhelp::HelpText& b) { return a.number < b.number; });
    const std::vector<mvhelp::IndexEntry> entries = mvhelp::ListHelpFile(file);
    FUZZ_CHECK(entries.size() == texts.size());
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const mvhelp::IndexEntry& entry = entries[k];
        const mvhelp::HelpText& text = texts[k];
        FUZZ_CHECK(entry.number == text.number);
        FUZZ_CHECK(entry.ended);
        FUZZ_CHECK(entry.lines == text.lines.size());
        std::size_t bytes = 1;
        for (const std::string& line : text.lines) bytes += line.size() + 1;
        FUZZ_CHECK(entry.bytes == bytes);

        std::string dump;
        FUZZ_CHECK(mvhelp::DumpHelpText(file, text.number, dump));
        FUZZ_CHECK(mvtest::FirstUnsafeByte(dump, kMessageLineEnd) == std::string::npos);
        mvhelp::Problems again;
        const mvhelp::HelpText reread = mvhelp::ReadSource("dump", text.number, dump, again);
        FUZZ_CHECK(!again.Any());
        FUZZ_CHECK(reread.lines == text.lines);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > kLargestInput) return -1;
    std::vector<Source> sources;
    if (!SplitSources(std::string_view(reinterpret_cast<const char*>(data), size), sources)) return -1;

    mvhelp::Problems problems;
    std::vector<mvhelp::HelpText> texts;
    for (const Source& source : sources) {
        const std::size_t before = problems.messages.size();
        texts.push_back(mvhelp::ReadSource(source.name, source.number, source.contents, problems));
        if (problems.messages.size() == before) CheckAcceptedText(texts.back());
    }
    const bool sourcesAccepted = !problems.Any();
    std::vector<uint8_t> file;
    if (sourcesAccepted) file = mvhelp::BuildHelpFile(texts, problems);

    const SourcesByName byName = IndexByName(sources);
    for (const std::string& message : problems.messages) {
        FUZZ_CHECK(mvtest::FirstUnsafeByte(message) == std::string::npos);
        const bool fullIndex = message.find(" texts; the index holds at most ") != std::string::npos;
        FUZZ_CHECK(fullIndex || NamesASource(message, byName));
    }
    if (!sourcesAccepted) return 0;

    std::set<int16_t> numbers;
    for (const Source& source : sources) numbers.insert(source.number);
    const bool refusable = numbers.size() != sources.size() || texts.size() > mv::HelpIndexMostEntries;
    FUZZ_CHECK(problems.Any() == refusable);
    FUZZ_CHECK(problems.Any() == file.empty());
    if (problems.Any()) return 0;

    // The same sources, in another order and once more, give the same bytes.
    std::vector<mvhelp::HelpText> reversed(texts.rbegin(), texts.rend());
    mvhelp::Problems second;
    FUZZ_CHECK(mvhelp::BuildHelpFile(reversed, second) == file);
    FUZZ_CHECK(!second.Any());
    CheckBuiltFile(file, texts);
    return 0;
}
