// The keyboard layer on a machine of its own: keystroke words as the BIOS
// keeps them in its type-ahead buffer, through the poll into KeyRing and out
// to a reader, under the enhanced and the standard keyboard BIOS.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pc/bios/clock_services.h"
#include "pc/bios/keyboard_services.h"
#include "pc/cpu/memory_services.h"
#include "pc/machine.h"
#include "screen/keyboard.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_variables.h"
#include "tests/support/scenario.h"

namespace {

using mv::KeyCode;
using pc::KeyboardBiosKind;

// Feeds keystroke words into the BIOS type-ahead buffer, or bytes straight into KeyRing, and
// checks what a reader of the keyboard layer gets. TypeAhead plays the part of the keyboard
// interrupt; ReadOne then goes the reader's way through KeyWaiting, ReadKey and, for an extended
// key, TranslateKey. The parameterized tests repeat this under both kinds of BIOS, whose services
// differ in the words they let through. The rest check the ring when full and when empty, the
// screen saver's clock, and the two code tables. InitKeyboard comes first wherever the ring is
// used, because it picks the services and empties what was typed before.
pc::MachineSettings MachineWith(KeyboardBiosKind kind) {
    pc::MachineSettings settings;
    settings.keyboard = kind;
    return settings;
}

// Puts a keystroke word at the tail of the BIOS type-ahead buffer in the
// BIOS data area, as the keyboard interrupt of the enhanced BIOS stores it
// (IBM PC/AT technical reference: head 41Ah, tail 41Ch, bounds at 480h/482h).
void TypeAhead(uint16_t keystroke) {
    const pc::FarAddress tailAt{pc::kBiosDataSegment, pc::kBdaKeyboardTail};
    // The bounds and the tail are offsets within the BIOS data segment itself, so they can be used
    // as addresses there without conversion.
    const uint16_t start = pc::PeekWord({pc::kBiosDataSegment, pc::kBdaKeyboardBufferStart});
    const uint16_t end = pc::PeekWord({pc::kBiosDataSegment, pc::kBdaKeyboardBufferEnd});
    uint16_t tail = pc::PeekWord(tailAt);
    // The word goes in before the tail moves: a reader takes a tail that differs from the head as
    // the sign that a word is ready. The head is not looked at here, so the callers queue only a
    // word or two at a time.
    pc::PokeWord({pc::kBiosDataSegment, tail}, keystroke);
    tail = static_cast<uint16_t>(tail + 2);
    // The end bound lies just past the last slot. With the usual bounds of 1Eh and 3Eh, a word
    // stored at 3Ch moves the tail to 3Eh, which becomes 1Eh.
    if (tail >= end) tail = start;
    pc::PokeWord(tailAt, tail);
}

// What a reader gets for one key, the way every screen reads it.
struct ReadResult {
    // False means that no key was waiting; the other fields then keep their defaults.
    bool any = false;
    bool extended = false;
    uint8_t character = 0;
    // Stays KeyUnknown for a plain key, and is also what an extended key without a code of its own
    // gives, so extended has to be looked at first.
    KeyCode code = KeyCode::KeyUnknown;
};

ReadResult ReadOne() {
    ReadResult result;
    // KeyWaiting does more than ask: it polls the BIOS into the ring and takes out help pairs at
    // the front. Without it ReadKey would find nothing of what TypeAhead stored.
    if (mv::KeyWaiting() == 0) return result;
    mv::ReadKey();
    result.any = true;
    result.extended = mv::KeyExtended != 0;
    result.character = mv::KeyChar;
    // Only an extended key has a code to translate; for a plain one KeyChar is already the answer.
    if (result.extended) {
        mv::TranslateKey();
        result.code = mv::CurrentKeyCode;
    }
    return result;
}

// Nothing covers both a key the layer takes out itself and a word the BIOS service drops.
enum class Expect : uint8_t { Plain, Extended, Nothing };

// One word and what becomes of it. Which of character and code counts depends on expect; the other
// is filler and is not compared.
struct KeystrokeCase {
    const char* name;
    uint16_t keystroke;  // AH scan code, AL character, as the enhanced BIOS stores it
    Expect expect;
    uint8_t character;  // Plain
    KeyCode code;       // Extended
    bool enhancedOnly;  // the standard BIOS's service 00h drops this word
};

// The scan code separates keys that share a character: 0x0F09 is the Tab key and 0x1709 is Ctrl+I,
// both with character 9. A low byte of E0h marks a grey key, as in 0x47E0, unless the scan code is
// 0, as in 0x00E0, where E0h is the character itself.
const KeystrokeCase Keystrokes[] = {
    {"Backspace key", 0x0E08, Expect::Plain, 8, KeyCode::KeyUnknown, false},
    {"Ctrl+H is the help key, taken out", 0x2308, Expect::Nothing, 0, KeyCode::KeyUnknown, false},
    {"Tab key", 0x0F09, Expect::Plain, 9, KeyCode::KeyUnknown, false},
    {"Ctrl+I", 0x1709, Expect::Extended, 0, KeyCode::KeyCtrlI, false},
    {"Enter key", 0x1C0D, Expect::Plain, 13, KeyCode::KeyUnknown, false},
    {"Ctrl+M", 0x320D, Expect::Extended, 0, KeyCode::KeyCtrlM, false},
    {"Esc key", 0x011B, Expect::Plain, 27, KeyCode::KeyUnknown, false},
    {"Ctrl+[", 0x1A1B, Expect::Extended, 0, KeyCode::KeyCtrlLeftBracket, false},
    {"Ctrl+Enter", 0x1C0A, Expect::Plain, 10, KeyCode::KeyUnknown, false},
    {"Ctrl+B", 0x3002, Expect::Extended, 0, KeyCode::KeyCtrlB, false},
    {"Ctrl+6 gives Ctrl+^", 0x071E, Expect::Extended, 0, KeyCode::KeyCtrlCaret, false},
    {"Ctrl+_", 0x0C1F, Expect::Extended, 0, KeyCode::KeyCtrlUnderscore, false},
    {"Ctrl+2, the NUL character", 0x0300, Expect::Extended, 0, KeyCode::KeyCtrlAt, false},
    {"grey Home", 0x47E0, Expect::Extended, 0, KeyCode::KeyHome, false},
    {"keypad Home", 0x4700, Expect::Extended, 0, KeyCode::KeyHome, false},
    {"grey Up", 0x48E0, Expect::Extended, 0, KeyCode::KeyUp, false},
    {"Ctrl+grey Up", 0x8DE0, Expect::Extended, 0, KeyCode::KeyCtrlUp, true},
    {"Alt+Esc", 0x0100, Expect::Extended, 0, KeyCode::KeyAltEsc, false},
    {"Shift+Tab", 0x0F00, Expect::Extended, 0, KeyCode::KeyShiftTab, false},
    {"Alt+Q", 0x1000, Expect::Extended, 0, KeyCode::KeyAltQ, false},
    {"F10", 0x4400, Expect::Extended, 0, KeyCode::KeyF10, false},
    {"F11", 0x8500, Expect::Extended, 0, KeyCode::KeyUnknown, true},
    {"F12", 0x8600, Expect::Extended, 0, KeyCode::KeyUnknown, true},
    {"keypad / under the enhanced BIOS", 0xE02F, Expect::Plain, '/', KeyCode::KeyUnknown, false},
    {"keypad Enter under the enhanced BIOS", 0xE00D, Expect::Plain, 13, KeyCode::KeyUnknown, false},
    {"letter a", 0x1E61, Expect::Plain, 'a', KeyCode::KeyUnknown, false},
    {"E0h typed with Alt on the keypad is a character", 0x00E0, Expect::Plain, 0xE0, KeyCode::KeyUnknown, false},
};

// Runs the whole table in one process, so each row has to leave the BIOS buffer and the ring empty
// for the next. A failed ASSERT leaves this function and with it the remaining rows.
void CheckKeystrokes(KeyboardBiosKind kind) {
    for (const KeystrokeCase& c : Keystrokes) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so that the check at the end of the loop speaks of this keystroke
        // alone.
        mv::CtrlAPressed = 0;
        TypeAhead(c.keystroke);
        const ReadResult got = ReadOne();
        EXPECT_EQ(mv::BiosKeyWaiting(), 0) << "the poll takes every keystroke the BIOS holds";
        // The standard BIOS overrides the row: Ctrl+grey Up, 0x8DE0, is Extended under the
        // enhanced services and Nothing under the standard ones.
        const Expect expect = c.enhancedOnly && kind == KeyboardBiosKind::Standard ? Expect::Nothing : c.expect;
        switch (expect) {
            case Expect::Nothing:
                EXPECT_FALSE(got.any);
                break;
            case Expect::Plain:
                ASSERT_TRUE(got.any);
                EXPECT_FALSE(got.extended);
                EXPECT_EQ(got.character, c.character);
                break;
            case Expect::Extended:
                ASSERT_TRUE(got.any);
                EXPECT_TRUE(got.extended);
                EXPECT_EQ(static_cast<int>(got.code), static_cast<int>(c.code));
                break;
        }
        // An extended key takes two bytes in the ring; a byte left behind would be read as the
        // start of the next row's key.
        EXPECT_EQ(mv::KeyRingCount, 0) << "one keystroke, one key";
        EXPECT_EQ(mv::CtrlAPressed, 0);
    }
}

