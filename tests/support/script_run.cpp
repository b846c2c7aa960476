/*
 * Runs a program in a child process and works out from the child's end what Outcome the test gets.
 * In the child, the scripted host plays the script to the machine, and its callback sends the
 * encoded Outcome and exits. The parent then checks for a hang, a signal, a planned stop and a
 * whole report, in that order.
 */
#include "tests/support/script_run.h"

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "tests/support/child_process.h"
#include "tests/support/outcome_wire.h"

namespace mvtest {
namespace {

// The child's exit status when its report could not be written.
constexpr int kReportFailed = 124;

[[noreturn]] void RunInChild(pc::ProgramEntry entry, const ScriptRun& run, int reportFd) {
    ScriptedHost host(run.script, run.faults, [reportFd](const Outcome& outcome) {
        const bool sent = WriteAll(reportFd, EncodeOutcome(outcome));
        // _exit() does not flush stdio, so buffered messages would be lost without this. It also
        // skips the exit handlers inherited from the test program.
        std::fflush(nullptr);
        ::_exit(sent ? 0 : kReportFailed);
    });
    pc::Machine machine(host, run.settings);
    // The machine needs the host to be built, so these links back to it can only be made
    // afterwards, and must be in place before Run().
    host.SetFinalPresent([&machine] { machine.Present(); });
    host.SetSpeaker(&machine.Sound());
    machine.Run(entry, run.arguments);
}

}  // namespace

Outcome RunScript(pc::ProgramEntry entry, const ScriptRun& run) {
    const ChildResult child = RunChild([&](int reportFd) { RunInChild(entry, run, reportFd); });
    Outcome outcome;
    // Tested before the status, so a hang is reported as such whatever status comes with it.
    if (child.hung) {
        outcome.end = Outcome::End::Hung;
        return outcome;
    }
    if (WIFSIGNALED(child.status)) {
        outcome.end = Outcome::End::Crashed;
        outcome.signal = WTERMSIG(child.status);
        std::fprintf(stderr, "mvtest: the program died of signal %d (%s)\n", outcome.signal, strsignal(outcome.signal));
        return outcome;
    }
    if (WIFEXITED(child.status) && WEXITSTATUS(child.status) == kStoppedByFault && child.report.empty()) {
        outcome.end = Outcome::End::Stopped;
        return outcome;
    }
    // Status 0 says only that the report was sent. The program's own exit code travels inside it,
    // in exitCode.
    if (WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0 && DecodeOutcome(child.report, outcome)) {
        return outcome;
    }
    // The child ended some other way (a stray exit, a damaged report):
    // nothing it recorded can be trusted.
    std::fprintf(stderr, "mvtest: the child ended with status %d and %zu report bytes, no whole report\n",
                 WIFEXITED(child.status) ? WEXITSTATUS(child.status) : -1, child.report.size());
    // A failed decode may have filled part of the Outcome, so it is replaced with a fresh one.
    outcome = Outcome();
    outcome.end = Outcome::End::Crashed;
    return outcome;
}

}  // namespace mvtest
