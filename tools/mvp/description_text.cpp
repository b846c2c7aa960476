// Writing and reading the text form. The text names the fields the editor
// shows; every byte those fields do not account for (the reserved bytes,
// what follows a code string's end or a label's NUL) is written as a "raw"
// line, so that reading the text back gives the very same bytes.
#include "tools/mvp/description_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>

#include "host/cp437.h"
#include "host/printable_text.h"
#include "pc/dos/code_page.h"
#include "tools/mvp/byte_reading.h"
#include "tools/mvp/record_fields.h"

namespace mvp {

namespace {

constexpr std::size_t kBytesPerLine = 16;
constexpr std::size_t kKeyColumnWidth = 16;
// Between a character and the byte sent for it in a char line's comment.
constexpr char kSentAs[] = " \u2192 ";  // →

// A key of 16 characters or more gets no space at all and would run into its value, so keys must
// stay shorter than the column.
std::string PaddedKey(std::string key) {
    if (key.size() < kKeyColumnWidth) key.append(kKeyColumnWidth - key.size(), ' ');
    return key;
}

// A quoted text of code page 437 as UTF-8: printable ASCII and the code
// page's characters from 80h as themselves, the controls (00h-1Fh, 7Fh) as
// \xHH.
std::string QuotedText(std::span<const uint8_t> text) {
    std::string quoted = "\"";
    for (uint8_t c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c >= pc::kFirstCodePageByte) {
            quoted += CodePageCharacter(c);
        } else if (!IsControlByte(c)) {
            quoted += static_cast<char>(c);
        } else {
            quoted += "\\x" + Hex(c);
        }
    }
    return quoted + "\"";
}

// A word of the text as a message shows it: quoted, spelt out by
// host::PrintableText, so that no text can drive the terminal the message
// goes to.
std::string QuotedWord(std::string_view word) { return "\"" + host::PrintableText(word) + "\""; }

void AppendByteLines(std::string& text, const char* key, std::span<const uint8_t> bytes, std::size_t offset,
                     bool withOffset) {
    // Each line carries the offset of its own first byte and so stands alone: 20 bytes from 0300h
    // give "raw 0300" with 16 bytes and "raw 0310" with 4.
    for (std::size_t start = 0; start < bytes.size(); start += kBytesPerLine) {
        text += key;
        if (withOffset) {
            char at[8];
            std::snprintf(at, sizeof(at), " %04zX", offset + start);
            text += at;
        }
        for (std::size_t i = start; i < std::min(bytes.size(), start + kBytesPerLine); ++i) {
            text += ' ';
            text += Hex(bytes[i]);
        }
        text += '\n';
    }
}

// What the named fields of the text say, before any raw byte is laid on.
struct Fields {
    std::vector<uint8_t> label;
    // Yes and No stand for the two standard fillings, and RecordFromFields then ignores customMap;
    // only Custom makes it count.
    enum class Map { Yes, No, Custom } map = Map::Yes;
    // Entry 0 belongs to character 80h.
    std::array<uint8_t, mv::HighCharCount> customMap{};
    // In the order of kCodeFields, so an index into the one serves for the other.
    std::array<std::vector<uint8_t>, kCodeFields.size()> codes;
    std::array<std::vector<uint8_t>, mv::PcCodeCount> pcLabels;
    std::array<std::vector<uint8_t>, mv::PcCodeCount> pcCodes;
};

void StoreCodes(mv::CodeString& field, const std::vector<uint8_t>& codes) {
    // Filling the whole field first ends a short string and leaves nothing of the old codes behind
    // it. Codes beyond the field's size are dropped.
    std::memset(field.codes, mv::CodeStringEnd, sizeof(field.codes));
    // An empty vector may hold no storage at all, so copy by element.
    std::copy_n(codes.begin(), std::min(codes.size(), sizeof(field.codes)), field.codes);
}

// The record the named fields make: a reset record with each field written
// as the facility's prompts write it.
RecordBytes RecordFromFields(const Fields& fields) {
    RecordBytes bytes = ResetRecord();
    mv::PrinterDescription& record = AsDescription(bytes);
    // Cleared to its end, so that the bytes after a short label are NULs. DescriptionToText
    // compares against exactly this and writes other bytes found there as raw lines.
    std::memset(record.label, 0, sizeof(record.label));
    std::copy_n(fields.label.begin(), std::min(fields.label.size(), mv::LabelLength), record.label);
    if (fields.map == Fields::Map::Custom) {
        std::memcpy(record.highCharMap, fields.customMap.data(), mv::HighCharCount);
    } else {
        const auto map = HighCharFilling(fields.map == Fields::Map::Yes);
        std::memcpy(record.highCharMap, map.data(), mv::HighCharCount);
    }
    for (std::size_t i = 0; i < kCodeFields.size(); ++i) StoreCodes(record.*kCodeFields[i].member, fields.codes[i]);
    for (std::size_t i = 0; i < mv::PcCodeCount; ++i) {
        char* label = record.pcLabel[i];
        // Unlike the main label, this one is padded with FFh after its single NUL: "AB" becomes 41
        // 42 00 FF FF and so on. The cap on the length keeps a place for the NUL.
        std::memset(label, mv::CodeStringEnd, mv::PcLabelBytes);
        const std::size_t length = std::min(fields.pcLabels[i].size(), mv::PcLabelLength);
        std::copy_n(fields.pcLabels[i].begin(), length, label);
        label[length] = '\0';
        StoreCodes(record.pcCodes[i], fields.pcCodes[i]);
    }
    return bytes;
}

Fields FieldsOf(const RecordBytes& bytes) {
    const mv::PrinterDescription& record = AsDescription(bytes);
    Fields fields;
    const auto label = TextOf(record.label, mv::LabelBytes, mv::LabelLength);
    fields.label.assign(label.begin(), label.end());
    // Copied whatever it holds and then compared with the two standard fillings; a map that equals
    // neither is custom.
    std::memcpy(fields.customMap.data(), record.highCharMap, mv::HighCharCount);
    if (fields.customMap == HighCharFilling(true)) {
        fields.map = Fields::Map::Yes;
    } else if (fields.customMap == HighCharFilling(false)) {
        fields.map = Fields::Map::No;
    } else {
        fields.map = Fields::Map::Custom;
    }
    // Only the codes before the end of each string are taken. What stands behind it is lost here,
    // and DescriptionToText recovers it by comparing whole records.
    for (std::size_t i = 0; i < kCodeFields.size(); ++i) {
        const auto codes = CodesOf(record.*kCodeFields[i].member);
        fields.codes[i].assign(codes.begin(), codes.end());
    }
    for (std::size_t i = 0; i < mv::PcCodeCount; ++i) {
        const auto text = TextOf(record.pcLabel[i], mv::PcLabelBytes, mv::PcLabelLength);
        fields.pcLabels[i].assign(text.begin(), text.end());
        const auto codes = CodesOf(record.pcCodes[i]);
        fields.pcCodes[i].assign(codes.begin(), codes.end());
    }
    return fields;
}

}  // namespace