class KeyboardUnderBios : public ::testing::TestWithParam<KeyboardBiosKind> {};

TEST_P(KeyboardUnderBios, ChoosesTheServicesTheBiosHas) {
    const KeyboardBiosKind kind = GetParam();
    mvtest::InFreshProcess(MachineWith(kind), [kind] {
        TypeAhead(0x1E61);  // typed before the start: emptied out
        mv::InitKeyboard();
        EXPECT_EQ(mv::BiosKeyWaiting(), 0);
        // Read and peek must come from the same pair of services. If the peek reported a word that
        // the read drops, the read would go on to wait for another key.
        if (kind == KeyboardBiosKind::Enhanced) {
            EXPECT_EQ(mv::KeyReadFunction, pc::kKeyboardReadEnhanced);
            EXPECT_EQ(mv::KeyPeekFunction, pc::kKeyboardPeekEnhanced);
        } else {
            EXPECT_EQ(mv::KeyReadFunction, pc::kKeyboardRead);
            EXPECT_EQ(mv::KeyPeekFunction, pc::kKeyboardPeek);
        }
        EXPECT_EQ(mv::KeyRingCount, 0);
    });
}

TEST_P(KeyboardUnderBios, TranslatesEachKeystrokeForTheReader) {
    const KeyboardBiosKind kind = GetParam();
    mvtest::InFreshProcess(MachineWith(kind), [kind] {
        mv::InitKeyboard();
        // A delay of 0 turns the saver check in KeyWaiting off, so the clock has no part in these
        // cases.
        mv::PermanentChoices.SaverDelay = 0;
        // Help counts as open, so that Ctrl+H is only taken out here; what
        // the viewer shows has scenarios of its own.
        mv::HelpActive = 1;
        CheckKeystrokes(kind);
    });
}

