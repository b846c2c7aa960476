// What breaks the rules of a description file, in words: the checks of
// `mvp check`, which never change a file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace mvp {

// Each broken rule of the file's bytes, one sentence each; empty when the
// file is a sound description.
[[nodiscard]] std::vector<std::string> BrokenRecordRules(std::span<const uint8_t> file);

}  // namespace mvp
