/*
 * Turns checked source texts into the bytes of a help file, and reads such bytes back. ReadSources
 * picks the files of a directory and passes each through ReadSource, which converts its lines to
 * code page 437; BuildHelpFile then sorts the texts and lays them out behind an index. These steps
 * share one Problems list and go on after most faults, so a single run reports many; a returned
 * text may therefore be incomplete, and BuildHelpFile gives no bytes once the list holds anything.
 * ListHelpFile and DumpHelpText work from finished bytes and keep to the 4800-byte windows the
 * viewer has.
 */
#include "tools/mvhelp/help_compiler.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "help/help_file.h"
#include "host/cp437.h"
#include "host/printable_text.h"
#include "pc/dos/code_page.h"
#include "tools/mvhelp/input_limits.h"
#include "tools/mvp/diagnostics.h"
#include "tools/mvp/file_io.h"

namespace mvhelp {

namespace {

constexpr int16_t kHighestNumber = INT16_MAX;
constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kDelete = 0x7F;

// A source's name as a message quotes it: spelt out where the terminal would
// take it as a command.
std::string Named(const std::string& source) { return host::PrintableText(source); }

// "source:line:column: message" (or "source: message"), in the form both
// tools give every problem.
void Add(Problems& problems, const mvp::ProblemPlace& place, const std::string& message) {
    problems.messages.push_back(mvp::PlacedMessage(place, message));
}

// At least four digits, as in U+0009. Nine bytes hold the eight digits of the largest 32-bit value
// and the NUL.
std::string Hex(char32_t c) {
    char hex[9] = {};
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
    return hex;
}

// Low byte first: 800 (0320h) is stored as 20h 03h. Overwrites in place, so `out` must already
// reach `at` + 1.
void PutWord(std::vector<uint8_t>& out, std::size_t at, uint16_t value) {
    out[at] = static_cast<uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Unchecked: the caller makes sure that `at` + 1 lies inside the file.
uint16_t GetWord(const std::vector<uint8_t>& file, std::size_t at) {
    return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
}

// The bytes the viewer reads from `offset`: at most 4800.
std::vector<uint8_t> TextBytesAt(const std::vector<uint8_t>& file, uint32_t offset) {
    // The offset comes from the file's own index and may point past its end; without this test the
    // subtraction below would wrap round to a huge count.
    if (offset >= file.size()) return {};
    const std::size_t count = std::min<std::size_t>(mv::HelpTextBufferBytes, file.size() - offset);
    return {file.begin() + offset, file.begin() + static_cast<std::ptrdiff_t>(offset + count)};
}

// The number a source file's name gives: "800.txt" -> 800.
std::optional<int16_t> NumberOfName(const std::string& name) {
    // Cuts four characters unseen: ReadSources passes only names that end in .txt and are longer
    // than that.
    const std::string stem = name.substr(0, name.size() - 4);
    // Five digits at most always fit an int, so the conversion below cannot overflow; 99999 gets
    // through here and falls to the range test. Leading zeros are allowed: "0800.txt" also gives
    // 800.
    if (stem.empty() || stem.size() > 5 ||
        !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    std::from_chars(stem.data(), stem.data() + stem.size(), value);
    if (value < 1 || value > kHighestNumber) return std::nullopt;
    return static_cast<int16_t>(value);
}

}  // namespace

HelpText ReadSource(const std::string& name, int16_t number, const std::string& contents, Problems& problems) {
    HelpText text;
    text.number = number;
    text.source = name;
    if (contents.empty()) {
        Add(problems, {.file = name}, "the text is empty; a help text has at least one line");
        return text;
    }
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < contents.size()) {
        std::size_t end = contents.find('\n', start);
        // A last line without a newline still counts, and a final newline adds no empty line: "a"
        // and "a\n" both give one line, "a\n\n" gives two.
        if (end == std::string::npos) end = contents.size();
        const std::string line = contents.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        std::string bytes;
        std::size_t characters = 0;
        for (std::size_t position = 0; position < line.size();) {
            char32_t c = 0;
            const std::size_t at = position;
            // Columns count characters while the message also gives the byte: a bad byte after a
            // two-byte "é" is column 2, byte 3. The rest of the line is given up, since there is
            // no sure place to pick up from.
            if (!pc::NextUtf8Character(line, position, c)) {
                Add(problems, {.file = name, .line = lineNumber, .column = characters + 1},
                    "not UTF-8 (byte " + std::to_string(at + 1) + " of the line)");
                break;
            }
            ++characters;
            // Control characters are refused before the lookup. That includes the tab, and the
            // carriage return of a source with CR LF line ends.
            const std::optional<uint8_t> byte =
                c < kFirstPrintable || c == kDelete ? std::nullopt : host::cp437::FromUnicode(c);
            // 0Dh ends a line and FFh a text: a character that would be
            // stored as either cannot stand in a line.
            if (!byte || *byte == mv::HelpLineEnd || *byte == mv::HelpTextEnd) {
                Add(problems, {.file = name, .line = lineNumber, .column = characters},
                    "U+" + Hex(c) + " \"" + host::PrintableText(line.substr(at, position - at)) +
                        "\" has no code-page-437 form a help line can hold");
                continue;
            }
            bytes += static_cast<char>(*byte);
        }
        // Counts refused characters too, so the length is that of the line as typed. The column is
        // that of the first character too many.
        if (characters > mv::HelpLineMostCharacters) {
            Add(problems, {.file = name, .line = lineNumber, .column = mv::HelpLineMostCharacters + 1},
                std::to_string(characters) + " characters; a help line holds at most " +
                    std::to_string(mv::HelpLineMostCharacters));
        }
        text.lines.push_back(bytes);
    }
    // A text's size: each line and its carriage return, then FFh.
    std::size_t size = 1;
    // The 1 it starts from is the closing FFh: lines of 3 and 0 bytes make 1 + 4 + 1 = 6.
    for (const std::string& line : text.lines) size += line.size() + 1;
    if (size > mv::HelpTextBufferBytes) {
        Add(problems, {.file = name},
            std::to_string(size) + " bytes; a help text holds at most " + std::to_string(mv::HelpTextBufferBytes) +
                " (its lines, their carriage returns and FFh)");
    }
    return text;
}

std::vector<HelpText> ReadSources(const std::string& directory, Problems& problems) {
    std::vector<HelpText> texts;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) files.push_back(entry.path());
    }
    // A directory that cannot be opened gives an iterator already at its end, so the loop above
    // does nothing and the failure shows only here.
    if (error) {
        Add(problems, {.file = directory}, "cannot be read: " + error.message());
        return texts;
    }
    // A directory lists its files in no set order; sorting keeps the order of the messages, and
    // the choice of which duplicate is refused, the same from run to run.
    std::sort(files.begin(), files.end());
    std::map<int16_t, std::string> seen;
    for (const auto& path : files) {
        const std::string name = path.filename().string();
        const std::optional<int16_t> number = NumberOfName(name);
        if (!number) {
            Add(problems, {.file = path.string()}, "the name must be a help number from 1 to 32767 and .txt");
            continue;
        }
        // The first file in sorted order keeps the number: of "0800.txt" and "800.txt" the second
        // is refused.
        if (const auto earlier = seen.find(*number); earlier != seen.end()) {
            Add(problems, {.file = path.string()},
                "help number " + std::to_string(*number) + " is already given by " + Named(earlier->second));
            continue;
        }
        // Noted before the file is read, so a second file of the same number is reported even when
        // the first cannot be read.
        seen.emplace(*number, path.string());
        // Only a file (or a link to one) is a source: the reader refuses a
        // directory, a pipe or a device, which would be waited on without
        // end, and a file larger than any source.
        std::string error;
        const std::optional<std::vector<uint8_t>> contents = mvp::ReadWholeFile(path.string(), kHelpSourceLimit, error);
        if (!contents) {
            Add(problems, {.file = path.string()}, "cannot be read: " + error);
            continue;
        }
        texts.push_back(ReadSource(path.string(), *number, std::string(contents->begin(), contents->end()), problems));
    }
    return texts;
}

