// The record's fields as the text form names them, in the order of the
// editor's pages, and the two reference records the text is read against.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "printer/description.h"

namespace mvp {

struct CodeField {
    const char* key;
    mv::CodeString mv::PrinterDescription::*member;
};

inline constexpr auto kCodeFields = std::to_array<CodeField>({
    {"initialize", &mv::PrinterDescription::initialize},
    {"reset", &mv::PrinterDescription::reset},
    {"superscript-on", &mv::PrinterDescription::superscriptOn},
    {"superscript-off", &mv::PrinterDescription::superscriptOff},
    {"subscript-on", &mv::PrinterDescription::subscriptOn},
    {"subscript-off", &mv::PrinterDescription::subscriptOff},
    {"underline-on", &mv::PrinterDescription::underlineOn},
    {"underline-off", &mv::PrinterDescription::underlineOff},
    {"bold-on", &mv::PrinterDescription::boldOn},
    {"bold-off", &mv::PrinterDescription::boldOff},
});
// Every code string of the record but the seven pc codes.
static_assert(kCodeFields.size() == 10);

using RecordBytes = std::array<uint8_t, mv::DescriptionBytes>;

// A freshly reset description, as the facility makes it.
[[nodiscard]] RecordBytes ResetRecord();
// The map of the high characters for "Yes" (the identity) and for "No".
[[nodiscard]] std::array<uint8_t, mv::HighCharCount> HighCharFilling(bool ibmGraphics);

// The record's bytes seen as the record.
[[nodiscard]] inline const mv::PrinterDescription& AsDescription(const RecordBytes& bytes) {
    return *reinterpret_cast<const mv::PrinterDescription*>(bytes.data());
}
[[nodiscard]] inline mv::PrinterDescription& AsDescription(RecordBytes& bytes) {
    return *reinterpret_cast<mv::PrinterDescription*>(bytes.data());
}

// The codes of a field: up to its first FFh, at most 32.
[[nodiscard]] std::span<const uint8_t> CodesOf(const mv::CodeString& field);
// A NUL-ended text of a field, cut at its NUL or at `longest` characters.
[[nodiscard]] std::span<const uint8_t> TextOf(const char* field, std::size_t fieldBytes, std::size_t longest);

}  // namespace mvp