std::string DescriptionToText(std::span<const uint8_t> file) {
    RecordBytes bytes{};
    const std::size_t inRecord = std::min(file.size(), bytes.size());
    std::copy_n(file.begin(), inRecord, bytes.begin());
    const Fields fields = FieldsOf(bytes);

    std::string text = "# Miravo printer description\n";
    if (file.size() < bytes.size()) text += PaddedKey("size") + std::to_string(file.size()) + "\n";
    text += PaddedKey("label") + QuotedText(fields.label) + "\n";
    const auto identity = HighCharFilling(true);
    switch (fields.map) {
        case Fields::Map::Yes:
            text += PaddedKey("ibm-graphics") + "yes\n";
            break;
        case Fields::Map::No:
            text += PaddedKey("ibm-graphics") + "no\n";
            break;
        case Fields::Map::Custom:
            text += PaddedKey("ibm-graphics") + "map  ; " +
                    (fields.customMap[0] >= 0x80 ? "shown as Yes" : "shown as No") +
                    ", entries that differ from Yes follow\n";
            for (std::size_t i = 0; i < mv::HighCharCount; ++i) {
                if (fields.customMap[i] == identity[i]) continue;
                const auto character = static_cast<uint8_t>(pc::kFirstCodePageByte + i);
                // "char 82 65  ; é → e": the character and what is sent for it.
                text += PaddedKey("char") + Hex(character) + " " + Hex(fields.customMap[i]) + "  ; " +
                        CodePageCharacter(character) + kSentAs + ByteReading(fields.customMap[i], true) + "\n";
            }
            break;
    }
    for (std::size_t i = 0; i < kCodeFields.size(); ++i) {
        text += PaddedKey(kCodeFields[i].key) + CodesText(fields.codes[i]);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        text += "\n";
    }
    for (std::size_t i = 0; i < mv::PcCodeCount; ++i) {
        text += PaddedKey("pc" + std::to_string(i + 1)) + QuotedText(fields.pcLabels[i]);
        const std::string codes = CodesText(fields.pcCodes[i]);
        if (!codes.empty()) text += "  " + codes;
        text += "\n";
    }

    // Every byte the fields do not account for, in runs.
    const RecordBytes rebuilt = RecordFromFields(fields);
    std::size_t offset = 0;
    while (offset < inRecord) {
        if (rebuilt[offset] == bytes[offset]) {
            ++offset;
            continue;
        }
        std::size_t end = offset;
        while (end < inRecord && rebuilt[end] != bytes[end]) ++end;
        AppendByteLines(text, "raw", std::span(bytes).subspan(offset, end - offset), offset, true);
        offset = end;
    }
    if (file.size() > bytes.size()) AppendByteLines(text, "extra", file.subspan(bytes.size()), 0, false);
    return text;
}

