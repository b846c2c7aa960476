// The rules a description file keeps when the facility wrote it: its size,
// the FFh after every code string's end, and the NUL of every label inside
// its field.
#include "tools/mvp/record_rules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tools/mvp/record_fields.h"

namespace mvp {

namespace {

// Gathers broken rules as sentences and goes on after a failure, so one run can report several.
// The input is first copied into a zeroed, full-size record, and the label and code checks read
// only that copy, so a file of the wrong size is still examined. An empty result means that no
// check failed.
std::string Offset(std::size_t offset) {
    char text[16];
    std::snprintf(text, sizeof(text), "%04zXh", offset);
    return text;
}

// Starts where CodesOf ends and reports only the first stray byte: for 1Bh 45h FFh 00h the count
// is 2, index 2 passes and index 3 is reported. `field` must lie inside `bytes`, as the offset is
// a pointer difference.
void CheckCodeString(const RecordBytes& bytes, const mv::CodeString& field, const std::string& name,
                     std::vector<std::string>& broken) {
    const std::size_t count = CodesOf(field).size();
    for (std::size_t i = count; i < mv::CodeStringBytes; ++i) {
        if (field.codes[i] == mv::CodeStringEnd) continue;
        const std::size_t offset = static_cast<std::size_t>(&field.codes[i] - bytes.data());
        broken.push_back(name + " has bytes other than FFh after its end (first at offset " + Offset(offset) + ")");
        return;
    }
}

}  // namespace

std::vector<std::string> BrokenRecordRules(std::span<const uint8_t> file) {
    std::vector<std::string> broken;
    if (file.size() != mv::DescriptionBytes) {
        broken.push_back("is " + std::to_string(file.size()) + " bytes long, not 1024");
    }
    // Bytes a short file lacks read as zero, so a label wholly past its end passes as empty; bytes
    // beyond the record are ignored.
    RecordBytes bytes{};
    std::copy_n(file.begin(), std::min(file.size(), bytes.size()), bytes.begin());
    const mv::PrinterDescription& record = AsDescription(bytes);

    // A NUL at index 60 passes; at 61 to 63 the label is ended but too long.
    const char* labelEnd = static_cast<const char*>(std::memchr(record.label, '\0', mv::LabelBytes));
    if (labelEnd == nullptr) {
        broken.push_back("the label has no NUL within its 64 bytes");
    } else if (static_cast<std::size_t>(labelEnd - record.label) > mv::LabelLength) {
        broken.push_back("the label is longer than 60 characters");
    }
    for (std::size_t i = 0; i < mv::PcCodeCount; ++i) {
        if (std::memchr(record.pcLabel[i], '\0', mv::PcLabelBytes) == nullptr) {
            broken.push_back("the pc" + std::to_string(i + 1) + " label has no NUL within its 16 bytes");
        }
    }
    for (const CodeField& field : kCodeFields) CheckCodeString(bytes, record.*field.member, field.key, broken);
    for (std::size_t i = 0; i < mv::PcCodeCount; ++i) {
        CheckCodeString(bytes, record.pcCodes[i], "the pc" + std::to_string(i + 1) + " codes", broken);
    }
    return broken;
}

}  // namespace mvp