TEST_P(KeyboardUnderBios, CtrlAOnlySetsItsFlag) {
    mvtest::InFreshProcess(MachineWith(GetParam()), [] {
        mv::InitKeyboard();
        mv::PermanentChoices.SaverDelay = 0;
        TypeAhead(0x1E01);  // Ctrl+A
        TypeAhead(0x1E61);  // a
        // A single read gets past Ctrl+A: the poll takes both words, sets the flag for the first
        // and puts only the second into the ring.
        const ReadResult got = ReadOne();
        EXPECT_EQ(mv::CtrlAPressed, 1);
        ASSERT_TRUE(got.any);
        EXPECT_FALSE(got.extended);
        EXPECT_EQ(got.character, 'a') << "Ctrl+A itself never reaches a reader";
        EXPECT_EQ(mv::KeyWaiting(), 0);
    });
}

TEST_P(KeyboardUnderBios, HelpKeyIsDroppedWhileHelpIsOpen) {
    mvtest::InFreshProcess(MachineWith(GetParam()), [] {
        mv::InitKeyboard();
        mv::PermanentChoices.SaverDelay = 0;
        // With help marked as open, the help key is thrown away instead of opening the viewer, and
        // Enter behind it becomes the first key.
        mv::HelpActive = 1;
        TypeAhead(0x2308);  // Ctrl+H
        TypeAhead(0x1C0D);  // Enter
        const ReadResult got = ReadOne();
        ASSERT_TRUE(got.any);
        EXPECT_EQ(got.character, 13);
        EXPECT_EQ(mv::KeyRingCount, 0);
    });
}

INSTANTIATE_TEST_SUITE_P(BothBiosKinds, KeyboardUnderBios,
                         ::testing::Values(KeyboardBiosKind::Enhanced, KeyboardBiosKind::Standard),
                         [](const ::testing::TestParamInfo<KeyboardBiosKind>& info) {
                             // The name becomes part of the test's name, where googletest accepts
                             // only letters, digits and underscores, and it has to differ for each
                             // value.
                             return std::string(info.param == KeyboardBiosKind::Enhanced ? "Enhanced" : "Standard");
                         });

