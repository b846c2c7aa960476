// What a run brought back, and key events as scripts name them.
#include <gtest/gtest.h>

#include "tests/support/scenario.h"

namespace mvtest {

const Screen& Outcome::At(const std::string& name) const {
    const auto found = snapshots.find(name);
    if (found != snapshots.end()) return found->second;
    std::string names;
    for (const auto& [taken, screen] : snapshots) names += " \"" + taken + "\"";
    ADD_FAILURE() << "no snapshot \"" << name << "\"; the run has:" << (names.empty() ? " none" : names);
    static const Screen kEmpty;
    return kEmpty;
}

}  // namespace mvtest
