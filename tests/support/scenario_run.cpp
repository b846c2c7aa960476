// Scenario::Run: the facility itself on the scripted host. Kept apart from
// the rest of the scenario code so that a test program that never runs the
// facility does not need it linked.
#include "frame/program_entry.h"
#include "tests/support/scenario.h"

namespace mvtest {

Outcome Scenario::Run() const { return RunProgram(&mv::main); }

}  // namespace mvtest