namespace {

// One line of text being read, token by token.
class LineReader {
public:
    // Keeps a view of the line and a reference to the error list, so both must outlive the reader.
    LineReader(std::string_view line, std::size_t lineNumber, std::vector<TextError>& errors)
        : line_(line), lineNumber_(lineNumber), errors_(errors) {}

    void SkipBlanks() {
        while (position_ < line_.size() && (line_[position_] == ' ' || line_[position_] == '\t')) ++position_;
    }
    // At the end of the line or at its comment.
    [[nodiscard]] bool AtEnd() {
        SkipBlanks();
        return position_ >= line_.size() || line_[position_] == ';' || line_[position_] == '#';
    }
    // The column of the reading position, counted in characters from 1 (a
    // byte that is not UTF-8 counts as one), as an editor shows it. Counted
    // on from where it was last asked: the position only moves on.
    [[nodiscard]] std::size_t Column() {
        while (countedTo_ < position_) {
            char32_t character = 0;
            if (!pc::NextUtf8Character(line_, countedTo_, character)) ++countedTo_;
            ++countedColumns_;
        }
        return countedColumns_ + 1;
    }
    void Fail(std::size_t column, std::string message) {
        errors_.push_back({lineNumber_, column, std::move(message)});
        failed_ = true;
    }
    [[nodiscard]] bool Failed() const { return failed_; }

    [[nodiscard]] std::string_view Word() {
        SkipBlanks();
        const std::size_t start = position_;
        // A comment sign ends a word even without a blank, so "yes;note" gives "yes". At the end
        // of the line the word is empty, and callers must refuse that where a value is needed.
        while (position_ < line_.size() && line_[position_] != ' ' && line_[position_] != '\t' &&
               line_[position_] != ';' && line_[position_] != '#') {
            ++position_;
        }
        return line_.substr(start, position_ - start);
    }

