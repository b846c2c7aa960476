// A smoke test's way through the program as a table of steps: type a text,
// press a key, wait until a text shows. The table reads as the session
// goes, and a failure names the step that did not come and the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/tmux.h"

namespace mvtest {

struct TmuxStep {
    enum class Kind : uint8_t {
        Type,   // text typed literally
        Press,  // a key by its tmux name ("Enter", "Escape", "PageDown", "BSpace", "DC")
        Await,  // wait until the pane shows the text
    };
    Kind kind = Kind::Await;
    std::string text;
};

inline TmuxStep Type(std::string text) { return {TmuxStep::Kind::Type, std::move(text)}; }
inline TmuxStep Press(std::string key) { return {TmuxStep::Kind::Press, std::move(key)}; }
inline TmuxStep Await(std::string text) { return {TmuxStep::Kind::Await, std::move(text)}; }

// The parts of a session one after the other, as one table.
std::vector<TmuxStep> Joined(std::initializer_list<std::vector<TmuxStep>> parts);

// Ways through the program several sessions take. From the menu: Create,
// `name` typed at the Name prompt, and the editor's first page showing it in
// upper case.
std::vector<TmuxStep> CreateNamed(const std::string& name);
// From the editor: Esc, Yes to saving, up to the save dialog's question for
// the directory.
std::vector<TmuxStep> LeaveToTheSaveDirectory();

// Takes `steps` in order; fails at the first text that does not show
// within the wait limit, with the step's number and the pane's text.
::testing::AssertionResult RunSteps(TmuxSession& tmux, const std::vector<TmuxStep>& steps);

}  // namespace mvtest
