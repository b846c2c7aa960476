// Whether text may be written to a terminal as it is: each byte part of a
// printable UTF-8 character, or one of the few controls the caller allows
// (the line feed that ends a message). Written apart from the program's own
// host::PrintableText, so that the tests and the fuzzing harnesses check
// that function's work with a reading of their own. Header only: the fuzzing
// harnesses use it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mvtest {

// The offset of the first byte of `text` that a terminal could take as a
// command, or std::string_view::npos: a C0 control (00h-1Fh) not in
// `allowed`, DEL, a C1 control either as a byte (80h-9Fh outside a UTF-8
// character) or as UTF-8 (C2 80 to C2 9F), or any byte that is not part of
// well-formed UTF-8 (RFC 3629: no overlong form, surrogate or value past
// U+10FFFF), which a terminal reading eight-bit bytes may take as C1.
inline std::size_t FirstUnsafeByte(std::string_view text, std::string_view allowed = {}) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<uint8_t>(text[at]);
        if (lead < 0x80) {
            if ((lead < 0x20 && allowed.find(static_cast<char>(lead)) == std::string_view::npos) || lead == 0x7F)
                return at;
            ++at;
            continue;
        }
        // The length of the character and the range of its second byte,
        // which rules out overlong forms, surrogates and values past U+10FFFF.
        std::size_t length = 0;
        uint8_t secondLow = 0x80;
        uint8_t secondHigh = 0xBF;
        if (lead == 0xC2) {
            length = 2;
            secondLow = 0xA0;  // C2 80 to C2 9F are U+0080 to U+009F: C1
        } else if (lead >= 0xC3 && lead <= 0xDF) {
            length = 2;
        } else if (lead == 0xE0) {
            length = 3;
            secondLow = 0xA0;
        } else if (lead >= 0xE1 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xED) secondHigh = 0x9F;
        } else if (lead == 0xF0) {
            length = 4;
            secondLow = 0x90;
        } else if (lead >= 0xF1 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF4) secondHigh = 0x8F;
        } else {
            return at;  // a continuation byte on its own (80h-9Fh among them), C0h, C1h, F5h-FFh
        }
        if (text.size() - at < length) return at;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[at + k]);
            const uint8_t low = k == 1 ? secondLow : 0x80;
            const uint8_t high = k == 1 ? secondHigh : 0xBF;
            if (next < low || next > high) return at;
        }
        at += length;
    }
    return std::string_view::npos;
}

}  // namespace mvtest