TEST(KeyRing, HelpPairFromTheMouseIsRemovedAtTheFront) {
    mvtest::InFreshProcess(pc::MachineSettings{}, [] {
        mv::InitKeyboard();
        mv::PermanentChoices.SaverDelay = 0;
        mv::HelpActive = 1;  // only the ring here: the viewer must not open
        // The ring now gets 'a', two help pairs of two bytes each, and 'b': six bytes, of which a
        // reader may see only the first and the last.
        mv::PushKey('a');
        mv::PushExtendedKey(mv::ExtendedHelpKey);
        mv::PushExtendedKey(mv::ExtendedHelpKey);
        mv::PushKey('b');
        ReadResult got = ReadOne();
        EXPECT_EQ(got.character, 'a') << "the pair behind a key waits until it reaches the front";
        // This call meets both pairs at the front, so the removal has to repeat until something
        // else is there.
        got = ReadOne();
        ASSERT_TRUE(got.any);
        EXPECT_FALSE(got.extended);
        EXPECT_EQ(got.character, 'b') << "two pairs in a row: neither reaches the reader";
        EXPECT_EQ(mv::KeyRingCount, 0);

        mv::PushExtendedKey(mv::ExtendedHelpKey);
        // Asking is enough to remove the pair, which is why the count is 0 afterwards without any
        // read.
        EXPECT_EQ(mv::KeyWaiting(), 0) << "a pair alone is no key";
        EXPECT_EQ(mv::KeyRingCount, 0);
    });
}

TEST(KeyRing, AFullRingDropsWholeKeys) {
    mvtest::InFreshProcess(pc::MachineSettings{}, [] {
        mv::InitKeyboard();
        mv::PermanentChoices.SaverDelay = 0;
        // Start past the middle so that the ring wraps from 511 to 0.
        for (int i = 0; i < 300; ++i) mv::PushKey('x');
        // As many reads as pushes: the ring is empty again, but both indexes have moved on by 300.
        for (int i = 0; i < 300; ++i) mv::ReadKey();
        ASSERT_EQ(mv::KeyRingCount, 0);

        // From index 300 in a ring of 512, these 511 bytes fill 300 to 511 and then 0 to 298,
        // which leaves 299 free. The running alphabet makes a lost or overwritten byte show up as
        // a wrong letter when they are read back.
        for (int i = 0; i < mv::KeyRingSize - 1; ++i) mv::PushKey(static_cast<uint8_t>('a' + i % 26));
        mv::PushExtendedKey(0x48);  // one byte of room: the pair does not go in
        // Still 511: neither half of the pair went in. A lone 0 in the last byte would announce an
        // extended key whose code is missing.
        EXPECT_EQ(mv::KeyRingCount, mv::KeyRingSize - 1);
        TypeAhead(0x48E0);  // the same through the poll
        mv::PollKeyboard();
        EXPECT_EQ(mv::KeyRingCount, mv::KeyRingSize - 1);
        mv::PushKey('!');  // the last byte
        mv::PushKey('?');  // no room: dropped, nothing overwritten
        EXPECT_EQ(mv::KeyRingCount, mv::KeyRingSize);

        // Reads across the wrap in the order of the pushes; KeyExtended staying 0 shows that no
        // half of a dropped pair slipped in between.
        for (int i = 0; i < mv::KeyRingSize - 1; ++i) {
            mv::ReadKey();
            ASSERT_EQ(mv::KeyExtended, 0) << "key " << i;
            ASSERT_EQ(mv::KeyChar, 'a' + i % 26) << "key " << i;
        }
        mv::ReadKey();
        // The 512th byte is the one pushed into the last free place; '?' left no trace.
        EXPECT_EQ(mv::KeyChar, '!');
        EXPECT_EQ(mv::KeyRingCount, 0);
        // The indexes are equal in an empty ring and would be equal in a full one too, so
        // KeyRingCount is what tells the two apart.
        EXPECT_EQ(mv::KeyRingIn, mv::KeyRingOut);
    });
}

