// The facility's entry point, called by the machine when it loads the
// program (pc::Machine::Run). It never returns: the return to the calling
// program either replaces the process or ends it.
#pragma once

namespace mv {

int main(int argc, char** argv);

}  // namespace mv
