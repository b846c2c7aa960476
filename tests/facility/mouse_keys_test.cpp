// The mouse as a second keyboard, on a machine with a mouse driver: host
// mouse reports through the driver into MouseEventRoutine, clock ticks
// through MouseTimerHook, and the keys that reach KeyRing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "interrupts/interrupt_variables.h"
#include "interrupts/mouse_keys.h"
#include "interrupts/mouse_mode.h"
#include "pc/cpu/interrupt_controller.h"
#include "pc/cpu/interrupt_services.h"
#include "pc/cpu/memory_services.h"
#include "pc/devices/mouse_services.h"
#include "pc/dos/services.h"
#include "pc/machine.h"
#include "screen/keyboard.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_variables.h"
#include "tests/common/input_events.h"
#include "tests/support/scenario.h"

namespace {

constexpr uint8_t L = host::MouseLeft;
constexpr uint8_t R = host::MouseRight;
constexpr uint8_t LR = host::MouseLeft | host::MouseRight;

// Key words as the mouse routine makes them: a character, or an extended
// code in the high byte.
constexpr uint16_t Ext(uint8_t code) { return static_cast<uint16_t>(code << 8); }
constexpr uint16_t Enter = 0x0D;
constexpr uint16_t Esc = 0x1B;
constexpr uint16_t Help = Ext(0xB7);
constexpr uint16_t Up = Ext(0x48);
constexpr uint16_t Down = Ext(0x50);
constexpr uint16_t Left = Ext(0x4B);
constexpr uint16_t Right = Ext(0x4D);
constexpr uint16_t PgUp = Ext(0x49);
constexpr uint16_t PgDn = Ext(0x51);

using Keys = std::vector<uint16_t>;

std::string Describe(const Keys& keys) {
    std::string text;
    for (const uint16_t key : keys) {
        char word[8];
        std::snprintf(word, sizeof word, "%04X ", key);
        text += word;
    }
    return text.empty() ? "(none)" : text;
}

pc::MachineSettings WithMouse(bool mouse = true) {
    pc::MachineSettings settings;
    settings.mouse = mouse;
    return settings;
}

void Report(int16_t columns, int16_t rows, uint8_t released = 0, uint8_t held = 0) {
    pc::Machine::Current().MouseState().OnReport(mvtest::input::Mouse(columns, rows, released, held));
}

void Release(uint8_t buttons) { Report(0, 0, buttons, 0); }

void Ticks(int count) {
    for (int tick = 0; tick < count; ++tick)
        pc::Machine::Current().RaiseHardwareInterrupt(pc::kTimerIrq, pc::kTimerInterrupt);
}

// Everything in KeyRing, taken out as a reader takes it.
Keys Take() {
    Keys keys;
    while (mv::KeyRingCount > 0) {
        mv::ReadKey();
        keys.push_back(mv::KeyExtended != 0 ? Ext(mv::KeyChar) : mv::KeyChar);
    }
    return keys;
}

// A started program: the keyboard layer set up, the mouse found and installed.
void StartWithMouse(uint16_t mode) {
    mv::InitKeyboard();
    ASSERT_EQ(mv::MousePresent, 1);
    mv::MouseMode = mode;
}

TEST(MouseDetection, ADriverIsInstalledAndRemovedAndGivesBackWhatItFound) {
    mvtest::InFreshProcess(WithMouse(), [] {
        const pc::FarAddress biosTimer = pc::DosGetVector(pc::kTimerInterrupt);
        mv::InitKeyboard();
        EXPECT_EQ(mv::MousePresent, 1);
        EXPECT_EQ(pc::DosGetVector(pc::kTimerInterrupt), pc::CodeAddress(mv::MouseTimerHook));
        const pc::FarAddress routine = pc::CodeAddress(mv::MouseEventRoutine);
        const pc::MouseUserRoutine installed = pc::MouseExchangeUserRoutine(mv::MouseEventMask, routine);
        EXPECT_EQ(installed.mask, 0x15);
        EXPECT_EQ(installed.routine, routine);
        // The rates in effect are the built-in ones, copied at detection.
        EXPECT_EQ(mv::MouseRowStep, 4);
        EXPECT_EQ(mv::MouseColumnStep, 10);
        EXPECT_EQ(mv::MouseRowDivisor, 15);
        EXPECT_EQ(mv::MouseColumnDivisor, 6);

        // Installed again, it keeps what it found the first time, and the
        // timer still reaches the BIOS once a tick.
        mv::InstallMouse();
        const pc::FarAddress count{pc::kBiosDataSegment, pc::kBdaTimerTicks};
        const uint16_t ticks = pc::PeekWord(count);
        Ticks(1);
        EXPECT_EQ(pc::PeekWord(count), static_cast<uint16_t>(ticks + 1));

        mv::RemoveMouse();
        EXPECT_EQ(pc::DosGetVector(pc::kTimerInterrupt), biosTimer);
        // The reset at detection left the driver no routine: none is given back.
        const pc::MouseUserRoutine back = pc::MouseExchangeUserRoutine(0, {});
        EXPECT_EQ(back.mask, 0);
        EXPECT_EQ(back.routine, pc::FarAddress{});
    });
}

TEST(MouseDetection, NoDriverMeansNothingInstalled) {
    struct Case {
        const char* name;
        bool driver;
        bool emptyVector;
    };
    const Case cases[] = {
        {"the vector points at the BIOS's IRET", false, false},
        {"the vector is 0000h:0000h", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mvtest::InFreshProcess(WithMouse(c.driver), [&] {
            if (c.emptyVector) pc::DosSetVector(pc::kMouseInterrupt, pc::FarAddress{});
            const pc::FarAddress timer = pc::DosGetVector(pc::kTimerInterrupt);
            mv::InitKeyboard();
            EXPECT_EQ(mv::MousePresent, 0);
            EXPECT_EQ(pc::DosGetVector(pc::kTimerInterrupt), timer);
        });
    }
}

// One click, or two, and what reaches the ring: at once after the last
// release, and after the ticks that follow it.
struct ClickCase {
    const char* name;
    uint16_t mode;
    uint8_t first;
    int ticksBetween;  // -1: one click only
    uint8_t second;
    Keys atOnce;      // right after the last release
    Keys afterTicks;  // after DoubleClickTicks + 1 further ticks
};

const ClickCase ClickCases[] = {
    // Single clicks by mode.
    {"list: left is Enter", mv::MouseVerticalList, L, -1, 0, {}, {Enter}},
    {"list: right is Esc", mv::MouseVerticalList, R, -1, 0, {}, {Esc}},
    {"list: both are the help key", mv::MouseVerticalList, LR, -1, 0, {}, {Help}},
    {"line editor: left is Enter", mv::MouseLineEditor, L, -1, 0, {}, {Enter}},
    {"code entry: right is Esc", mv::MouseCodeEntry, R, -1, 0, {}, {Esc}},
    {"message box: left is Enter", mv::MouseButtonsOnly, L, -1, 0, {}, {Enter}},
    {"yes/no: left is Y", mv::MouseYesNo, L, -1, 0, {}, {'Y'}},
    {"yes/no: right is N", mv::MouseYesNo, R, -1, 0, {}, {'N'}},
    {"yes/no: both are the help key", mv::MouseYesNo, LR, -1, 0, {}, {Help}},
    {"own codes: left", mv::MouseModeAtStart, L, -1, 0, {}, {Ext(0xBA)}},
    {"own codes: right", mv::MouseModeAtStart, R, -1, 0, {}, {Ext(0xC4)}},
    {"own codes: both", mv::MouseModeAtStart, LR, -1, 0, {}, {Ext(0xFF)}},
    {"no mode: a single button gives nothing", 0, L, -1, 0, {}, {}},
    {"no mode: both are the help key", 0, LR, -1, 0, {}, {Help}},
    // Double clicks.
    {"list: left twice within the time is PgUp only", mv::MouseVerticalList, L, 7, L, {PgUp}, {}},
    {"list: right twice is PgDn only", mv::MouseVerticalList, R, 0, R, {PgDn}, {}},
    {"list: both twice give nothing", mv::MouseVerticalList, LR, 3, LR, {}, {}},
    {"list: left then right is Enter at the right release", mv::MouseVerticalList, L, 2, R, {Enter}, {}},
    {"list: right then left is Esc", mv::MouseVerticalList, R, 2, L, {Esc}, {}},
    {"Ins and Del mode: left twice is Ins", mv::MouseInsDelDoubleClicks, L, 1, L, {Ext(0x52)}, {}},
    {"Ins and Del mode: right twice is Del", mv::MouseInsDelDoubleClicks, R, 1, R, {Ext(0x53)}, {}},
    {"own codes: left twice", mv::MouseModeAtStart, L, 1, L, {Ext(0xB2)}, {}},
    {"own codes: right twice", mv::MouseModeAtStart, R, 1, R, {Ext(0xB3)}, {}},
    {"own codes: both twice", mv::MouseModeAtStart, LR, 1, LR, {Ext(0xBC)}, {}},
    {"yes/no: left twice is PgUp", mv::MouseYesNo, L, 1, L, {PgUp}, {}},
    // Clicks too far apart are two clicks.
    {"list: the second left after the first was delivered", mv::MouseVerticalList, L, 9, L, {Enter}, {Enter}},
    // The last tick before delivery: the first click is not lost.
    {"list: a left at the end of the time delivers the first", mv::MouseVerticalList, L, 8, L, {Enter}, {Enter}},
};

TEST(MouseClicks, KeysByModeAndTime) {
    for (const ClickCase& c : ClickCases) {
        SCOPED_TRACE(c.name);
        mvtest::InFreshProcess(WithMouse(), [&] {
            StartWithMouse(c.mode);
            Release(c.first);
            Keys atOnce;
            if (c.ticksBetween >= 0) {
                Ticks(c.ticksBetween);
                atOnce = Take();  // what the first click gave on its own by then
                Release(c.second);
            }
            const Keys got = [&] {
                Keys keys = atOnce;
                for (const uint16_t key : Take()) keys.push_back(key);
                return keys;
            }();
            EXPECT_EQ(got, c.atOnce) << Describe(got);
            // Nothing comes before the double-click time has run out.
            Ticks(mv::PermanentChoices.DoubleClickTicks);
            const Keys early = Take();
            EXPECT_TRUE(early.empty()) << Describe(early);
            Ticks(1);
            const Keys later = Take();
            EXPECT_EQ(later, c.afterTicks) << Describe(later);
            Ticks(40);
            EXPECT_EQ(mv::KeyRingCount, 0);
        });
    }
}

TEST(MouseClicks, AReleaseReportedWithMotionIsStillItsButton) {
    // The driver gives the motion bit with a release when the mouse moved
    // in the same report: a left click then a right one stay two buttons.
    mvtest::InFreshProcess(WithMouse(), [] {
        StartWithMouse(mv::MouseVerticalList);
        Report(0, 1, L, 0);
        Ticks(2);
        Report(0, 1, R, 0);
        EXPECT_EQ(Take(), (Keys{Enter}));
        Ticks(20);
        EXPECT_EQ(Take(), Keys{});
    });
}

TEST(MouseClicks, TheDoubleClickTimeIsReadAtEachFirstClick) {
    mvtest::InFreshProcess(WithMouse(), [] {
        StartWithMouse(mv::MouseVerticalList);
        mv::PermanentChoices.DoubleClickTicks = 2;
        Release(L);
        Ticks(2);
        EXPECT_EQ(Take(), Keys{});
        Ticks(1);
        EXPECT_EQ(Take(), (Keys{Enter}));

        mv::PermanentChoices.DoubleClickTicks = 0;  // no double clicks: the next tick delivers
        Release(R);
        Ticks(1);
        EXPECT_EQ(Take(), (Keys{Esc}));

        // A time beyond the signed count's range waits as long as the count
        // can hold, rather than never.
        mv::PermanentChoices.DoubleClickTicks = 0xFFFF;
        Release(L);
        Ticks(0x7FFF);
        EXPECT_EQ(Take(), Keys{});
        Ticks(1);
        EXPECT_EQ(Take(), (Keys{Enter}));
    });
}

TEST(MouseMotion, WhileAClickIsPendingMotionIsDiscarded) {
    mvtest::InFreshProcess(WithMouse(), [] {
        StartWithMouse(mv::MouseVerticalList);
        Release(L);
        for (int i = 0; i < 12; ++i) Report(0, 1);
        EXPECT_EQ(pc::MouseReadMotion().vertical, 0) << "the counters were read and thrown away";
        Ticks(9);
        EXPECT_EQ(Take(), (Keys{Enter}));
        // The countdown did not move meanwhile: six reports still make the first Down.
        for (int i = 0; i < 5; ++i) Report(0, 1);
        EXPECT_EQ(Take(), Keys{});
        Report(0, 1);
        EXPECT_EQ(Take(), (Keys{Down}));
    });
}

// Motion reports, one after another, and on which of them a key comes.
struct StepCase {
    const char* name;
    uint16_t mode;
    int16_t columns;  // per report
    int16_t rows;
    int reports;
    std::vector<int> keyAt;  // 1-based numbers of the reports that make a key
    uint16_t key;
};

const StepCase Steps[] = {
    {"list: down, the sixth then every fourth", mv::MouseVerticalList, 0, 1, 14, {6, 10, 14}, Down},
    {"list: up", mv::MouseVerticalList, 0, -1, 10, {6, 10}, Up},
    {"list: horizontal motion is ignored", mv::MouseVerticalList, 3, 0, 20, {}, Right},
    {"line editor: right, the fourth then every tenth", mv::MouseLineEditor, 1, 0, 24, {4, 14, 24}, Right},
    {"code entry: left", mv::MouseCodeEntry, -2, 0, 14, {4, 14}, Left},
    {"code entry: a tie is vertical, ignored", mv::MouseCodeEntry, -2, 1, 14, {}, Left},
    {"line editor: vertical motion is ignored", mv::MouseLineEditor, 0, 2, 20, {}, Down},
    {"yes/no: nothing", mv::MouseYesNo, 0, 1, 20, {}, Down},
    {"yes/no: nothing across", mv::MouseYesNo, 5, 0, 20, {}, Right},
    {"message box: nothing", mv::MouseButtonsOnly, 0, 1, 20, {}, Down},
    {"Ins and Del mode: no vertical motion", mv::MouseInsDelDoubleClicks, 0, 1, 20, {}, Down},
    {"a tie is vertical", 0, 2, 1, 6, {6}, Down},  // 16 mickeys across, 16 down
};

TEST(MouseMotion, StepModeCountsReports) {
    for (const StepCase& c : Steps) {
        SCOPED_TRACE(c.name);
        mvtest::InFreshProcess(WithMouse(), [&] {
            StartWithMouse(c.mode);
            std::vector<int> keyAt;
            for (int report = 1; report <= c.reports; ++report) {
                Report(c.columns, c.rows);
                const Keys keys = Take();
                if (keys.empty()) continue;
                EXPECT_EQ(keys, (Keys{c.key})) << "report " << report << ": " << Describe(keys);
                keyAt.push_back(report);
            }
            EXPECT_EQ(keyAt, c.keyAt);
        });
    }
}

TEST(MouseMotion, EveryKeyResetsBothCountdownsAndTheyOutliveAScreen) {
    mvtest::InFreshProcess(WithMouse(), [] {
        StartWithMouse(0);  // both directions
        for (int i = 0; i < 3; ++i) Report(0, 1);
        mv::MouseMode = mv::MouseLineEditor;  // another screen: vertical motion counts nothing
        for (int i = 0; i < 5; ++i) Report(0, 1);
        mv::MouseMode = 0;
        for (int i = 0; i < 2; ++i) Report(0, 1);
        EXPECT_EQ(Take(), Keys{});
        Report(0, 1);  // the sixth vertical report that counted
        EXPECT_EQ(Take(), (Keys{Down}));
        // After a vertical key the next horizontal one needs ten reports.
        for (int i = 0; i < 9; ++i) Report(1, 0);
        EXPECT_EQ(Take(), Keys{});
        Report(1, 0);
        EXPECT_EQ(Take(), (Keys{Right}));
        // And the next vertical one four.
        for (int i = 0; i < 3; ++i) Report(0, -1);
        EXPECT_EQ(Take(), Keys{});
        Report(0, -1);
        EXPECT_EQ(Take(), (Keys{Up}));
    });
}

TEST(MouseMotion, AReportWithoutMovementCountsAsDownward) {
    mvtest::InFreshProcess(WithMouse(), [] {
        StartWithMouse(mv::MouseVerticalList);
        pc::InterruptFrame frame;
        frame.ax = mv::MouseEventMoved;  // the counters are 0
        for (int i = 0; i < 5; ++i) mv::MouseEventRoutine(frame);
        EXPECT_EQ(Take(), Keys{});
        mv::MouseEventRoutine(frame);
        EXPECT_EQ(Take(), (Keys{Down}));
    });
}

// Proportional motion: one report, the driver counting 8 mickeys a
// column and 16 a row.
struct ProportionalCase {
    const char* name;
    uint8_t rowDivisor;
    uint8_t columnDivisor;
    int16_t columns;
    int16_t rows;
    uint16_t key;
    int count;
};

const ProportionalCase ProportionalCases[] = {
    {"48 down / 15 / 2 + 1", 15, 6, 0, 3, Down, 2},
    {"16 up / 15 / 2 + 1", 15, 6, 0, -1, Up, 1},
    {"64 down / 15 / 2 + 1", 15, 6, 1, 4, Down, 3},
    {"16 right / 6 + 1", 15, 6, 2, 0, Right, 3},
    {"8 left / 6 + 1", 15, 6, -1, 0, Left, 2},
    {"32 down / 16 / 2 + 1", 16, 6, 0, 2, Down, 2},
    {"a divisor of 0 counts as 1", 0, 0, 0, 1, Down, 9},
    {"a quotient above 255 counts as 255", 15, 6, 0, 1000, Down, 128},
};

TEST(MouseMotion, ProportionalModeGivesKeysByDistance) {
    for (const ProportionalCase& c : ProportionalCases) {
        SCOPED_TRACE(c.name);
        mvtest::InFreshProcess(WithMouse(), [&] {
            mv::PermanentChoices.MouseRowDivisor = c.rowDivisor;
            mv::PermanentChoices.MouseColumnDivisor = c.columnDivisor;
            StartWithMouse(mv::MouseProportional);
            Report(c.columns, c.rows);
            EXPECT_EQ(Take(), Keys(static_cast<std::size_t>(c.count), c.key));
        });
    }
}

TEST(MouseMotion, AFastDragFillsTheRingAndNoMore) {
    mvtest::InFreshProcess(WithMouse(), [] {
        StartWithMouse(mv::MouseProportional);
        Report(1000, 0);  // 255 + 1 keys: the whole ring
        Report(1000, 0);
        EXPECT_EQ(mv::KeyRingCount, mv::KeyRingSize);
        const Keys keys = Take();
        EXPECT_EQ(keys, Keys(mv::KeyRingSize / 2, Right)) << "only whole pairs";
    });
}

}  // namespace