TEST(KeyRing, ReadingAnEmptyRingGivesNoKey) {
    mvtest::InFreshProcess(pc::MachineSettings{}, [] {
        mv::InitKeyboard();
        // A value other than 0, so that the 0 found below must have been written by ReadKey.
        mv::KeyChar = 'z';
        mv::ReadKey();
        EXPECT_EQ(mv::KeyChar, 0);
        EXPECT_EQ(mv::KeyExtended, 0);
        // The count must not go below 0: the push and read that follow rely on it.
        EXPECT_EQ(mv::KeyRingCount, 0);
        mv::PushKey('k');
        mv::ReadKey();
        EXPECT_EQ(mv::KeyChar, 'k') << "the counters are still sound";
    });
}

TEST(KeyWaiting, NoKeyLeavesTheSaverClockAlone) {
    mvtest::InFreshProcess(pc::MachineSettings{}, [] {
        mv::InitKeyboard();
        mv::PermanentChoices.SaverDelay = 5;
        const uint32_t now = pc::ClockReadTicks().ticks;
        // Neither value is one that a restart would write: that would set LastKeyTicks to now and
        // the deadline to now + 5120.
        mv::LastKeyTicks = now - 1;
        mv::SaverDeadline = now + 4000;
        EXPECT_EQ(mv::KeyWaiting(), 0);
        EXPECT_EQ(mv::LastKeyTicks, now - 1);
        EXPECT_EQ(mv::SaverDeadline, now + 4000);

        mv::PushKey('q');
        EXPECT_EQ(mv::KeyWaiting(), 1);
        const uint32_t later = pc::ClockReadTicks().ticks;
        EXPECT_EQ(mv::LastKeyTicks, later) << "a key waiting restarts the period";
        // The delay counts in units of 1024 ticks, about 56 seconds each at the BIOS rate of some
        // 18.2 ticks a second. A delay of 5 puts the deadline 5120 ticks after the key.
        EXPECT_EQ(mv::SaverDeadline, later + 5 * 1024);
    });
}

TEST(KeyWaiting, SaverDelayZeroNeverRunsTheCheck) {
    mvtest::InFreshProcess(pc::MachineSettings{}, [] {
        mv::InitKeyboard();
        // A suppressed saver whose deadline has passed: the check, when it
        // runs, only moves the clock on, which shows that it ran.
        mv::SaverSuppressed = 1;
        mv::PermanentChoices.SaverDelay = 0;
        // Small values well behind the clock, so the deadline counts as passed and any update is
        // plain to see.
        mv::LastKeyTicks = 7;
        mv::SaverDeadline = 8;
        EXPECT_EQ(mv::KeyWaiting(), 0);
        EXPECT_EQ(mv::LastKeyTicks, 7u);
        EXPECT_EQ(mv::SaverDeadline, 8u);

        // The counterpart with the same old times: a delay of 2 lets the check run, and the
        // suppressed saver moves the times to now and now + 2048.
        mv::PermanentChoices.SaverDelay = 2;
        EXPECT_EQ(mv::KeyWaiting(), 0);
        const uint32_t now = pc::ClockReadTicks().ticks;
        EXPECT_EQ(mv::LastKeyTicks, now);
        EXPECT_EQ(mv::SaverDeadline, now + 2 * 1024);
    });
}

