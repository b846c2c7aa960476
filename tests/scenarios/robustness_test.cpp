// No file can upset the program: MV.SYS and .MVP files of any size and
// content are read, listed, loaded and shown on every page in every entry
// mode, and the program still ends as it should.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/scenario.h"
#include "tests/support/screen_facts.h"

namespace {

using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::TempDirectory;

std::vector<uint8_t> RandomBytes(std::mt19937& random, std::size_t count) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(byte(random));
    return bytes;
}

struct Case {
    unsigned seed;
    pc::AdapterKind adapter;
    uint16_t rows;
};

class AnyFile : public ::testing::TestWithParam<Case> {};

TEST_P(AnyFile, IsReadListedLoadedAndShownWithoutHarm) {
    const Case& c = GetParam();
    std::mt19937 random(c.seed);
    TempDirectory home;

    // MV.SYS of any content (and sometimes of a wrong size).
    std::uniform_int_distribution<std::size_t> choicesSize(0, facts::ChoicesFileBytes + 500);
    std::vector<uint8_t> choices = RandomBytes(random, c.seed % 2 == 0 ? facts::ChoicesFileBytes : choicesSize(random));
    if (choices.size() >= facts::SaverDelayOffset + 2)
        choices[facts::SaverDelayOffset] = choices[facts::SaverDelayOffset + 1] = 0;
    home.Write("MV.SYS", choices);
    // Descriptions of any size and content, one of them empty.
    std::uniform_int_distribution<std::size_t> descriptionSize(0, 1200);
    home.Write("AAA.MVP", {});
    for (const char* name : {"BBB.MVP", "CCC.MVP", "DDD.MVP"})
        home.Write(name, RandomBytes(random, descriptionSize(random)));

    Scenario scenario;
    scenario.Adapter(c.adapter, c.rows).Drive('D', home.Path()).CurrentDirectory('D', "\\").Environment("MV=D:\\");
    scenario.Keys("y").Snapshot("menu");
    // Every description in turn, every page of it, in each entry mode.
    for (int entry = 0; entry < 4; ++entry) {
        const char mode = static_cast<char>('1' + entry % 3);
        scenario.Keys(std::string("3") + mode + "\r");
        scenario.Keys("2\r");
        if (entry == 0) scenario.Snapshot("list");
        for (int down = 0; down < entry; ++down) scenario.Key(PcKey::Down);
        scenario.Keys("\r");
        for (int page = 0; page < 5; ++page) {
            scenario.Key(PcKey::Down).Key(PcKey::Down);
            scenario.Key(PcKey::GreyPgDn);
        }
        scenario.Key(PcKey::GreyPgUp).Snapshot("page 5 of " + std::to_string(entry));
        // The pc label prompt of page 5 opened and left with Esc.
        scenario.Key(PcKey::GreyPgDn).Key(PcKey::GreyPgUp).Keys("\r\x1b");
        scenario.Keys("\x1b");  // leaves the editor
    }
    scenario.Snapshot("back").Keys("4");
    const Outcome outcome = scenario.Run();

    ASSERT_EQ(outcome.end, Outcome::End::Exited) << outcome.last.Dump();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.At("menu").Text(22, 37, 8), " Choose ") << outcome.At("menu").Dump();
    EXPECT_GT(outcome.At("list").Find(6, "Printers in D:\\*.MVP"), 0) << outcome.At("list").Dump();
    EXPECT_EQ(outcome.At("list").Text(7, 50, 28), "4 Printer Descriptions Found") << outcome.At("list").Dump();
    for (int entry = 0; entry < 4; ++entry) {
        const mvtest::Screen& page = outcome.At("page 5 of " + std::to_string(entry));
        EXPECT_EQ(page.Text(3, 32, 17), "Page 5 of 5 pages") << page.Dump();
        EXPECT_EQ(page.Text(12, 5, 17), "pc7 label       :") << page.Dump();
    }
    EXPECT_EQ(outcome.At("back").Text(22, 37, 8), " Choose ") << outcome.At("back").Dump();
}

INSTANTIATE_TEST_SUITE_P(Seeds, AnyFile,
                         ::testing::Values(Case{1, pc::AdapterKind::Vga, 25}, Case{2, pc::AdapterKind::Vga, 50},
                                           Case{3, pc::AdapterKind::Ega, 43}, Case{4, pc::AdapterKind::Monochrome, 25},
                                           Case{5, pc::AdapterKind::Cga, 25}, Case{6, pc::AdapterKind::Vga, 25},
                                           Case{7, pc::AdapterKind::Mcga, 25}, Case{8, pc::AdapterKind::Vga, 43}));

}  // namespace
