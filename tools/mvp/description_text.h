// The text form of a printer description: a stable, line-by-line reading of
// the 1024-byte record that scripts can make and `git diff` can compare, and
// that gives back the very bytes it was made from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mvp {

// The file's bytes as text. Any file is accepted: a file shorter than a
// record is read as the facility reads it (its missing bytes zero) and
// says its size; bytes after the record are kept as "extra" lines.
[[nodiscard]] std::string DescriptionToText(std::span<const uint8_t> file);

struct TextError {
    std::size_t line = 0;    // from 1
    std::size_t column = 0;  // from 1
    std::string message;
};

struct BuiltFile {
    std::vector<uint8_t> bytes;
    std::vector<TextError> errors;  // empty when the text was read whole
    [[nodiscard]] bool ok() const { return errors.empty(); }
};

// The file the text describes; every key left out keeps the value of a
// freshly reset description.
[[nodiscard]] BuiltFile DescriptionFromText(std::string_view text);

}  // namespace mvp