TEST(KeyCodeTable, GivesTheCodesOfEveryGroup) {
    struct Row {
        uint8_t extended;
        KeyCode code;
    };
    // The first and the last code of each group, and codes next to them.
    const Row rows[] = {
        {0x00, KeyCode::KeyUnknown},
        {0xB0, KeyCode::KeyUnknown},  // below Ctrl+B
        {0xB1, KeyCode::KeyCtrlB},
        {0xB8, KeyCode::KeyCtrlI},
        {0xCE, KeyCode::KeyCtrlUnderscore},
        {0xCF, KeyCode::KeyUnknown},
        {0x3B, KeyCode::KeyF1},
        {0x44, KeyCode::KeyF10},
        {0x45, KeyCode::KeyUnknown},
        {0x54, KeyCode::KeyShiftF1},
        {0x5D, KeyCode::KeyShiftF10},
        {0x5E, KeyCode::KeyCtrlF1},
        {0x67, KeyCode::KeyCtrlF10},
        {0x68, KeyCode::KeyAltF1},
        {0x71, KeyCode::KeyAltF10},
        {0x72, KeyCode::KeyUnknown},  // Ctrl+PrtSc
        {0x47, KeyCode::KeyHome},
        {0x4F, KeyCode::KeyEnd},
        {0x52, KeyCode::KeyIns},
        {0x49, KeyCode::KeyPgUp},
        {0x51, KeyCode::KeyPgDn},
        {0x77, KeyCode::KeyCtrlHome},
        {0x92, KeyCode::KeyCtrlIns},
        {0x97, KeyCode::KeyAltHome},
        {0xA1, KeyCode::KeyAltPgDn},
        {0x53, KeyCode::KeyDel},
        {0xA3, KeyCode::KeyAltDel},
        {0x4B, KeyCode::KeyLeft},
        {0x50, KeyCode::KeyDown},
        {0x8D, KeyCode::KeyCtrlUp},
        {0x91, KeyCode::KeyCtrlDown},
        {0x9B, KeyCode::KeyAltLeft},
        {0xA0, KeyCode::KeyAltDown},
        {0x0F, KeyCode::KeyShiftTab},
        {0x82, KeyCode::KeyAltMinus},
        {0x83, KeyCode::KeyAltEquals},
        {0x96, KeyCode::KeyCtrlKeypadStar},
        {0x03, KeyCode::KeyCtrlAt},
        {0x94, KeyCode::KeyCtrlTab},
        {0xA5, KeyCode::KeyAltTab},
        {0x01, KeyCode::KeyAltEsc},
        {0x81, KeyCode::KeyAlt0},
        {0x78, KeyCode::KeyAlt1},
        {0x80, KeyCode::KeyAlt9},
        {0x10, KeyCode::KeyAltQ},
        {0x19, KeyCode::KeyAltP},
        {0x1E, KeyCode::KeyAltA},
        {0x26, KeyCode::KeyAltL},
        {0x2C, KeyCode::KeyAltZ},
        {0x32, KeyCode::KeyAltM},
        {0x1A, KeyCode::KeyUnknown},
        {0x27, KeyCode::KeyUnknown},  // Alt+[ and Alt+; are not keys here
        {0xFF, KeyCode::KeyMouseBothButtons},
        {0x85, KeyCode::KeyUnknown},  // F11
        {0x86, KeyCode::KeyUnknown},
        {0xFE, KeyCode::KeyUnknown},
    };
    // Compared as integers, so that a mismatch prints the two numbers; the extended code is
    // printed in hexadecimal, as in the table.
    for (const Row& row : rows) {
        EXPECT_EQ(static_cast<int>(mv::KeyCodeOf(row.extended)), static_cast<int>(row.code))
            << "extended code " << std::hex << static_cast<int>(row.extended);
    }
    // The numbers themselves are shared with the help texts and the other
    // programs of the product.
    EXPECT_EQ(static_cast<int>(mv::KeyCodeOf(0xCE)), 29);
    EXPECT_EQ(static_cast<int>(mv::KeyCodeOf(0x01)), 115);
    EXPECT_EQ(static_cast<int>(mv::KeyCodeOf(0x2C)), 151);
    // KeyUnknown is 273, more than a byte holds, so a KeyCode must not be stored in eight bits. A
    // new enumerator placed among the existing ones would shift the numbers checked here.
    EXPECT_EQ(static_cast<int>(mv::KeyCodeOf(0x00)), 273);
}

TEST(CtrlLetterScanTable, NamesTheLetterKeyOfEachControlCharacter) {
    // From the BIOS's Ctrl column: Ctrl with each key gives these words.
    const uint16_t ctrlWords[] = {0x1E01, 0x3002, 0x2E03, 0x2004, 0x1205, 0x2106, 0x2207, 0x2308,
                                  0x1709, 0x240A, 0x250B, 0x260C, 0x320D, 0x310E, 0x180F, 0x1910,
                                  0x1011, 0x1312, 0x1F13, 0x1414, 0x1615, 0x2F16, 0x1117, 0x2D18,
                                  0x1519, 0x2C1A, 0x1A1B, 0x2B1C, 0x1B1D, 0x071E, 0x0C1F};
    for (const uint16_t word : ctrlWords) {
        const uint8_t character = word & 0xFF;
        // The character is the index and the scan code the entry: 0x2308 asks for 23h at index 8.
        // The words cover the indexes 1 to 31, each once. This entry is what tells Ctrl+H from the
        // Backspace key, whose word 0x0E08 has the same character.
        EXPECT_EQ(mv::CtrlLetterScanTable[character], word >> 8) << "control character " << int{character};
    }
    // Character 0 has no letter key; Ctrl+2 arrives as 0x0300 and is read as an extended key by
    // its scan code.
    EXPECT_EQ(mv::CtrlLetterScanTable[0], 0);
}

}  // namespace
