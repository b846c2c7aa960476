// A fixture for smoke tests of the real program in tmux: skips when tmux or
// the binary is missing, and starts the program stand-alone in a directory
// of its own mapped as drive C: (and, when asked, as the product's home),
// so that it never sees the user's files.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/scenario.h"
#include "tests/support/tmux.h"

namespace mvtest {

class FacilityInTmux : public ::testing::Test {
protected:
    void SetUp() override;

    // Starts the program; with `asHome`, MV names drive C:'s root.
    ::testing::AssertionResult StartProgram(bool asHome = false);
    // Starts it in a window of `columns` x `rows`, with `more` environment
    // ("NAME=value", after the fixture's own, so that they win).
    ::testing::AssertionResult StartProgramIn(int columns, int rows, const std::vector<std::string>& more,
                                              bool asHome = false);
    // Starts it through `launcher` (a program and its arguments, which
    // must end by running the program given after them) at 80 x 25.
    ::testing::AssertionResult StartProgramThrough(const std::vector<std::string>& launcher,
                                                   const std::vector<std::string>& more, bool asHome = false);
    // Starts it and answers Y to the opening question.
    ::testing::AssertionResult StartAtMainMenu(bool asHome = false);
    // Waits for the opening question and answers Y.
    ::testing::AssertionResult AnswerOpeningQuestion();

    // The fixture's environment, then `more`.
    std::vector<std::string> Environment(const std::vector<std::string>& more, bool asHome) const;

    std::string binary_;
    TempDirectory files_;
    TmuxSession tmux_;
};

}  // namespace mvtest
