#include "tests/support/tmux_steps.h"

namespace mvtest {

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
