// The process: its environment block, the hand-over to another program
// (exec in place of this one) and the end with a return code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/dos/command_line.h"
#include "pc/host_interface.h"

namespace pc {

// The DOS environment block: "NAME=value" strings, each NUL-ended, the
// block ended by an empty string. Built once at start-up; it never changes.
class DosEnvironment {
public:
    explicit DosEnvironment(const std::vector<std::string>& entries);

    // The value of `name` (exact, case-sensitive match of the text before
    // the first "="), or nullptr.
    const char* Value(const char* name) const;

    // The entries as they were given, for the program that replaces this one.
    const std::vector<std::string>& Entries() const { return entries_; }

private:
    std::vector<std::string> entries_;
    std::vector<char> block_;
};

// The request that hands the process over: the program at `hostPath`, the
// arguments up to the first null pointer (argument 0 its name; the DOS path
// alone when the list is empty or missing), each in the host's form as
// `commandLine` gives it back, the environment unchanged.
host::ExecRequest MakeExecRequest(const std::string& hostPath, const char* programPath, const char* const* arguments,
                                  const DosCommandLine& commandLine, const DosEnvironment& environment);

// A host errno from exec as the DOS error of service 4Bh: ENOENT 02h,
// EACCES 05h, ENOEXEC 0Bh (invalid format), ENOMEM 08h, any other 1Fh.
uint16_t ExecError(int error);

}  // namespace pc