std::vector<uint8_t> BuildHelpFile(std::vector<HelpText> texts, Problems& problems, const std::string& helpFile) {
    // Sorting puts equal numbers side by side, which the duplicate test below relies on; being
    // stable, it blames the text that was given later.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const HelpText& a, const HelpText& b) { return a.number < b.number; });
    if (texts.size() > mv::HelpIndexMostEntries) {
        Add(problems, {.file = helpFile},
            std::to_string(texts.size()) + " texts; the index holds at most " +
                std::to_string(mv::HelpIndexMostEntries));
        return {};
    }
    // Two texts make 2 + 6 * 2 = 14 bytes of index, so the first text begins at offset 14.
    const std::size_t indexLength = mv::HelpIndexLengthBytes + mv::HelpIndexEntryBytes * texts.size();
    // The index is set aside as zeros first, so that texts can be appended behind it and each
    // entry filled in once its text's offset is known.
    std::vector<uint8_t> file(indexLength, 0);
    PutWord(file, 0, static_cast<uint16_t>(indexLength));
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const HelpText& text = texts[k];
        if (k > 0 && texts[k - 1].number == text.number) {
            Add(problems, {.file = text.source}, "help number " + std::to_string(text.number) + " is given twice");
        }
        const std::size_t entry = mv::HelpIndexLengthBytes + mv::HelpIndexEntryBytes * k;
        // Must be taken before the text is appended: the present end of the file is where the text
        // will begin.
        const auto offset = static_cast<uint32_t>(file.size());
        PutWord(file, entry, static_cast<uint16_t>(text.number));
        // The offset goes in as two words, low one first: 70000 (11170h) becomes 1170h and 1.
        PutWord(file, entry + 2, static_cast<uint16_t>(offset & 0xFFFF));
        PutWord(file, entry + 4, static_cast<uint16_t>(offset >> 16));
        std::size_t size = 1;
        for (const std::string& line : text.lines) {
            file.insert(file.end(), line.begin(), line.end());
            file.push_back(mv::HelpLineEnd);
            size += line.size() + 1;
        }
        file.push_back(mv::HelpTextEnd);
        // ReadSource makes the same check; this one covers texts that a caller put together by
        // itself.
        if (size > mv::HelpTextBufferBytes) {
            Add(problems, {.file = text.source}, "the text does not fit the viewer's 4800 bytes");
        }
    }
    // Problems recorded before the call count as well, so a list that is not empty on entry yields
    // no file.
    if (problems.Any()) return {};
    return file;
}

