// Whole-file reading and durable writing for the command-line tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mvp {

// The most a whole-file read takes, and what is read, for the message that
// refuses more ("a description file").
struct ReadLimit {
    std::size_t mostBytes = 0;
    const char* what = "";
};

// The whole file, or nothing with `error` saying why: it cannot be opened or
// read, it holds more than `limit.mostBytes` (never more than one byte past
// the limit is read, and a larger regular file is refused unread), or it is
// not a regular file. A directory, a FIFO or a device is refused without
// being waited on: the file is opened without blocking (a FIFO's open would
// otherwise wait for a writer for ever) and its kind tested before any read.
// "-" is standard input, which may be a pipe or a terminal, read up to the
// same limit.
[[nodiscard]] std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, const ReadLimit& limit,
                                                                std::string& error);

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
