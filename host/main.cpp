// The composition root: the only place that knows the terminal host, the
// machine and the facility together.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "frame/program_entry.h"
#include "host/command_line.h"
#include "host/deep_paths.h"
#include "host/locale_encoding.h"
#include "host/printable_text.h"
#include "host/settings.h"
#include "host/shipped_help.h"
#include "host/terminal.h"
#include "host/terminal_host.h"
#include "pc/machine.h"

// Starts the program on a terminal: settings are gathered, the terminal is opened with a profile
// drawn from them, and the machine runs the program's entry on it. Problems met while gathering
// collect in settings.problems and go to standard error; none of them stops the start. An answered
// command line, a missing terminal or a failed Open returns an exit status early.
int main(int argc, char** argv) {
    // Comes before the terminal check, so an answer can also go to a pipe or file.
    if (const std::optional<int> answered = host::AnswerCommandLine(argc, argv)) return *answered;
    if (::isatty(STDIN_FILENO) != 1 || ::isatty(STDOUT_FILENO) != 1) {
        std::fprintf(stderr, "mvinst: needs a terminal: standard input and output must both be one\n");
        return 1;
    }
    const host::TerminalSize size = host::QueryTerminalSize(STDOUT_FILENO);
    const host::SettingsSource source = host::ProcessSettingsSource(size.rows);
    host::Settings settings = host::ReadSettings(source);
    // Adds to settings.problems, so it must run before the loop that prints them.
    host::ShareShippedHelp(
        host::FindShippedHelp(source.environment, source.executablePath, host::InstalledDataDirectory(),
                              host::IsRegularFile, settings.problems),
        settings.machine, settings.problems);
    if (std::string caller = host::CallerProblem(argc, argv); !caller.empty()) {
        settings.problems.push_back(std::move(caller));
    }
    std::vector<std::string> arguments(argv + 1, argv + argc);
    host::MakeCallerReachable(arguments, settings.machine);
    // Reported before the alternate screen, so they stay readable afterwards.
    for (const std::string& problem : settings.problems) {
        std::fprintf(stderr, "%s\n", host::PrintableText(problem).c_str());
    }

    const char* term = std::getenv("TERM");
    const char* colourTerm = std::getenv("COLORTERM");
    host::TerminalIdentity identity;
    // getenv gives null for an unset variable, which a std::string cannot be built from; unset and
    // empty become the same here.
    identity.term = term != nullptr ? term : "";
    identity.colourTerm = colourTerm != nullptr ? colourTerm : "";
    identity.localeEncoding = host::ProcessLocaleEncoding(settings.machine.environment);
    const host::TerminalProfile profile = host::ProfileFor(identity, settings.terminal, settings.machine.mouse);
    if (!host::terminal::Open(profile)) {
        // errno is still Open's: no call may come between the two.
        std::fprintf(stderr, "mvinst: cannot take the terminal: %s\n", std::strerror(errno));
        return 1;
    }
    // Made once and never destroyed: the process ends inside Run, through
    // exec or exit, while both are still in use.
    auto* terminalHost = new host::TerminalHost(profile, size, settings.machine.startRows);
    // Moves settings.machine away, so its startRows, environment and mouse are read above.
    auto* machine = new pc::Machine(*terminalHost, std::move(settings.machine));
    machine->Run(mv::main, arguments);
}
