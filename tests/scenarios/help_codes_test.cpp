// What the help of ASCII entry says it cannot type, typed there: the Tab
// key gives no code, a caret typed before a letter makes one control code
// of both (^b is 22h), a blank at the end of the line is no part of it; and
// Ctrl+Backspace, where the terminal sends it apart, gives 7Fh.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "printer/description.h"
#include "tests/scenarios/editor_fixture.h"

namespace {

using namespace editor;
using host::ModCtrl;
using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::TempDirectory;

// The Initialize codes of a saved description, up to their end.
std::vector<uint8_t> InitializeCodes(const std::vector<uint8_t>& record) {
    std::vector<uint8_t> codes;
    const std::size_t first = offsetof(mv::PrinterDescription, initialize);
    for (std::size_t i = first; i < first + mv::CodeStringBytes && i < record.size(); ++i) {
        if (record[i] == mv::CodeStringEnd) break;
        codes.push_back(record[i]);
    }
    return codes;
}

TEST(HelpCodes, WhatAsciiEntryCannotTypeIsNotTyped) {
    TempDirectory home;
    Scenario scenario = AtHome(home);
    OpenEditor(scenario, Mode::Ascii);
    Press(scenario, PcKey::Down, 3);  // Initialize
    scenario.Keys("\r");
    scenario.Keys("a").Key(PcKey::Tab).Keys("^b").Key(PcKey::Backspace, ModCtrl).Keys("c ").Keys("\r");
    SaveAs(scenario, "codes");
    const Outcome outcome = scenario.Run();
    ASSERT_TRUE(home.Exists("CODES.MVP"));
    EXPECT_EQ(InitializeCodes(home.Read("CODES.MVP")), (std::vector<uint8_t>{'a', 0x22, 0x7F, 'c'}));
}

}  // namespace
