// A program of the host found as a shell finds it, for the tests that run
// host tools (unshare, git, dpkg-deb) and are skipped where one is missing.
#pragma once

#include <optional>
#include <string>

namespace mvtest {

// The full path of `name` on this process's PATH (/usr/bin:/bin without
// one), or nothing.
std::optional<std::string> FindProgram(const std::string& name);

}  // namespace mvtest