std::vector<IndexEntry> ListHelpFile(const std::vector<uint8_t>& file) {
    std::vector<IndexEntry> entries;
    const std::size_t count = std::min<std::size_t>(file.size(), mv::HelpTextBufferBytes);
    if (count < mv::HelpIndexLengthBytes) return entries;
    const uint16_t indexLength = GetWord(file, 0);
    // Whole words are compared, so an odd index length counts as the even one below it. Length 14
    // gives entries at 2 and 8 and stops at 14. The second condition keeps the GetWord calls
    // inside the file when the length claims more than is there.
    for (std::size_t at = mv::HelpIndexLengthBytes; at / 2 < indexLength / 2u && at + mv::HelpIndexEntryBytes <= count;
         at += mv::HelpIndexEntryBytes) {
        IndexEntry entry;
        entry.number = static_cast<int16_t>(GetWord(file, at));
        entry.offset = static_cast<uint32_t>(GetWord(file, at + 2)) | static_cast<uint32_t>(GetWord(file, at + 4))
                                                                          << 16;
        const std::vector<uint8_t> text = TextBytesAt(file, entry.offset);
        const auto end = std::find(text.begin(), text.end(), mv::HelpTextEnd);
        entry.ended = end != text.end();
        // "AB", a carriage return and FFh count 4. Without an FFh this is all that could be read,
        // and 0 for an offset past the end.
        entry.bytes = static_cast<uint16_t>(end - text.begin() + (entry.ended ? 1 : 0));
        entry.lines = mv::CountHelpLines(text.data(), static_cast<uint16_t>(text.size()));
        entries.push_back(entry);
    }
    return entries;
}

// `text` is left untouched when the number is not found.
bool DumpHelpText(const std::vector<uint8_t>& file, int16_t number, std::string& text) {
    const std::size_t count = std::min<std::size_t>(file.size(), mv::HelpTextBufferBytes);
    const std::optional<uint32_t> offset = mv::FindHelpText(file.data(), static_cast<uint16_t>(count), number);
    if (!offset) return false;
    const std::vector<uint8_t> bytes = TextBytesAt(file, *offset);
    const uint16_t lines = mv::CountHelpLines(bytes.data(), static_cast<uint16_t>(bytes.size()));
    text.clear();
    std::size_t position = 0;
    // The count from CountHelpLines decides where the output stops; the test on `position` guards
    // a last line that has no carriage return.
    for (uint16_t line = 0; line < lines; ++line) {
        while (position < bytes.size() && bytes[position] != mv::HelpLineEnd) {
            const host::cp437::Utf8Glyph& glyph = host::cp437::GlyphOf(bytes[position++]);
            text.append(glyph.bytes, glyph.length);
        }
        // Steps over the carriage return. At the end of the bytes this may go one past them, which
        // the test above allows for.
        ++position;
        text += '\n';
    }
    return true;
}

}  // namespace mvhelp
