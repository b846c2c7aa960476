// Keys held while the terminal shows the too-small notice.
#include "host/held_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "decoder_harness.h"
#include "tests/common/input_events.h"

namespace hosttest {
namespace {

using host::InputEvent;
using host::PcKey;

namespace input = mvtest::input;

TEST(HeldInput, KeysWaitForTheScreenInTheOrderTyped) {
    host::HeldInput held;
    std::vector<InputEvent> events = {input::Key(PcKey::F1)};  // already reported before this call
    events.push_back(input::Key(PcKey::GreyPgDn));
    events.push_back(input::Mouse(0, 0));
    events.push_back(input::Character(0x82));
    events.push_back(input::Resize());
    EXPECT_FALSE(held.Sieve(false, events, 1));
    EXPECT_EQ(Describe(events).size(), 2u);
    EXPECT_EQ(events[0].key, PcKey::F1) << "what came before `from` is not touched";
    EXPECT_EQ(events[1].kind, InputEvent::Kind::Resize) << "a resize goes through at once";
    EXPECT_FALSE(held.Empty());

    // Still not shown: more keys join the queue behind the first.
    std::vector<InputEvent> later = {input::Key(PcKey::Down)};
    EXPECT_FALSE(held.Sieve(false, later, 0));
    EXPECT_TRUE(later.empty());

    // Shown: the held keys come first, before what arrived with the resize.
    std::vector<InputEvent> shown = {input::Suspend(), input::Key(PcKey::Enter)};
    EXPECT_FALSE(held.Sieve(true, shown, 0));
    EXPECT_EQ(Describe(shown), (std::vector<std::string>{Key(PcKey::GreyPgDn), Char(0x82), Key(PcKey::Down), "Suspend",
                                                         Key(PcKey::Enter)}));
    EXPECT_TRUE(held.Empty());
}

TEST(HeldInput, ABoundedQueue) {
    host::HeldInput held;
    std::vector<InputEvent> flood(host::HeldInput::kMaxHeld + 10, input::Key(PcKey::A));
    EXPECT_FALSE(held.Sieve(false, flood, 0));
    EXPECT_TRUE(flood.empty());
    std::vector<InputEvent> out;
    EXPECT_FALSE(held.Sieve(true, out, 0));
    EXPECT_EQ(out.size(), host::HeldInput::kMaxHeld);
}

// The notice offers Ctrl+C as the way out of a terminal that cannot grow:
// under it Ctrl+C alone asks to end; on the shown screen it is a key as
// any other, for the program to read.
TEST(HeldInput, CtrlCUnderTheNoticeAsksToEnd) {
    const struct {
        const char* what;
        InputEvent event;
        bool screenShown;
        bool endAsked;
    } cases[] = {
        {"Ctrl+C under the notice", input::Key(PcKey::C, host::ModCtrl), false, true},
        {"Ctrl+C on the screen", input::Key(PcKey::C, host::ModCtrl), true, false},
        {"C", input::Key(PcKey::C), false, false},
        {"Ctrl+Alt+C", input::Key(PcKey::C, host::ModCtrl | host::ModAlt), false, false},
        {"Ctrl+D", input::Key(PcKey::D, host::ModCtrl), false, false},
    };
    for (const auto& c : cases) {
        host::HeldInput held;
        std::vector<InputEvent> events = {input::Key(PcKey::Down), c.event};
        EXPECT_EQ(held.Sieve(c.screenShown, events, 0), c.endAsked) << c.what;
        EXPECT_EQ(events.size(), c.screenShown ? 2u : 0u) << c.what;
    }
}

}  // namespace
}  // namespace hosttest
