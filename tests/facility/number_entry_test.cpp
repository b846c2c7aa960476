// The whole-number prompt with its range check, driven by keystrokes in
// the BIOS type-ahead buffer: what it leaves in the value and the flags. Every message box on
// the way takes one Esc; a case whose keys are not all used up, or that
// runs out of them, went a different way from the one expected.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/entry_mode.h"
#include "pc/bios/keyboard_services.h"
#include "screen/keyboard.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_variables.h"
#include "tests/support/facility_unit.h"
#include "tests/support/keyboard_facts.h"
#include "tests/support/scenario.h"

namespace {

constexpr uint8_t Enter = 13;
constexpr uint8_t Esc = 27;
constexpr uint8_t Backspace = 8;

// The keystroke word (scan code high, character low) of each key used.
uint16_t Keystroke(char key) {
    uint8_t scan = 0;
    if (key >= 'a' && key <= 'z')
        scan = facts::LetterScanCodes[key - 'a'];
    else if (key >= '1' && key <= '9')
        scan = static_cast<uint8_t>(0x02 + (key - '1'));
    else if (key == '0')
        scan = 0x0B;
    else if (key == Enter)
        scan = 0x1C;
    else if (key == Esc)
        scan = 0x01;
    else if (key == Backspace)
        scan = 0x0E;
    else
        ADD_FAILURE() << "no key for " << static_cast<int>(key);
    return static_cast<uint16_t>(scan << 8 | static_cast<uint8_t>(key));
}

struct NumberCase {
    const char* what;
    uint16_t value;
    uint16_t minimum;
    uint16_t maximum;
    std::string keys;  // characters of the keys typed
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
        {"an emptied line is no number", 15, 10, 20, std::string(2, static_cast<char>(Backspace)) + enter + esc + esc,
         15, 1},
        {"32767 is the largest whatever the maximum", 0, 0, 65535, "32767" + enter, 32767, 0},
        {"32768 is above it whatever the maximum", 0, 0, 65535, "32768" + enter + esc + esc, 0, 1},
        {"a value above 32767 shown is refused", 40000, 0, 65535, enter + esc + esc, 40000, 1},
        {"the text as it was left comes back", 15, 1, 20,
         "25" + enter + esc + std::string(1, static_cast<char>(Backspace)) + enter, 2, 0},
    };

    mvtest::InFreshProcess(pc::MachineSettings{}, [&] {
        mvtest::StartScreenAndKeyboard();
        for (const NumberCase& c : cases) {
            SCOPED_TRACE(c.what);
            // The type-ahead buffer holds 15 keystrokes.
            ASSERT_LE(c.keys.size(), 15u);
            for (char key : c.keys) ASSERT_EQ(pc::KeyboardStore(Keystroke(key)), 0);
            uint16_t value = c.value;
            mv::EnterNumber(value, c.minimum, c.maximum, 22, 36);
            EXPECT_EQ(value, c.result);
            EXPECT_EQ(mv::EditCancelled, c.cancelled);
            EXPECT_EQ(mv::EntryAccepted, c.cancelled ? 0 : 1);
            // Every key was taken: each message box had its Esc.
            EXPECT_EQ(mv::KeyRingCount, 0);
            EXPECT_FALSE(pc::KeyboardPeek(pc::kKeyboardPeekEnhanced).has_value());
            while (mv::KeyWaiting() != 0) mv::ReadKey();
        }
    });
}

}  // namespace
