// Runs a program on the scripted host in a fresh child process and brings
// back its Outcome: the child builds the scripted host and a pc::Machine,
// runs the program, and reports through a pipe when the run ends.
#pragma once

#include <string>
#include <vector>

#include "pc/machine.h"
#include "tests/support/scenario.h"
#include "tests/support/scripted_host.h"

namespace mvtest {

struct ScriptRun {
    pc::MachineSettings settings;
    std::vector<std::string> arguments;  // after argument 0
    FileFaults faults;
    std::vector<ScriptStep> script;
};

Outcome RunScript(pc::ProgramEntry entry, const ScriptRun& run);

}  // namespace mvtest
