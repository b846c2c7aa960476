// Forked children for scenarios and fresh-process tests. The child gets the
// write end of a pipe for its report and must end with _exit; the parent
// reads the report, reaps the child and, as a safety net against a child
// that never finishes, kills it after a generous limit of real time. The
// limit is no timing assertion: a healthy child finishes far inside it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace mvtest {

inline constexpr std::chrono::seconds kChildSafetyLimit{60};

struct ChildResult {
    bool hung = false;            // killed at the safety limit
    int status = 0;               // as waitpid reports it
    std::vector<uint8_t> report;  // everything the child wrote to its report pipe
};

// Runs `child` in a forked process. Should it return, the child ends with
// kChildReturned.
inline constexpr int kChildReturned = 125;
ChildResult RunChild(const std::function<void(int reportFd)>& child,
                     std::chrono::milliseconds limit = kChildSafetyLimit);

// Writes every byte to `fd`; false on an error.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes);

}  // namespace mvtest
