// A host program run as the tools' tests run one (tooltest::RunProgram),
// with its standard output kept apart from its standard error: the package
// tests parse what dpkg-deb and git print, and a warning on standard error
// must not read as a line of it.
#pragma once

#include <unistd.h>  // environ

#include <string>
#include <vector>

#include "tests/tools/tool_run.h"

namespace packagetest {

struct Answer {
    tooltest::ToolRun run;       // run.output: what it said on standard error
    std::string standardOutput;  // what it printed
};

Answer RunForOutput(const std::string& program, const std::vector<std::string>& arguments,
                    char** environment = environ);

}  // namespace packagetest
