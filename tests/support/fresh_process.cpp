// InFreshProcess: a unit test's body on a machine of its own, in a child
// process, so that the facility's static state starts afresh every time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>

#include "tests/support/child_process.h"
#include "tests/support/scenario.h"
#include "tests/support/scripted_host.h"

namespace mvtest {
namespace {

// Exit statuses of the child.
constexpr int kBodyPassed = 0;
constexpr int kBodyFailed = 1;
// Kept apart from kBodyFailed because no GoogleTest failure was printed in this case, so the
// parent must not point the reader to one.
constexpr int kRunEnded = 2;  // the machine ended the run inside the body

const char* EndName(Outcome::End end) {
    switch (end) {
        case Outcome::End::Exited:
            return "a DOS exit";
        case Outcome::End::Exec:
            return "an exec";
        case Outcome::End::ScriptEnded:
            return "a wait for input (the script is empty)";
        case Outcome::End::Crashed:
            return "a crash";
        case Outcome::End::Hung:
            return "a program that never waits";
        case Outcome::End::Stopped:
            return "a stop after a file-system step";
    }
    return "?";
}

// Failures recorded in the child stay in the child's copy of GoogleTest. This turns the way the
// child ended into a failure of the parent's test, and a clean exit with kBodyPassed adds nothing.
void ReportChild(const ChildResult& child) {
    if (child.hung) {
        ADD_FAILURE() << "InFreshProcess: the body did not finish within the safety limit";
    } else if (WIFSIGNALED(child.status)) {
        ADD_FAILURE() << "InFreshProcess: the body died of signal " << WTERMSIG(child.status) << " ("
                      << strsignal(WTERMSIG(child.status)) << ")";
    } else if (!WIFEXITED(child.status) || WEXITSTATUS(child.status) != kBodyPassed) {
        // -1 stands for a child that ended neither by an exit nor by a signal, as WEXITSTATUS has
        // a meaning only after an exit.
        const int status = WIFEXITED(child.status) ? WEXITSTATUS(child.status) : -1;
        ADD_FAILURE() << "InFreshProcess: the body failed in the child (exit status " << status
                      << (status == kBodyFailed ? ": see the failures above" : "") << ")";
    }
}

}  // namespace

void InFreshProcess(const pc::MachineSettings& settings, const std::function<void()>& body) {
    InFreshProcess(settings, FileFaults{}, body);
}

// The body has to return for the test to pass. If the machine ends the run first, the host's
// callback reports how and leaves with kRunEnded, even when every check so far has held.
void InFreshProcess(const pc::MachineSettings& settings, const FileFaults& faults, const std::function<void()>& body) {
    ReportChild(RunChild([&](int) {
        ScriptedHost host({}, faults, [](const Outcome& outcome) {
            std::fprintf(stderr, "InFreshProcess: the body was cut short by %s\n", EndName(outcome.end));
            std::fflush(nullptr);
            ::_exit(kRunEnded);
        });
        // The machine is built on the host before the body runs and stays alive around it.
        pc::Machine machine(host, settings);
        body();
        // _exit runs no exit handlers or static destructors inherited from the parent, nor does it
        // flush the streams, so failure messages must be flushed by hand.
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? kBodyFailed : kBodyPassed);
    }));
}

// The reverse of InFreshProcess: here the run has to end inside the body. Only the callback can
// report a pass, after atEnd has made its checks on the outcome.
void InFreshProcessToTheEnd(const pc::MachineSettings& settings, const std::function<void()>& body,
                            const std::function<void(const Outcome&)>& atEnd) {
    ReportChild(RunChild([&](int) {
        ScriptedHost host({}, FileFaults{}, [&](const Outcome& outcome) {
            atEnd(outcome);
            std::fflush(nullptr);
            ::_exit(::testing::Test::HasFailure() ? kBodyFailed : kBodyPassed);
        });
        pc::Machine machine(host, settings);
        body();
        // Reached only when the callback never ran, so atEnd's checks were not made and the test
        // must fail.
        std::fprintf(stderr, "InFreshProcessToTheEnd: the body returned without ending the run\n");
        std::fflush(nullptr);
        ::_exit(kBodyFailed);
    }));
}

}  // namespace mvtest
