// The help-file compiler: plain-text help sources (one UTF-8 file per help
// number, NUMBER.txt) turned into MV.HLP, and MV.HLP read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mvhelp {

// One help text: its number and its lines as code-page-437 bytes.
struct HelpText {
    int16_t number = 0;
    std::vector<std::string> lines;
    std::string source;  // where it came from, for messages
};

// What went wrong, one message each ("800.txt:3:40: ..." or "800.txt: ...",
// as mvp::PlacedMessage writes them), every name it quotes spelt out as
// host::PrintableText does, ready for the terminal.
struct Problems {
    std::vector<std::string> messages;
    bool Any() const { return !messages.empty(); }
};

// Reads every NUMBER.txt in `directory` (other files are left alone),
// checking each line: UTF-8, code page 437, no control characters, at most
// 39 characters; and each number: 1 to 32767, once.
std::vector<HelpText> ReadSources(const std::string& directory, Problems& problems);

// One source text (the contents of a file named `name`) as a HelpText.
HelpText ReadSource(const std::string& name, int16_t number, const std::string& contents, Problems& problems);

// The help file: the index in number order, then the texts in the same
// order. Refuses (with a message) a text or an index that does not fit
// its 4800 bytes; a message about the file as a whole (too many texts for
// its index) names it `helpFile`. The same texts always give the same bytes.
std::vector<uint8_t> BuildHelpFile(std::vector<HelpText> texts, Problems& problems,
                                   const std::string& helpFile = "the help file");

// An index entry as the file holds it.
struct IndexEntry {
    int16_t number = 0;
    uint32_t offset = 0;
    uint16_t bytes = 0;  // of the text, its FFh included, as far as the file holds it
    uint16_t lines = 0;
    bool ended = false;  // an FFh ends the text within 4800 bytes
};

// The index of a help file, read as the viewer reads it (only its first
// 4800 bytes, the entries that fit among them).
std::vector<IndexEntry> ListHelpFile(const std::vector<uint8_t>& file);

// The text of `number` as UTF-8 lines, as the viewer would find it; false
// when the index has no such number.
bool DumpHelpText(const std::vector<uint8_t>& file, int16_t number, std::string& text);

}  // namespace mvhelp
