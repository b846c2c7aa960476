// A code string as a line of text in each entry mode, and the line parsed
// back into codes. Hexadecimal and Decimal: numbers, each followed by one
// blank. ASCII: each code as its character, a control code as a caret and
// the character 40h above it («^[» for Esc).
#include "editor/code_text.h"

#include "editor/description_editor.h"
#include "screen/screen_output.h"

namespace mv {

namespace {

constexpr uint8_t DecimalBase = 10;

// The value of a digit cell; any other character counts as the digit 0.
uint8_t HexadecimalValue(uint8_t cell) {
    if (cell >= '0' && cell <= '9') return static_cast<uint8_t>(cell - '0');
    if (cell >= 'A' && cell <= 'F') return static_cast<uint8_t>(cell - 'A' + DecimalBase);
    if (cell >= 'a' && cell <= 'f') return static_cast<uint8_t>(cell - 'a' + DecimalBase);
    return 0;
}

uint8_t DecimalValue(uint8_t cell) { return (cell >= '0' && cell <= '9') ? static_cast<uint8_t>(cell - '0') : 0; }

// Codes stored one after the other; the field is full at 32, and a code
// FFh is the end mark: nothing is stored after it.
struct CodeWriter {
    CodeString& codes;
    uint16_t count = 0;
    bool ended = false;

    bool Full() const { return ended || count == CodeStringBytes; }
    void Store(uint8_t code) {
        if (Full()) return;
        codes.codes[count++] = code;
        if (code == CodeStringEnd) ended = true;
    }
};

void ParseNumbers(const uint8_t* line, uint16_t length, EntryMode mode, CodeWriter& writer) {
    uint8_t value = 0;
    for (uint16_t i = 0; i < length && !writer.Full(); ++i) {
        uint8_t cell = line[i];
        if (cell == Blank) {
            writer.Store(value);
            value = 0;
        } else if (mode == EntryMode::Hexadecimal) {
            value = static_cast<uint8_t>((value << 4) | HexadecimalValue(cell));  // only the last two digits count
        } else {
            value = static_cast<uint8_t>(value * DecimalBase + DecimalValue(cell));  // modulo 256
        }
    }
    if (length > 0) writer.Store(value);
}

void ParseCharacters(const uint8_t* line, uint16_t length, CodeWriter& writer) {
    for (uint16_t i = 0; i < length && !writer.Full(); ++i) {
        if (line[i] != Caret) {
            writer.Store(line[i]);
            continue;
        }
        // A caret takes the next cell with it; at the end of the line that
        // cell is the blank behind the text.
        uint8_t next = (i + 1 < length) ? line[i + 1] : Blank;
        writer.Store(static_cast<uint8_t>(next - CaretOffset));
        ++i;
    }
}

}  // namespace

CodeCharacters CodeAsText(uint8_t code, EntryMode mode) {
    CodeCharacters text;
    switch (mode) {
        case EntryMode::Hexadecimal:
            text.characters[text.count++] = static_cast<uint8_t>(HexDigit(static_cast<uint8_t>(code >> 4)));
            text.characters[text.count++] = static_cast<uint8_t>(HexDigit(code));
            break;
        case EntryMode::Decimal: {
            const uint16_t digits = code >= 100 ? 3 : code >= 10 ? 2 : 1;
            uint8_t rest = code;
            for (uint16_t i = digits; i > 0; --i) {
                text.characters[i - 1] = static_cast<uint8_t>('0' + rest % DecimalBase);
                rest = static_cast<uint8_t>(rest / DecimalBase);
            }
            text.count = digits;
            break;
        }
        case EntryMode::Ascii:
            if (code < FirstPrintable) {
                text.characters[text.count++] = Caret;
                text.characters[text.count++] = static_cast<uint8_t>(code + CaretOffset);
            } else {
                text.characters[text.count++] = code;
            }
            break;
    }
    return text;
}

uint16_t CodeStringToText(const CodeString& codes, EntryMode mode, uint8_t line[CodeLineCells]) {
    for (uint16_t i = 0; i < CodeLineCells; ++i) line[i] = Blank;
    uint16_t cell = 0;
    for (uint8_t code : codes.codes) {
        if (code == CodeStringEnd) break;
        const CodeCharacters text = CodeAsText(code, mode);
        for (uint16_t i = 0; i < text.count; ++i) line[cell++] = text.characters[i];
        if (mode != EntryMode::Ascii) ++cell;  // numbers are separated by a blank, characters are not
    }
    // 32 codes take at most 32 x 4 = 128 cells, within the line's 135.
    static_assert(CodeStringBytes * 4 <= CodeLineCells);
    return cell;
}

void ParseCodeLine(const uint8_t line[CodeLineCells], uint16_t length, EntryMode mode, CodeString& codes) {
    for (auto& code : codes.codes) code = CodeStringEnd;
    if (length > CodeLineCells) length = CodeLineCells;
    CodeWriter writer{codes};
    if (mode == EntryMode::Ascii) {
        ParseCharacters(line, length, writer);
    } else {
        ParseNumbers(line, length, mode, writer);
    }
}

}  // namespace mv
