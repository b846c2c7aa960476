/*
 * Builds tables of steps and plays them against a tmux session. The builders only return lists,
 * which Joined can chain; nothing reaches tmux before RunSteps. Typed text and keys are sent
 * without a check, so the Await after them is what holds back the next input until the program has
 * caught up.
 */
#include "tests/support/tmux_steps.h"

#include <cctype>

#include "tests/support/screen_facts.h"

namespace mvtest {

std::vector<TmuxStep> Joined(std::initializer_list<std::vector<TmuxStep>> parts) {
    std::vector<TmuxStep> steps;
    for (const std::vector<TmuxStep>& part : parts) steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}

std::vector<TmuxStep> CreateNamed(const std::string& name) {
    std::string shown = name;
    // toupper is undefined for negative values other than EOF, hence the cast through unsigned
    // char. "ab1" is typed as it stands but awaited as "AB1".
    for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return {Type("1"),
            Await("Page 1 of 5 pages"),  // Create
            Press("Enter"),
            Await(" Enter Printer Name "),  // the Name in the editor
            Type(name),
            Press("Enter"),
            Await("Name  : " + shown)};
}

std::vector<TmuxStep> LeaveToTheSaveDirectory() {
    return {Press("Escape"), Await(" Save This Description? "), Type("y"), Await(facts::SaveDirectoryQuestion)};
}

::testing::AssertionResult RunSteps(TmuxSession& tmux, const std::vector<TmuxStep>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const TmuxStep& step = steps[i];
        switch (step.kind) {
            case TmuxStep::Kind::Type:
                tmux.SendText(step.text);
                break;
            case TmuxStep::Kind::Press:
                tmux.SendKey(step.text);
                break;
            case TmuxStep::Kind::Await:
                if (!tmux.WaitForText(step.text)) {
                    // Stops here, as later keys would go to the wrong screen. Steps count from 1:
                    // index 2 of 7 reads "step 3 of 7".
                    return ::testing::AssertionFailure()
                           << "step " << i + 1 << " of " << steps.size() << ": \"" << step.text << "\" did not show:\n"
                           << tmux.Capture();
                }
                break;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace mvtest
