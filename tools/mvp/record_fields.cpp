// The reference records come from the facility's own code, so the text
// form can never disagree with what the facility writes.
#include "tools/mvp/record_fields.h"

#include <cstring>

#include "printer/printer_variables.h"

namespace mvp {

RecordBytes ResetRecord() {
    // The facility keeps one current description; the tool borrows it and
    // gives it back as it found it.
    const mv::PrinterDescription kept = mv::CurrentDescription;
    mv::ResetDescription();
    RecordBytes bytes{};
    std::memcpy(bytes.data(), &mv::CurrentDescription, bytes.size());
    mv::CurrentDescription = kept;
    return bytes;
}

std::array<uint8_t, mv::HighCharCount> HighCharFilling(bool ibmGraphics) {
    const mv::PrinterDescription kept = mv::CurrentDescription;
    mv::SetIbmGraphics(ibmGraphics);
    std::array<uint8_t, mv::HighCharCount> map{};
    std::memcpy(map.data(), mv::CurrentDescription.highCharMap, map.size());
    mv::CurrentDescription = kept;
    return map;
}

std::span<const uint8_t> CodesOf(const mv::CodeString& field) {
    std::size_t count = 0;
    while (count < mv::CodeStringBytes && field.codes[count] != mv::CodeStringEnd) ++count;
    return {field.codes, count};
}

std::span<const uint8_t> TextOf(const char* field, std::size_t fieldBytes, std::size_t longest) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(field);
    std::size_t length = 0;
    while (length < fieldBytes && length < longest && bytes[length] != 0) ++length;
    return {bytes, length};
}

}  // namespace mvp
