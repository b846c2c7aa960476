// Whole-file reading and durable writing for the command-line tools.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mvp {

// The whole file, or nothing with `error` saying why.
[[nodiscard]] std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, std::string& error);

// Writes `bytes` as `path`: a new file beside it, synced, renamed over it,
// and the directory synced, so that the old file stays whole until the new
// one is complete. A pipe or a device at `path` is written to as it is.
// False with `error` saying why.
[[nodiscard]] bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// Standard output flushed. False with `error` saying why when anything
// written to it was lost (a full disk, a closed pipe): a program that
// printed its answer ends in failure then, never as if it had been read.
[[nodiscard]] bool FlushStandardOutput(std::string& error);

}  // namespace mvp
