// The colours of the help window: the frame, title, prompts and text in the
// help slots of the colour set in force (the home MV.SYS's, or the
// monochrome set), and the topic list's fixed white and inverse where the
// monochrome set is in force.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "screen/color_set.h"
#include "screen/permanent_choices_block.h"
#include "tests/scenarios/help_fixture.h"
#include "tests/support/screen_facts.h"

namespace {

using namespace helpcheck;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;

constexpr std::size_t HelpFrameSlot = 29;
constexpr std::size_t HelpTitleSlot = 30;
constexpr std::size_t HelpPromptSlot = 31;
constexpr std::size_t HelpTextSlot = 32;
constexpr std::size_t HelpHighlightSlot = 33;

struct HelpColours {
    uint8_t frame;
    uint8_t title;
    uint8_t prompt;
    uint8_t text;
    uint8_t highlight;
};
// Five values no other slot of the default set holds, so that a slot taken
// for another shows.
constexpr HelpColours Stored{0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
constexpr uint8_t MonochromeTopic = 0x0F;
constexpr uint8_t MonochromeTopicHighlight = 0x70;

HelpColours MonochromeSet() {
    return {mv::MonochromeColorSet[HelpFrameSlot], mv::MonochromeColorSet[HelpTitleSlot],
            mv::MonochromeColorSet[HelpPromptSlot], mv::MonochromeColorSet[HelpTextSlot],
            mv::MonochromeColorSet[HelpHighlightSlot]};
}

std::vector<uint8_t> ChoicesWith(const HelpColours& colours) {
    std::vector<uint8_t> bytes(mv::DefaultPermanentChoices, mv::DefaultPermanentChoices + mv::PermanentChoicesBytes);
    bytes[facts::ColorChoicesOffset + HelpFrameSlot] = colours.frame;
    bytes[facts::ColorChoicesOffset + HelpTitleSlot] = colours.title;
    bytes[facts::ColorChoicesOffset + HelpPromptSlot] = colours.prompt;
    bytes[facts::ColorChoicesOffset + HelpTextSlot] = colours.text;
    bytes[facts::ColorChoicesOffset + HelpHighlightSlot] = colours.highlight;
    return bytes;
}

TEST(HelpColours, TheWindowInTheSetInForceAndTheTopicListFixedOnMonochrome) {
    struct Case {
        const char* name;
        pc::AdapterKind adapter;
        const char* switchText;  // from the word processor
        HelpColours window;
        uint8_t topic;
        uint8_t topicHighlight;
    };
    const std::vector<Case> cases = {
        {"a VGA: the home MV.SYS's", pc::AdapterKind::Vga, "", Stored, Stored.text, Stored.highlight},
        {"/BW: the monochrome set", pc::AdapterKind::Vga, "/BW", MonochromeSet(), MonochromeTopic,
         MonochromeTopicHighlight},
        {"the monochrome adapter", pc::AdapterKind::Monochrome, "", MonochromeSet(), MonochromeTopic,
         MonochromeTopicHighlight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory home;
        home.Write("MV.SYS", ChoicesWith(Stored));
        home.Write("MV.EXE", {});  // the word processor's program, there after help
        // The menu's text, and nothing for topic 1: the first request shows
        // the text, then from HelpContext 0 the list.
        Scenario scenario = WithHelpFile(home, HelpFile({{800, {"The menu."}}}));
        scenario.Adapter(c.adapter).Environment("MVPRINT=1").Arguments({"D:\\MV.EXE", c.switchText});
        scenario.Keys("y");
        HelpKey(scenario);
        scenario.Snapshot("text").Keys("\x1b");
        // A cancelled search leaves 0: the file hidden for one request.
        scenario.Do([&home] { std::filesystem::rename(home.File("MV.HLP"), home.File("MV.OLD")); });
        HelpKey(scenario);
        scenario.Keys("\x1b").Do([&home] { std::filesystem::rename(home.File("MV.OLD"), home.File("MV.HLP")); });
        HelpKey(scenario);
        scenario.Snapshot("list").Keys("\x1b\x1b");
        const Outcome outcome = scenario.Run();

        const Screen& text = outcome.At("text");
        ASSERT_TRUE(ShowsHelp(text)) << text.Dump();
        EXPECT_TRUE(text.AttributeRun(7, 20, 14, c.window.frame)) << "the frame's top";
        EXPECT_TRUE(text.AttributeRun(7, 34, 13, c.window.title)) << "the title";
        EXPECT_TRUE(text.AttributeRun(21, 20, 43, c.window.frame)) << "the separator and its marker";
        EXPECT_TRUE(text.AttributeRun(22, 21, 41, c.window.prompt)) << "the prompt lines";
        EXPECT_TRUE(text.AttributeRun(23, 21, 41, c.window.prompt));
        EXPECT_TRUE(text.AttributeRun(9, 23, 9, c.window.text)) << "the text";

        const Screen& list = outcome.At("list");
        ASSERT_TRUE(ShowsHelp(list)) << list.Dump();
        EXPECT_EQ(list.Text(9, 23, 25), " Using the Help System   ");
        EXPECT_TRUE(list.AttributeRun(9, 23, 25, c.topicHighlight)) << "topic 1, highlighted";
        EXPECT_TRUE(list.AttributeRun(10, 23, 25, c.topic)) << "topic 2";
        EXPECT_TRUE(list.AttributeRun(19, 23, 25, c.topic)) << "topic 11";
    }
}

}  // namespace
