/*
 * Starts a program inside tmux on a temporary directory and leads it past its opening screen.
 * SetUp takes the binary's path from the environment and has to run before the start methods,
 * which hand binary_ to tmux. Those methods build their variables with Environment and return an
 * assertion result, so the calling test decides whether a failed start ends it.
 */
#include "tests/support/facility_in_tmux.h"
#include "tests/support/screen_facts.h"

#include <cstdlib>
#include <vector>

namespace mvtest {

void FacilityInTmux::SetUp() {
    // GTEST_SKIP returns from SetUp at once, and GoogleTest then does not run the test body, so no
    // test sees an empty binary_.
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    const char* binary = std::getenv("MVINST_BINARY");
    if (binary == nullptr || *binary == '\0') GTEST_SKIP() << "MVINST_BINARY is not set (CTest sets it)";
    binary_ = binary;
}

std::vector<std::string> FacilityInTmux::Environment(const std::vector<std::string>& more, bool asHome) const {
    std::vector<std::string> environment = {
        "HOME=" + files_.Path(),
        "LANG=C.UTF-8",
        "MVINST_DRIVES=C=" + files_.Path(),
    };
    if (asHome) environment.push_back("MV=C:\\");
    environment.insert(environment.end(), more.begin(), more.end());
    return environment;
}

::testing::AssertionResult FacilityInTmux::StartProgram(bool asHome) { return StartProgramIn(80, 25, {}, asHome); }

::testing::AssertionResult FacilityInTmux::StartProgramIn(int columns, int rows, const std::vector<std::string>& more,
                                                          bool asHome) {
    const std::vector<std::string> environment = Environment(more, asHome);
    if (!tmux_.Start(binary_, {}, environment, files_.Path(), columns, rows)) {
        return ::testing::AssertionFailure() << "tmux did not start the program";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult FacilityInTmux::StartProgramThrough(const std::vector<std::string>& launcher,
                                                               const std::vector<std::string>& more, bool asHome) {
    if (launcher.empty()) return ::testing::AssertionFailure() << "no launcher";
    const std::vector<std::string> environment = Environment(more, asHome);
    // With a launcher of {"env", "-i"}, tmux starts env with the arguments -i and binary_. The
    // check for an empty launcher has to come first, because begin() + 1 and front() need an
    // element.
    std::vector<std::string> arguments(launcher.begin() + 1, launcher.end());
    arguments.push_back(binary_);
    if (!tmux_.Start(launcher.front(), arguments, environment, files_.Path())) {
        return ::testing::AssertionFailure() << "tmux did not start " << launcher.front();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult FacilityInTmux::StartAtMainMenu(bool asHome) {
    ::testing::AssertionResult started = StartProgram(asHome);
    if (!started) return started;
    return AnswerOpeningQuestion();
}

::testing::AssertionResult FacilityInTmux::AnswerOpeningQuestion() {
    // The key goes out only once the question is on the screen, and the menu's own text then
    // proves that the answer was taken.
    if (!tmux_.WaitForText(facts::OpeningQuestion)) {
        return ::testing::AssertionFailure() << "no opening screen:\n" << tmux_.Capture();
    }
    tmux_.SendText("Y");
    if (!tmux_.WaitForText(" Choose ")) {
        return ::testing::AssertionFailure() << "no main menu:\n" << tmux_.Capture();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace mvtest
