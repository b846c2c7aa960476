// The keyboard-interrupt hook on the standard keyboard BIOS: keys struck on
// the keyboard, through interrupt 09h, into KeyRing or on to the BIOS.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "interrupts/keyboard_hook.h"
#include "pc/bios/keyboard_services.h"
#include "pc/cpu/interrupt_services.h"
#include "pc/cpu/memory_services.h"
#include "pc/dos/services.h"
#include "pc/machine.h"
#include "screen/keyboard.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_variables.h"
#include "tests/support/scenario.h"

namespace {

using host::ModAlt;
using host::ModCtrl;
using host::ModShift;
using host::PcKey;

// Strikes keys on the machine's keyboard and checks whether the hook puts them into KeyRing or
// leaves them to the BIOS. For each table row a fresh process installs the hook through
// InitKeyboard, records a Strike, removes the hook and strikes the same key again. The second
// result shows what the BIOS does by itself and is the measure for keys passed on, so the table
// needs no BIOS words for them. A separate test covers when the hook is installed, how a caught
// key reads through the keyboard layer, and its removal.
pc::MachineSettings MachineWith(pc::KeyboardBiosKind kind) {
    pc::MachineSettings settings;
    settings.keyboard = kind;
    return settings;
}

// Takes the bytes out by the ring's own index and count instead of calling ReadKey, so the test
// sees them raw, with the leading 0 of an extended key. The index wraps at KeyRingSize, and the
// ring is left empty for the next Strike.
std::vector<uint8_t> TakeRing() {
    std::vector<uint8_t> bytes;
    while (mv::KeyRingCount > 0) {
        bytes.push_back(mv::KeyRing[mv::KeyRingOut]);
        mv::KeyRingOut = static_cast<uint16_t>((mv::KeyRingOut + 1) % mv::KeyRingSize);
        --mv::KeyRingCount;
    }
    return bytes;
}

// What a struck key left behind: in the ring, in the BIOS's buffer and
// flags, and how the interrupts were ended.
struct Aftermath {
    // A caught key leaves two bytes, 0 and its extended code.
    std::vector<uint8_t> ring;
    std::vector<uint16_t> bios;
    uint8_t shiftFlags = 0;
    // This count and the next are differences over one strike; inService is the controller's state
    // after it.
    uint32_t acknowledgements = 0;
    uint32_t endsOfInterrupt = 0;
    uint8_t inService = 0;
};

Aftermath Strike(PcKey key, uint8_t modifiers) {
    pc::Machine& machine = pc::Machine::Current();
    // The machine's counters keep running from strike to strike, so the values before the key are
    // needed to tell what this one added.
    const uint32_t acknowledgements = machine.Keyboard().Acknowledgements();
    const uint32_t endsOfInterrupt = machine.Pic().EndOfInterruptCount();
    machine.Keyboard().StrikeKey(key, modifiers);
    Aftermath after;
    after.ring = TakeRing();
    pc::KeyboardBuffer& buffer = machine.KeyboardBiosState().Buffer();
    // Popping each word as it is copied empties the buffer; otherwise the second Strike of a row
    // would report the first one's keystrokes again.
    while (const auto keystroke = buffer.Front()) {
        after.bios.push_back(*keystroke);
        buffer.Pop();
    }
    after.shiftFlags = pc::PeekByte({pc::kBiosDataSegment, pc::kBdaShiftFlags});
    after.acknowledgements = machine.Keyboard().Acknowledgements() - acknowledgements;
    after.endsOfInterrupt = machine.Pic().EndOfInterruptCount() - endsOfInterrupt;
    after.inService = machine.Pic().InService();
    return after;
}

// Free to serve as a marker because no caught key in the table has the extended code 0.
constexpr uint8_t PassedOn = 0;

struct HookCase {
    const char* name;
    PcKey key;
    uint8_t modifiers;
    uint8_t extendedCode;  // PassedOn: the BIOS gets the key as without the hook
};

// A cursor key and its twin on the keypad give the same code: Alt+Up and Alt+keypad 8 both give
// 0x98. Shift beside Alt changes nothing, while Ctrl and Alt together send the key on to the BIOS.
const HookCase HookCases[] = {
    {"Alt+Up", PcKey::Up, ModAlt, 0x98},
    {"Alt+keypad 8", PcKey::KpUp, ModAlt, 0x98},
    {"Alt+Down", PcKey::Down, ModAlt, 0xA0},
    {"Alt+Left", PcKey::Left, ModAlt, 0x9B},
    {"Alt+keypad 6", PcKey::KpRight, ModAlt, 0x9D},
    {"Alt+Home", PcKey::GreyHome, ModAlt, 0x97},
    {"Alt+keypad 1", PcKey::KpEnd, ModAlt, 0x9F},
    {"Alt+keypad 0", PcKey::KpIns, ModAlt, 0xA2},
    {"Alt+Del", PcKey::GreyDel, ModAlt, 0xA3},
    {"Alt+keypad 9", PcKey::KpPgUp, ModAlt, 0x99},
    // Alt with the keypad's digits is how a character is typed by its code:
    // every digit but 5 is a cursor key and is caught.
    {"Alt+keypad 2", PcKey::KpDown, ModAlt, 0xA0},
    {"Alt+keypad 3", PcKey::KpPgDn, ModAlt, 0xA1},
    {"Alt+keypad 4", PcKey::KpLeft, ModAlt, 0x9B},
    {"Alt+keypad 7", PcKey::KpHome, ModAlt, 0x97},
    {"Alt+PgDn", PcKey::GreyPgDn, ModAlt, 0xA1},
    {"Alt+Tab", PcKey::Tab, ModAlt, 0xA5},
    {"Alt+Esc", PcKey::Esc, ModAlt, 0x01},
    {"Ctrl+Left, as the BIOS would give it", PcKey::Left, ModCtrl, 0x73},
    {"Ctrl+keypad 6", PcKey::KpRight, ModCtrl, 0x74},
    {"Ctrl+Up", PcKey::Up, ModCtrl, 0x8D},
    {"Ctrl+keypad 2", PcKey::KpDown, ModCtrl, 0x91},
    {"Ctrl+Home", PcKey::GreyHome, ModCtrl, 0x77},
    {"Ctrl+End", PcKey::GreyEnd, ModCtrl, 0x75},
    {"Ctrl+Ins", PcKey::GreyIns, ModCtrl, 0x92},
    {"Ctrl+keypad .", PcKey::KpDel, ModCtrl, 0x93},
    {"Ctrl+PgUp", PcKey::GreyPgUp, ModCtrl, 0x84},
    {"Ctrl+keypad 3", PcKey::KpPgDn, ModCtrl, 0x76},
    {"Ctrl+Tab", PcKey::Tab, ModCtrl, 0x94},
    {"Alt+Shift+Up: Alt decides", PcKey::Up, ModAlt | ModShift, 0x98},
    {"Ctrl+Esc", PcKey::Esc, ModCtrl, PassedOn},
    {"Ctrl+Alt+Del", PcKey::GreyDel, ModCtrl | ModAlt, PassedOn},
    {"Ctrl+Alt+Up", PcKey::Up, ModCtrl | ModAlt, PassedOn},
    {"Ctrl+Alt+Tab", PcKey::Tab, ModCtrl | ModAlt, PassedOn},
    {"Alt+keypad 5 types character 5", PcKey::Kp5, ModAlt, PassedOn},
    {"Alt+A", PcKey::A, ModAlt, PassedOn},
    {"Ctrl+B", PcKey::B, ModCtrl, PassedOn},
    {"Up", PcKey::Up, 0, PassedOn},
    {"keypad 8", PcKey::KpUp, 0, PassedOn},
    {"Tab", PcKey::Tab, 0, PassedOn},
    {"Shift+Tab", PcKey::Tab, ModShift, PassedOn},
    {"Esc", PcKey::Esc, 0, PassedOn},
    {"Ctrl+Enter", PcKey::Enter, ModCtrl, PassedOn},
};

TEST(KeyboardHook, CatchesCtrlAndAltWithTheCursorKeysTabAndEscAndPassesTheRest) {
    for (const HookCase& c : HookCases) {
        SCOPED_TRACE(c.name);
        // One process for each row, so that no ring index, shift state or installed hook carries
        // over to the next key.
        mvtest::InFreshProcess(MachineWith(pc::KeyboardBiosKind::Standard), [&] {
            mv::InitKeyboard();
            // The standard read service is the sign that InitKeyboard found no enhanced services,
            // the case in which it installs the hook.
            ASSERT_EQ(mv::KeyReadFunction, pc::kKeyboardRead);
            const Aftermath hooked = Strike(c.key, c.modifiers);
            mv::RemoveKeyboardHook();
            const Aftermath bios = Strike(c.key, c.modifiers);
            if (c.extendedCode == PassedOn) {
                EXPECT_TRUE(hooked.ring.empty());
                // Compared with the BIOS's own result, whatever that is: a key from which the BIOS
                // makes no word must leave none here either.
                EXPECT_EQ(hooked.bios, bios.bios);
            } else {
                EXPECT_EQ(hooked.ring, (std::vector<uint8_t>{0, c.extendedCode}));
                EXPECT_TRUE(hooked.bios.empty()) << "the BIOS never sees the keystroke";
            }
            // Every scan code acknowledged and its interrupt ended, whoever took it;
            // the releases reached the BIOS, which holds no Ctrl or Alt afterwards.
            EXPECT_EQ(hooked.acknowledgements, bios.acknowledgements);
            // For a key it keeps, the hook has to end the interrupt itself, since the BIOS routine
            // that would do so does not run for that scan code.
            EXPECT_EQ(hooked.endsOfInterrupt, bios.endsOfInterrupt);
            // An interrupt left in service would keep the controller from delivering the next
            // keyboard interrupt.
            EXPECT_EQ(hooked.inService, 0);
            EXPECT_EQ(hooked.shiftFlags, 0);
        });
    }
}

TEST(KeyboardHook, InstalledOnlyWithoutTheEnhancedServicesAndRemovedAtTheEnd) {
    mvtest::InFreshProcess(MachineWith(pc::KeyboardBiosKind::Enhanced), [] {
        // The vector has to be read before InitKeyboard, which may replace it.
        const pc::FarAddress bios = pc::DosGetVector(pc::kKeyboardInterrupt);
        mv::InitKeyboard();
        EXPECT_EQ(pc::DosGetVector(pc::kKeyboardInterrupt), bios);
    });
    mvtest::InFreshProcess(MachineWith(pc::KeyboardBiosKind::Standard), [] {
        const pc::FarAddress bios = pc::DosGetVector(pc::kKeyboardInterrupt);
        mv::InitKeyboard();
        mv::PermanentChoices.SaverDelay = 0;  // no screen to save
        EXPECT_EQ(pc::DosGetVector(pc::kKeyboardInterrupt), pc::CodeAddress(mv::KeyboardHook));
        // Through the keyboard layer, Alt+Up reads as the enhanced BIOS's key.
        pc::Machine::Current().Keyboard().StrikeKey(PcKey::Up, ModAlt);
        // The hook has filled the ring by the time StrikeKey returns; KeyWaiting only has to find
        // the pair there.
        ASSERT_EQ(mv::KeyWaiting(), 1);
        mv::ReadKey();
        ASSERT_EQ(mv::KeyExtended, 1);
        // Needs the ReadKey before it: that call fetches the extended code, 0x98 for Alt+Up, which
        // is turned into a KeyCode here.
        mv::TranslateKey();
        EXPECT_EQ(mv::CurrentKeyCode, mv::KeyCode::KeyAltUp);
        mv::RemoveKeyboardHook();
        EXPECT_EQ(pc::DosGetVector(pc::kKeyboardInterrupt), bios);
    });
}

}  // namespace