    // Two hexadecimal digits.
    [[nodiscard]] std::optional<uint8_t> HexByte(const char* what) {
        const std::size_t column = (SkipBlanks(), Column());
        const std::string_view word = Word();
        unsigned value = 0;
        // The length is exact, so 1B40 run together is refused instead of being read as one value.
        // The cast matters because isxdigit is undefined for a negative char.
        if (word.size() != 2 || !std::all_of(word.begin(), word.end(),
                                             [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
            Fail(column, std::string("expected ") + what + " as two hexadecimal digits, found " + QuotedWord(word));
            return std::nullopt;
        }
        std::sscanf(std::string(word).c_str(), "%x", &value);
        return static_cast<uint8_t>(value);
    }

    // A quoted text with \" \\ and \xHH, its characters UTF-8, as code
    // page 437: each character one byte.
    [[nodiscard]] std::optional<std::vector<uint8_t>> Quoted() {
        SkipBlanks();
        const std::size_t column = Column();
        if (position_ >= line_.size() || line_[position_] != '"') {
            Fail(column, "expected a text in double quotes");
            return std::nullopt;
        }
        ++position_;
        std::vector<uint8_t> text;
        while (position_ < line_.size() && line_[position_] != '"') {
            char c = line_[position_];
            if (static_cast<uint8_t>(c) >= pc::kFirstCodePageByte) {
                const std::optional<uint8_t> byte = CodePageByte();
                if (!byte) return std::nullopt;
                text.push_back(*byte);
                continue;
            }
            if (c != '\\') {
                text.push_back(static_cast<uint8_t>(c));
                ++position_;
                continue;
            }
            const std::size_t escapeColumn = Column();
            ++position_;
            if (position_ < line_.size() && (line_[position_] == '"' || line_[position_] == '\\')) {
                text.push_back(static_cast<uint8_t>(line_[position_++]));
            } else if (position_ + 2 < line_.size() && line_[position_] == 'x' &&
                       std::isxdigit(static_cast<unsigned char>(line_[position_ + 1])) &&
                       std::isxdigit(static_cast<unsigned char>(line_[position_ + 2]))) {
                unsigned value = 0;
                std::sscanf(std::string(line_.substr(position_ + 1, 2)).c_str(), "%x", &value);
                text.push_back(static_cast<uint8_t>(value));
                position_ += 3;
            } else {
                Fail(escapeColumn, "expected \\\", \\\\ or \\x and two hexadecimal digits");
                return std::nullopt;
            }
        }
        if (position_ >= line_.size()) {
            Fail(column, "the text has no closing double quote");
            return std::nullopt;
        }
        ++position_;
        return text;
    }

    // Codes to the end of the line: 00 to FE, at most 32.
    [[nodiscard]] std::optional<std::vector<uint8_t>> Codes() {
        std::vector<uint8_t> codes;
        while (!AtEnd()) {
            const std::size_t column = Column();
            const std::optional<uint8_t> code = HexByte("a code");
            if (!code) return std::nullopt;
            if (*code == mv::CodeStringEnd) {
                Fail(column, "FF ends a code string and cannot be a code (codes are 00 to FE)");
                return std::nullopt;
            }
            if (codes.size() == mv::CodeStringBytes) {
                Fail(column, "a code string holds at most " + std::to_string(mv::CodeStringBytes) + " codes");
                return std::nullopt;
            }
            codes.push_back(*code);
        }
        return codes;
    }

private:
    // The code page 437 byte of the UTF-8 character at the reading position.
    // Only the code page's own characters (and the look-alikes a keyboard
    // sends for them, as the facility takes them) are taken: a control is
    // written \xHH, so that what the text shows is what the file holds.
    [[nodiscard]] std::optional<uint8_t> CodePageByte() {
        const std::size_t column = Column();
        const std::size_t start = position_;
        char32_t character = 0;
        if (!pc::NextUtf8Character(line_, position_, character)) {
            Fail(column, "expected UTF-8, found the byte " + Hex(static_cast<uint8_t>(line_[start])) + "h");
            return std::nullopt;
        }
        const std::optional<uint8_t> byte = host::cp437::FromUnicode(character);
        if (!byte || *byte < pc::kFirstCodePageByte) {
            char code[16];
            std::snprintf(code, sizeof(code), "U+%04X", static_cast<unsigned>(character));
            Fail(column, std::string(code) + " " + QuotedWord(line_.substr(start, position_ - start)) +
                             " has no code page 437 form");
            return std::nullopt;
        }
        return byte;
    }

    std::string_view line_;
    std::size_t lineNumber_ = 0;
    std::vector<TextError>& errors_;
    std::size_t position_ = 0;
    std::size_t countedTo_ = 0;       // Column() has counted the characters before this byte
    std::size_t countedColumns_ = 0;  // and found this many
    bool failed_ = false;
};

// A label in quotes, of at most `limit` bytes of code page 437 (the
// file's, not the text's UTF-8) and no NUL, which ends a label in the
// file; nothing, the failure said, otherwise. `what` names it in messages.
std::optional<std::vector<uint8_t>> QuotedLabel(LineReader& reader, std::size_t limit, const char* what) {
    const std::size_t column = (reader.SkipBlanks(), reader.Column());
    auto label = reader.Quoted();
    if (!label) return std::nullopt;
    if (label->size() > limit) {
        reader.Fail(column, std::string(what) + " holds at most " + std::to_string(limit) +
                                " characters of code page 437, found " + std::to_string(label->size()));
        return std::nullopt;
    }
    if (std::find(label->begin(), label->end(), 0) != label->end()) {
        reader.Fail(column, "a label cannot hold a NUL");
        return std::nullopt;
    }
    return label;
}

// The line number is kept because a run can be checked against the file's size only when the whole
// text has been read.
struct RawRun {
    std::size_t offset = 0;
    std::vector<uint8_t> bytes;
    std::size_t line = 0;
};

// A record offset as the text writes it: four hexadecimal digits.
std::string OffsetText(std::size_t offset) {
    char text[8];
    std::snprintf(text, sizeof(text), "%04zX", offset);
    return text;
}

// A text being read into a description, line by line: each key read into
// its part of the record, then the parts checked against each other and
// laid into the bytes of the file.
class DescriptionReading {
public:
    explicit DescriptionReading(std::vector<TextError>& errors) : errors_(errors) {
        fields_.customMap = HighCharFilling(true);
    }

    void ReadLine(std::string_view line, std::size_t lineNumber) {
        lastLine_ = lineNumber;
        LineReader reader(line, lineNumber, errors_);
        if (reader.AtEnd()) return;
        const std::size_t keyColumn = reader.Column();
        const std::string key(reader.Word());
        const auto codeField = std::find_if(kCodeFields.begin(), kCodeFields.end(),
                                            [&](const CodeField& field) { return key == field.key; });
        const int pcNumber = PcNumber(key);
        const bool repeatable = key == "raw" || key == "extra" || key == "char";
        const bool known = repeatable || codeField != kCodeFields.end() || pcNumber != 0 || key == "label" ||
                           key == "ibm-graphics" || key == "size";
        if (!known) {
            // Only known keys are remembered: a text of many unknown ones
            // is refused line by line, not searched ever longer.
            reader.Fail(keyColumn, "unknown key " + QuotedWord(key));
            return;
        }
        if (!repeatable) {
            if (std::find(seen_.begin(), seen_.end(), key) != seen_.end()) {
                reader.Fail(keyColumn, "\"" + key + "\" is given twice");
                return;
            }
            seen_.push_back(key);
        }

        if (codeField != kCodeFields.end()) {
            if (auto codes = reader.Codes()) fields_.codes[codeField - kCodeFields.begin()] = std::move(*codes);
        } else if (pcNumber != 0) {
            ReadPc(reader, pcNumber);
        } else if (key == "label") {
            if (auto label = QuotedLabel(reader, mv::LabelLength, "a label")) fields_.label = std::move(*label);
        } else if (key == "ibm-graphics") {
            ReadMap(reader);
        } else if (key == "char") {
            ReadChar(reader, lineNumber);
        } else if (key == "raw") {
            ReadRaw(reader, lineNumber);
        } else if (key == "extra") {
            ReadExtra(reader);
        } else if (key == "size") {
            ReadSize(reader);
        }
        if (!reader.Failed() && !reader.AtEnd()) reader.Fail(reader.Column(), "expected the end of the line");
    }

    // What can only be told once the whole text is read: the parts that do
    // not go together.
    void CheckParts() {
        if (!chars_.empty() && !customMap_) {
            errors_.push_back({charsLine_, 1, "char lines need \"ibm-graphics map\""});
        }
        if (size_ && !extra_.empty()) {
            errors_.push_back({lastLine_, 1, "a file shorter than a record has no extra bytes"});
        }
        for (const RawRun& run : raws_) {
            if (size_ && run.offset + run.bytes.size() > *size_) {
                errors_.push_back({run.line, 1, "these bytes lie beyond the file's size"});
            }
        }
    }

    // The file's bytes: the record of the fields, the raw bytes laid on it,
    // cut to the size and followed by the extra bytes.
    [[nodiscard]] std::vector<uint8_t> Bytes() {
        for (const auto& [character, value] : chars_) fields_.customMap[character - pc::kFirstCodePageByte] = value;
        RecordBytes record = RecordFromFields(fields_);
        for (const RawRun& run : raws_) std::copy(run.bytes.begin(), run.bytes.end(), record.begin() + run.offset);
        std::vector<uint8_t> bytes(record.begin(), record.begin() + size_.value_or(record.size()));
        bytes.insert(bytes.end(), extra_.begin(), extra_.end());
        return bytes;
    }

private:
    // 1 to 8 for the keys pc1 to pc8, else 0.
    static int PcNumber(const std::string& key) {
        if (key.size() == 3 && key[0] == 'p' && key[1] == 'c' && key[2] >= '1' &&
            key[2] < static_cast<char>('1' + mv::PcCodeCount)) {
            return key[2] - '0';
        }
        return 0;
    }

    void ReadPc(LineReader& reader, int pcNumber) {
        auto label = QuotedLabel(reader, mv::PcLabelLength, "a pc label");
        if (!label) return;
        auto codes = reader.Codes();
        if (!codes) return;
        fields_.pcLabels[pcNumber - 1] = std::move(*label);
        fields_.pcCodes[pcNumber - 1] = std::move(*codes);
    }

    void ReadMap(LineReader& reader) {
        const std::size_t column = (reader.SkipBlanks(), reader.Column());
        const std::string_view answer = reader.Word();
        if (answer == "yes") {
            fields_.map = Fields::Map::Yes;
        } else if (answer == "no") {
            fields_.map = Fields::Map::No;
        } else if (answer == "map") {
            fields_.map = Fields::Map::Custom;
            customMap_ = true;
        } else {
            reader.Fail(column, "expected yes, no or map");
        }
    }

    void ReadChar(LineReader& reader, std::size_t lineNumber) {
        const std::size_t column = (reader.SkipBlanks(), reader.Column());
        const auto character = reader.HexByte("a character from 80");
        if (!character) return;
        if (*character < pc::kFirstCodePageByte) {
            reader.Fail(column, "expected a character from 80 to FF");
            return;
        }
        const auto value = reader.HexByte("the byte to send");
        if (!value) return;
        chars_.emplace_back(*character, *value);
        if (charsLine_ == 0) charsLine_ = lineNumber;
    }

    void ReadRaw(LineReader& reader, std::size_t lineNumber) {
        const std::size_t column = (reader.SkipBlanks(), reader.Column());
        const std::string word(reader.Word());
        char* after = nullptr;
        const unsigned long offset = std::strtoul(word.c_str(), &after, 16);
        if (word.empty() || word.size() > 4 || *after != '\0' || offset >= mv::DescriptionBytes) {
            reader.Fail(column, "expected an offset in the record, " + OffsetText(0) + " to " +
                                    OffsetText(mv::DescriptionBytes - 1));
            return;
        }
        RawRun run{offset, {}, lineNumber};
        while (!reader.AtEnd()) {
            const std::size_t byteColumn = reader.Column();
            const auto byte = reader.HexByte("a byte");
            if (!byte) break;
            if (run.offset + run.bytes.size() >= mv::DescriptionBytes) {
                reader.Fail(byteColumn,
                            "this byte lies beyond the record's " + std::to_string(mv::DescriptionBytes) + " bytes");
                break;
            }
            run.bytes.push_back(*byte);
        }
        raws_.push_back(std::move(run));
    }

    void ReadExtra(LineReader& reader) {
        while (!reader.AtEnd()) {
            const auto byte = reader.HexByte("a byte");
            if (!byte) break;
            extra_.push_back(*byte);
        }
    }

    void ReadSize(LineReader& reader) {
        const std::size_t column = (reader.SkipBlanks(), reader.Column());
        const std::string word(reader.Word());
        char* after = nullptr;
        const unsigned long value = std::strtoul(word.c_str(), &after, 10);
        if (word.empty() || *after != '\0' || !std::isdigit(static_cast<unsigned char>(word[0])) ||
            value >= mv::DescriptionBytes) {
            reader.Fail(column, "expected the size of a file shorter than a record, 0 to " +
                                    std::to_string(mv::DescriptionBytes - 1));
            return;
        }
        size_ = value;
    }

    std::vector<TextError>& errors_;
    Fields fields_ = FieldsOf(ResetRecord());
    std::vector<RawRun> raws_;
    std::vector<uint8_t> extra_;
    std::optional<std::size_t> size_;
    std::vector<std::string> seen_;  // the keys given, of those that may be given once
    std::vector<std::pair<uint8_t, uint8_t>> chars_;
    std::size_t charsLine_ = 0;  // the first char line
    bool customMap_ = false;
    std::size_t lastLine_ = 0;
};

}  // namespace

BuiltFile DescriptionFromText(std::string_view text) {
    BuiltFile built;
    DescriptionReading reading(built.errors);
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        reading.ReadLine(line, ++lineNumber);
    }
    reading.CheckParts();
    if (built.ok()) built.bytes = reading.Bytes();
    return built;
}

}  // namespace mvp
