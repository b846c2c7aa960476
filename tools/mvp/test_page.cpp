// The page is laid out for the narrowest printer the library knows, 80
// columns at 10 characters an inch, and sends no code the description
// does not hold: every line is plain ASCII text, the description's own
// code strings, and what its map gives for the characters 128 to 255.
#include "tools/mvp/test_page.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "pc/dos/code_page.h"
#include "tools/mvp/byte_reading.h"

namespace mvp {

namespace {

// What the page prints for a byte of a label that would drive the printer.
constexpr uint8_t kUnprintable = '?';
// Where the sample of every line begins: after "pc7 " and a whole pc label.
constexpr std::size_t kSampleColumn = 21;
constexpr std::size_t kMostNameShown = 40;
constexpr std::size_t kChartCharactersPerLine = 16;
constexpr char kSample[] = "Sample";
constexpr char kNoCode[] = "(no code)";

struct Attribute {
    const char* name;
    mv::CodeString mv::PrinterDescription::*on;
    mv::CodeString mv::PrinterDescription::*off;
};

// In the order a reader looks for them on paper.
constexpr auto kAttributes = std::to_array<Attribute>({
    {.name = "Bold", .on = &mv::PrinterDescription::boldOn, .off = &mv::PrinterDescription::boldOff},
    {.name = "Underline", .on = &mv::PrinterDescription::underlineOn, .off = &mv::PrinterDescription::underlineOff},
    {.name = "Superscript",
     .on = &mv::PrinterDescription::superscriptOn,
     .off = &mv::PrinterDescription::superscriptOff},
    {.name = "Subscript", .on = &mv::PrinterDescription::subscriptOn, .off = &mv::PrinterDescription::subscriptOff},
});

// Builds the page piece by piece, each word through the description's map.
class PageWriter {
public:
    explicit PageWriter(const mv::PrinterDescription& record) : record_(record) {}

    void Words(std::string_view words) {
        Text(std::span(reinterpret_cast<const uint8_t*>(words.data()), words.size()));
    }
    // A text of the description's own (a label): each character as the map
    // sends it, and any control byte, of the label or of the map, as "?",
    // so that no label can send the printer a code.
    void Text(std::span<const uint8_t> text) {
        std::vector<uint8_t> sent;
        for (uint8_t byte : text) {
            const uint8_t mapped = byte >= pc::kFirstCodePageByte ? Mapped(byte) : byte;
            sent.push_back(IsControlByte(mapped) ? kUnprintable : mapped);
        }
        Append(PagePiece::Kind::Text, std::move(sent));
    }
    // What the map sends for a character from 80h, whatever it is: that is
    // what the chart is there to show.
    void Character(uint8_t character) { Append(PagePiece::Kind::Text, {Mapped(character)}); }
    void Codes(std::span<const uint8_t> codes) {
        if (!codes.empty()) Append(PagePiece::Kind::Codes, {codes.begin(), codes.end()});
    }
    void Codes(const mv::CodeString& field) { Codes(CodesOf(field)); }
    void LineEnd() {
        page_.push_back({.kind = PagePiece::Kind::LineEnd, .bytes = {kCarriageReturn, kLineFeed}});
        column_ = 0;
    }
    void PadTo(std::size_t column) {
        if (column_ < column) Words(std::string(column - column_, ' '));
    }
    [[nodiscard]] TestPage Page() && { return std::move(page_); }

private:
    [[nodiscard]] uint8_t Mapped(uint8_t character) const {
        return record_.highCharMap[character - pc::kFirstCodePageByte];
    }
    void Append(PagePiece::Kind kind, std::vector<uint8_t> bytes) {
        if (kind == PagePiece::Kind::Text) column_ += bytes.size();
        // Runs of one kind stay one piece: a word is never cut in two.
        if (!page_.empty() && kind == PagePiece::Kind::Text && page_.back().kind == kind) {
            page_.back().bytes.insert(page_.back().bytes.end(), bytes.begin(), bytes.end());
            return;
        }
        page_.push_back({.kind = kind, .bytes = std::move(bytes)});
    }

