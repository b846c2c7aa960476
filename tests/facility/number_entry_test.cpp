// The whole-number prompt with its range check, driven by keys in the key
// ring: what it leaves in the value and the flags. Every message box on
// the way takes one Esc; a case whose keys are not all used up, or that
// runs out of them, went a different way from the one expected.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/entry_mode.h"
#include "frame/permanent_choices.h"
#include "screen/keyboard.h"
#include "screen/line_editor.h"
#include "screen/video_setup.h"
#include "tests/support/scenario.h"

namespace {

constexpr uint8_t Enter = 13;
constexpr uint8_t Esc = 27;
constexpr uint8_t Backspace = 8;

struct NumberCase {
    const char* what;
    uint16_t value;
    uint16_t minimum;
    uint16_t maximum;
    std::string keys;  // bytes for the key ring
    uint16_t result;
    uint16_t cancelled;
};

TEST(NumberEntry, KeysToValueAndFlags) {
    const std::string enter(1, static_cast<char>(Enter));
    const std::string esc(1, static_cast<char>(Esc));
    const std::vector<NumberCase> cases = {
        {"the number shown taken as it is", 5, 1, 9, enter, 5, 0},
        {"the first digit replaces the number shown", 5, 1, 9, "7" + enter, 7, 0},
        {"Esc keeps the value", 5, 1, 9, "7" + esc, 5, 1},
        {"other characters are skipped", 5, 0, 999, "1a2b3" + enter, 123, 0},
        {"below the minimum, then in range", 15, 10, 20, "9" + enter + esc + "10" + enter, 10, 0},
        {"above the maximum, then the maximum", 15, 10, 20, "21" + enter + esc + "20" + enter, 20, 0},
        {"no digit, then one", 15, 10, 20, "xy" + enter + esc + "12" + enter, 12, 0},
        {"an emptied line is no number", 15, 10, 20,
         std::string(2, static_cast<char>(Backspace)) + enter + esc + esc, 15, 1},
        {"32767 is the largest whatever the maximum", 0, 0, 65535, "32767" + enter, 32767, 0},
        {"32768 is above it whatever the maximum", 0, 0, 65535, "32768" + enter + esc + esc, 0, 1},
        {"a value above 32767 shown is refused", 40000, 0, 65535, enter + esc + esc, 40000, 1},
        {"the text as it was left comes back", 15, 1, 20,
         "25" + enter + esc + std::string(1, static_cast<char>(Backspace)) + enter, 2, 0},
    };

    mvtest::InFreshProcess(pc::MachineSettings{}, [&] {
        std::memcpy(&mv::PermanentChoices, mv::DefaultPermanentChoices, mv::PermanentChoicesBytes);
        mv::SetUpScreen();
        mv::InitKeyboard();
        for (const NumberCase& c : cases) {
            SCOPED_TRACE(c.what);
            for (char key : c.keys) mv::PushKey(static_cast<uint8_t>(key));
            uint16_t value = c.value;
            mv::EnterNumber(value, c.minimum, c.maximum, 22, 36);
            EXPECT_EQ(value, c.result);
            EXPECT_EQ(mv::EditCancelled, c.cancelled);
            EXPECT_EQ(mv::EntryAccepted, c.cancelled ? 0 : 1);
            EXPECT_EQ(mv::KeyRingCount, 0);
            while (mv::KeyRingCount != 0) mv::ReadKey();
        }
    });
}

}  // namespace