    const mv::PrinterDescription& record_;
    TestPage page_;
    std::size_t column_ = 0;
};

// The file's own name, as much of it as fits a heading, in printable ASCII.
std::string ShownName(std::string_view fileName) {
    const std::size_t slash = fileName.rfind('/');
    if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
    std::string shown;
    for (char c : fileName.substr(0, kMostNameShown)) {
        const auto byte = static_cast<uint8_t>(c);
        shown += IsControlByte(byte) || byte >= pc::kFirstCodePageByte ? static_cast<char>(kUnprintable) : c;
    }
    return shown;
}

void Heading(PageWriter& page, const mv::PrinterDescription& record, std::string_view fileName) {
    page.Codes(record.initialize);
    const std::string name = fileName == "-" ? std::string() : ShownName(fileName);
    page.Words(name.empty() ? "Test page" : "Test page of " + name);
    const auto label = TextOf(record.label, mv::LabelBytes, mv::LabelLength);
    if (!label.empty()) {
        page.Words(": ");
        page.Text(label);
    }
    page.LineEnd();
    page.LineEnd();
}

// "Bold   <on>Sample<off> and the rest of the line plain": on paper the
// sample alone shows the attribute.
void AttributeLines(PageWriter& page, const mv::PrinterDescription& record) {
    page.Words("Each attribute on the word Sample alone:");
    page.LineEnd();
    for (const Attribute& attribute : kAttributes) {
        const auto on = CodesOf(record.*attribute.on);
        const auto off = CodesOf(record.*attribute.off);
        page.Words(attribute.name);
        page.PadTo(kSampleColumn);
        if (on.empty()) page.Words(std::string(kNoCode) + " ");
        page.Codes(on);
        page.Words(kSample);
        page.Codes(off);
        if (off.empty()) page.Words(std::string(" ") + kNoCode);
        page.Words(" and the rest of the line plain");
        page.LineEnd();
    }
    page.LineEnd();
}

// A pc code has no off code: Reset after its line takes its effect away,
// and Initialize again sets up the printer as the page began (a Reset may
// undo what Initialize chose, such as the character table the chart needs).
// Both come after the line end, since a printer's reset may clear the line
// it has not yet printed.
void PcCodeLines(PageWriter& page, const mv::PrinterDescription& record) {
    bool any = false;
    for (std::size_t i = 0; i < mv::PcCodeCount; ++i) any = any || !CodesOf(record.pcCodes[i]).empty();
    page.Words(any ? "Each pc code on its sample, Reset after it:" : "No pc code is defined.");
    page.LineEnd();
    for (std::size_t i = 0; i < mv::PcCodeCount; ++i) {
        if (CodesOf(record.pcCodes[i]).empty()) continue;
        const std::string number = "pc" + std::to_string(i + 1);
        page.Words(number + " ");
        page.Text(TextOf(record.pcLabel[i], mv::PcLabelBytes, mv::PcLabelLength));
        page.PadTo(kSampleColumn);
        page.Codes(record.pcCodes[i]);
        page.Words("Sample of " + number);
        page.LineEnd();
        page.Codes(record.reset);
        page.Codes(record.initialize);
    }
    page.LineEnd();
}

// Sixteen characters to a line, each under its number, as the map sends it.
void Chart(PageWriter& page) {
    page.Words("Each character from 128 to 255 as this description sends it:");
    page.LineEnd();
    for (unsigned first = pc::kFirstCodePageByte; first <= 0xFF; first += kChartCharactersPerLine) {
        std::string numbers;
        for (unsigned character = first; character < first + kChartCharactersPerLine; ++character) {
            if (!numbers.empty()) numbers += ' ';
            numbers += std::to_string(character);
        }
        page.Words(numbers);
        page.LineEnd();
        for (unsigned character = first; character < first + kChartCharactersPerLine; ++character) {
            page.Words(character == first ? " " : "   ");
            page.Character(static_cast<uint8_t>(character));
        }
        page.LineEnd();
    }
}

}  // namespace

TestPage MakeTestPage(const RecordBytes& bytes, std::string_view fileName) {
    const mv::PrinterDescription& record = AsDescription(bytes);
    PageWriter page(record);
    Heading(page, record, fileName);
    AttributeLines(page, record);
    PcCodeLines(page, record);
    Chart(page);
    page.Codes(record.reset);
    page.Codes(std::array{kFormFeed});
    return std::move(page).Page();
}

std::vector<uint8_t> TestPageBytes(const TestPage& page) {
    std::vector<uint8_t> bytes;
    for (const PagePiece& piece : page) bytes.insert(bytes.end(), piece.bytes.begin(), piece.bytes.end());
    return bytes;
}

namespace {

// A run of codes in the page's text: "{1B 45  ; ESC E}".
std::string Braced(std::span<const uint8_t> codes) { return "{" + CodesText(codes) + "}"; }

}  // namespace

std::string TestPageText(const TestPage& page) {
    std::string text;
    // Codes sent between one line and the next (a pc line's Reset and
    // Initialize) stand on a line of their own, apart from the words that
    // follow them.
    bool lineStart = false;
    bool codesBetweenLines = false;
    for (const PagePiece& piece : page) {
        if (piece.kind == PagePiece::Kind::Text && codesBetweenLines) text += '\n';
        codesBetweenLines = piece.kind == PagePiece::Kind::Codes && (lineStart || codesBetweenLines);
        lineStart = piece.kind == PagePiece::Kind::LineEnd;
        switch (piece.kind) {
            case PagePiece::Kind::LineEnd:
                text += '\n';
                break;
            case PagePiece::Kind::Codes:
                text += Braced(piece.bytes);
                break;
            case PagePiece::Kind::Text:
                for (uint8_t byte : piece.bytes) {
                    if (IsControlByte(byte)) {
                        text += Braced(std::span(&byte, 1));
                    } else if (byte >= pc::kFirstCodePageByte) {
                        text += CodePageCharacter(byte);
                    } else {
                        text += static_cast<char>(byte);
                    }
                }
                break;
        }
    }
    // The form feed ends the page, not a line: the terminal's line is ended.
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
}

}  // namespace mvp
