// The keyboard controller and the keyboard BIOS: scan codes, the words each
// BIOS stores and each service hands out, the shift flags, a program's
// interrupt 09h hook, the type-ahead buffer.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pc/bios/keyboard_services.h"
#include "pc/cpu/interrupt_controller.h"
#include "pc/cpu/memory_services.h"
#include "pc/cpu/port_services.h"
#include "pc/machine.h"
#include "tests/common/pc_key_names.h"
#include "tests/pc/fake_host.h"

namespace {

using host::PcKey;

// Feeds key strikes and raw scan codes to the keyboard controller and checks what reaches the BIOS
// services, the shift flags and a program's interrupt 09h hook. A scan code raises the interrupt,
// the BIOS handler turns it into flags or a word in the type-ahead buffer, and Drain peeks and
// reads the words back. Keystroke words are checked against a short list here and against a table
// file for the whole keyboard, under both BIOS kinds. Each test builds its own machine, but the
// hook's state is global, so tests that install the hook reset it first.
pc::MachineSettings WithKeyboard(pc::KeyboardBiosKind kind) {
    pc::MachineSettings settings;
    settings.keyboard = kind;
    return settings;
}

// Everything the service hands out, by peeking and reading as a program does.
std::vector<uint16_t> Drain(uint8_t peekService, uint8_t readService) {
    std::vector<uint16_t> words;
    while (const std::optional<uint16_t> peeked = pc::KeyboardPeek(peekService)) {
        const uint16_t read = pc::KeyboardRead(readService);
        EXPECT_EQ(read, *peeked) << "peek and read disagree";
        words.push_back(read);
        // The buffer holds 15 words, so more than 16 means that reading removes nothing; without
        // this stop the loop would never end.
        if (words.size() > 16) break;
    }
    return words;
}

struct KeyCase {
    const char* what;
    pc::KeyboardBiosKind bios;
    PcKey key;
    uint8_t modifiers;
    // Only the read service is listed; the test derives the peek service that goes with it.
    uint8_t readService;
    // Empty when the service must hand out nothing for this key.
    std::optional<uint16_t> expected;
};

class KeyCases : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyCases, GiveTheirKeystrokeWord) {
    const KeyCase& c = GetParam();
    pctest::FakeHost host;
    pc::Machine machine(host, WithKeyboard(c.bios));
    machine.Keyboard().StrikeKey(c.key, c.modifiers);
    // Peek and read must come from the same pair. For grey Home the enhanced service gives 47E0h
    // and service 00h gives 4700h, so a mixed pair would fail the comparison in Drain.
    const uint8_t peek = c.readService == pc::kKeyboardRead ? pc::kKeyboardPeek : pc::kKeyboardPeekEnhanced;
    const std::vector<uint16_t> words = Drain(peek, c.readService);
    if (c.expected) {
        // Must stop the test on failure, because the next line indexes the first word.
        ASSERT_EQ(words.size(), 1u) << c.what;
        EXPECT_EQ(words[0], *c.expected) << c.what;
    } else {
        EXPECT_TRUE(words.empty()) << c.what;
    }
}

constexpr auto kEnhanced = pc::KeyboardBiosKind::Enhanced;
constexpr auto kStandard = pc::KeyboardBiosKind::Standard;

// The high byte is the scan code and the low byte the character: Ctrl+H (2308h) and Backspace
// (0E08h) share character 08h and differ only in the scan code. A low byte of E0h marks a grey
// key, which service 00h turns into 00h. A character typed by Alt and the keypad has scan code 0.
INSTANTIATE_TEST_SUITE_P(
    Listed, KeyCases,
    ::testing::Values(
        KeyCase{"Ctrl+H", kEnhanced, PcKey::H, host::ModCtrl, pc::kKeyboardReadEnhanced, 0x2308},
        KeyCase{"Backspace", kEnhanced, PcKey::Backspace, 0, pc::kKeyboardReadEnhanced, 0x0E08},
        KeyCase{"grey Home", kEnhanced, PcKey::GreyHome, 0, pc::kKeyboardReadEnhanced, 0x47E0},
        KeyCase{"keypad Home", kEnhanced, PcKey::KpHome, 0, pc::kKeyboardReadEnhanced, 0x4700},
        KeyCase{"Alt+Esc", kEnhanced, PcKey::Esc, host::ModAlt, pc::kKeyboardReadEnhanced, 0x0100},
        KeyCase{"F11", kEnhanced, PcKey::F11, 0, pc::kKeyboardReadEnhanced, 0x8500},
        KeyCase{"grey Home, service 00h", kEnhanced, PcKey::GreyHome, 0, pc::kKeyboardRead, 0x4700},
        KeyCase{"Alt+Esc, service 00h", kEnhanced, PcKey::Esc, host::ModAlt, pc::kKeyboardRead, std::nullopt},
        KeyCase{"keypad Enter, service 00h", kEnhanced, PcKey::KpEnter, 0, pc::kKeyboardRead, 0x1C0D},
        KeyCase{"Ctrl+Up, standard", kStandard, PcKey::Up, host::ModCtrl, pc::kKeyboardRead, std::nullopt},
        KeyCase{"Ctrl+keypad Up, standard", kStandard, PcKey::KpUp, host::ModCtrl, pc::kKeyboardRead, std::nullopt},
        KeyCase{"F11, standard", kStandard, PcKey::F11, 0, pc::kKeyboardRead, std::nullopt},
        KeyCase{"Ctrl+H, standard", kStandard, PcKey::H, host::ModCtrl, pc::kKeyboardRead, 0x2308},
        KeyCase{"Ctrl+Alt+Del takes the Alt word", kEnhanced, PcKey::GreyDel, host::ModCtrl | host::ModAlt,
                pc::kKeyboardReadEnhanced, 0xA300},
        KeyCase{"Alt+keypad 7 types character 7", kEnhanced, PcKey::KpHome, host::ModAlt, pc::kKeyboardReadEnhanced,
                0x0007}));

// The whole keyboard, from the facts file rather than the machine's table:
// every key with each single modifier, under both BIOS kinds and both pairs
// of services.
struct TsvRow {
    std::string name;
    // The four words are for the key alone, with Shift, with Ctrl and with Alt, in that order; an
    // empty one means no keystroke.
    std::array<std::optional<uint16_t>, 4> enhanced;
    std::array<std::optional<uint16_t>, 4> standard;
};

std::vector<TsvRow> ReadTsv() {
    // The table is looked up beside this source file, so the source tree must still be where it
    // was compiled. If the file can't be opened, the rows stay empty and the final count in the
    // test fails too.
    const auto path = std::filesystem::path(__FILE__).parent_path() / "pc-keyboard.tsv";
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::vector<TsvRow> rows;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // The first line that is neither empty nor a "#" comment holds the column titles.
        if (header) {
            header = false;
            continue;
        }
        std::istringstream fields(line);
        std::vector<std::string> cells;
        std::string cell;
        while (std::getline(fields, cell, '\t')) cells.push_back(cell);
        // Ten cells: the name, one cell not used here, four enhanced words and four standard ones.
        // Splitting drops an empty last cell, so a missing word has to be written as "-".
        if (cells.size() != 10) {
            ADD_FAILURE() << "bad row: " << line;
            continue;
        }
        TsvRow row;
        row.name = cells[0];
        for (int column = 0; column < 4; ++column) {
            // Words are hexadecimal, "-" means none, and text that is no number makes stoul throw.
            auto word = [](const std::string& text) -> std::optional<uint16_t> {
                if (text == "-") return std::nullopt;
                return static_cast<uint16_t>(std::stoul(text, nullptr, 16));
            };
            // Cells 2 to 5 are the enhanced words and cells 6 to 9 the standard ones.
            row.enhanced[column] = word(cells[2 + column]);
            row.standard[column] = word(cells[6 + column]);
        }
        rows.push_back(row);
    }
    return rows;
}

// The host's keys by the names the facts file gives them.
const std::map<std::string, PcKey>& KeysByName() {
    static const std::map<std::string, PcKey> keys = [] {
        std::map<std::string, PcKey> byName;
        // A name's position is cast straight to PcKey, so the list of names must keep the order of
        // the enumeration.
        for (std::size_t i = 0; i < mvtest::kPcKeyNames.size(); ++i)
            byName[mvtest::kPcKeyNames[i]] = static_cast<PcKey>(i);
        return byName;
    }();
    return keys;
}

// The notes of the facts file: with Alt held the keypad digits type a
// character code, stored as 00xxh when Alt is let go (nothing for 0).
std::optional<uint16_t> AltKeypadDigit(const std::string& name) {
    // Zero for KpIns is a real answer, different from the empty result for a key that is no keypad
    // digit; the caller needs both.
    static const std::map<std::string, uint16_t> kDigits = {{"KpIns", 0},  {"KpEnd", 1}, {"KpDown", 2},  {"KpPgDn", 3},
                                                            {"KpLeft", 4}, {"Kp5", 5},   {"KpRight", 6}, {"KpHome", 7},
                                                            {"KpUp", 8},   {"KpPgUp", 9}};
    const auto found = kDigits.find(name);
    if (found == kDigits.end()) return std::nullopt;
    return found->second;
}

TEST(KeyboardTable, EveryKeyAndModifierGivesTheWordsOfTheFactsFile) {
    const std::vector<TsvRow> rows = ReadTsv();
    // Must stay in the order of the table's columns, since the column number picks both the
    // modifier and the expected word.
    constexpr uint8_t kModifiers[4] = {0, host::ModShift, host::ModCtrl, host::ModAlt};
    int checked = 0;
    for (const pc::KeyboardBiosKind bios : {kEnhanced, kStandard}) {
        pctest::FakeHost host;
        // One machine serves all rows of a BIOS kind, so each check has to leave the buffer empty
        // for the next key.
        pc::Machine machine(host, WithKeyboard(bios));
        for (const TsvRow& row : rows) {
            const auto key = KeysByName().find(row.name);
            if (key == KeysByName().end()) continue;  // modifiers, locks, PrtSc, Pause, the 102nd key
            for (int column = 0; column < 4; ++column) {
                std::optional<uint16_t> enhanced = row.enhanced[column];
                std::optional<uint16_t> standard = row.standard[column];
                // Column 3 is Alt, where a keypad digit replaces both words of the table: KpHome
                // expects 0007h, while KpIns expects nothing because its code is 0.
                if (column == 3) {
                    if (const std::optional<uint16_t> digit = AltKeypadDigit(row.name)) {
                        enhanced = standard = *digit ? std::optional<uint16_t>(*digit) : std::nullopt;
                    }
                }
                const std::string what =
                    row.name + " column " + std::to_string(column) + (bios == kEnhanced ? " enhanced" : " standard");
                auto expect = [&](std::optional<uint16_t> word, uint8_t peek, uint8_t read, const char* via) {
                    // Each pair of services gets its own strike, because draining the first pair
                    // takes the word out of the buffer.
                    machine.Keyboard().StrikeKey(key->second, kModifiers[column]);
                    const std::vector<uint16_t> words = Drain(peek, read);
                    if (word) {
                        EXPECT_EQ(words, std::vector<uint16_t>{*word}) << what << via;
                    } else {
                        EXPECT_TRUE(words.empty()) << what << via;
                    }
                    ++checked;
                };
                // The enhanced services are tried only under the enhanced BIOS. Services 00h and
                // 01h are tried under both kinds and must give the same words.
                if (bios == kEnhanced) {
                    expect(enhanced, pc::kKeyboardPeekEnhanced, pc::kKeyboardReadEnhanced, " via 11h/10h");
                }
                expect(standard, pc::kKeyboardPeek, pc::kKeyboardRead, " via 01h/00h");
            }
        }
    }
    // 90 keys in four columns, with two pairs of services under the enhanced BIOS and one under
    // the standard: 1080 checks. The exact count keeps a misspelt name or a lost row from being
    // skipped unnoticed.
    EXPECT_EQ(checked, 90 * 4 * 3);
}

// A hook on interrupt 09h, as a program installs one: it reads port 60h and
// the shift flags, swallows the A key, and passes everything else on.
struct HookState {
    // Has to be set before the hook is installed, since every code but 1Eh is passed on to it.
    pc::FarAddress previous{};
    std::vector<uint8_t> codes;
    // Runs in step with codes. Each entry is taken before the BIOS handles that code, so it shows
    // the effect of earlier codes only.
    std::vector<uint8_t> shiftFlags;
};
HookState hook;

void SwallowingHook(pc::InterruptFrame& frame) {
    const uint8_t code = pc::InPort(pc::kKeyboardDataPort);
    hook.codes.push_back(code);
    hook.shiftFlags.push_back(pc::PeekByte({pc::kBiosDataSegment, pc::kBdaShiftFlags}));
    // Only the make code of A is swallowed; its break code 9Eh still goes to the BIOS.
    if (code == 0x1E) {
        // Without the BIOS the hook must finish the interrupt itself: set the acknowledge bit, put
        // the old value back, then send the end of interrupt. If that last step were left out, the
        // controller would keep the interrupt in service and hold back the following keys.
        const uint8_t control = pc::InPort(pc::kSystemControlPort);
        pc::OutPort(pc::kSystemControlPort, control | pc::kKeyboardAcknowledgeBit);
        pc::OutPort(pc::kSystemControlPort, control);
        pc::OutPort(pc::kPicCommandPort, pc::kEndOfInterrupt);
        return;
    }
    // The BIOS acknowledges and ends the interrupt on this path, so doing it here as well would
    // count it twice.
    pc::CallHandler(hook.previous, frame);
}

TEST(KeyboardHook, SeesEveryScanCodeAndMaySwallowAKey) {
    hook = HookState{};
    pctest::FakeHost host;
    pc::Machine machine(host, WithKeyboard(kStandard));
    hook.previous = pc::GetInterruptVector(pc::kKeyboardInterrupt);
    pc::SetInterruptVector(pc::kKeyboardInterrupt, pc::CodeAddress(&SwallowingHook));
    // The counts are compared as differences, so whatever was counted before the strike doesn't
    // matter.
    const uint32_t eoiBefore = machine.Pic().EndOfInterruptCount();
    const uint32_t acksBefore = machine.Keyboard().Acknowledgements();

    machine.Keyboard().StrikeKey(PcKey::A, host::ModAlt);
    // Alt down, A down, A up, Alt up. A break code is the make code plus 80h, so 1Eh becomes 9Eh.
    EXPECT_EQ(hook.codes, (std::vector<uint8_t>{0x38, 0x1E, 0x9E, 0xB8}));
    EXPECT_EQ(hook.shiftFlags[1], pc::kShiftAlt);                   // the BIOS saw Alt go down before the key
    EXPECT_FALSE(pc::KeyboardPeek(pc::kKeyboardPeek).has_value());  // swallowed: the BIOS never saw it
    // Every interrupt was ended, by the hook or by the BIOS, and acknowledged.
    EXPECT_EQ(machine.Pic().EndOfInterruptCount() - eoiBefore, 4u);
    EXPECT_EQ(machine.Keyboard().Acknowledgements() - acksBefore, 4u);
    // No interrupt is left in service, so the next key can get through.
    EXPECT_EQ(machine.Pic().InService(), 0);

    machine.Keyboard().StrikeKey(PcKey::B, 0);
    // 62h is a plain "b": Alt did not stay down, and keys still arrive after one was swallowed.
    EXPECT_EQ(pc::KeyboardRead(pc::kKeyboardRead), 0x3062);
}

TEST(KeyboardHook, GreyKeysComeWithE0AndModifiersAroundThem) {
    hook = HookState{};
    pctest::FakeHost host;
    pc::Machine machine(host, WithKeyboard(kEnhanced));
    hook.previous = pc::GetInterruptVector(pc::kKeyboardInterrupt);
    pc::SetInterruptVector(pc::kKeyboardInterrupt, pc::CodeAddress(&SwallowingHook));
    machine.Keyboard().StrikeKey(PcKey::Up, host::ModCtrl | host::ModAlt | host::ModShift);
    // Modifiers go down as Ctrl, Alt, Shift and come up in reverse. The prefix E0h is a code of
    // its own, so the hook runs twice for each half of the grey key, ten times in all.
    EXPECT_EQ(hook.codes, (std::vector<uint8_t>{0x1D, 0x38, 0x2A, 0xE0, 0x48, 0xE0, 0xC8, 0xAA, 0xB8, 0x9D}));
}

TEST(ShiftFlags, FollowTheModifierKeys) {
    hook = HookState{};
    for (const pc::KeyboardBiosKind bios : {kEnhanced, kStandard}) {
        pctest::FakeHost host;
        pc::Machine machine(host, WithKeyboard(bios));
        auto flags = [] { return pc::PeekByte({pc::kBiosDataSegment, pc::kBdaShiftFlags}); };
        auto status3 = [] { return pc::PeekByte({pc::kBiosDataSegment, pc::kBdaKeyboardStatus3}); };
        EXPECT_EQ(status3() & 0x10, bios == kEnhanced ? 0x10 : 0x00);  // a 101-key keyboard, to the enhanced BIOS

        machine.Keyboard().Send(0x1D);  // left Ctrl down
        machine.Keyboard().Send(0x2A);  // left Shift down
        // The low four bits are the shift keys held down; the mask leaves out the lock states in
        // the upper half.
        EXPECT_EQ(flags() & 0x0F, pc::kShiftCtrl | pc::kShiftLeft);
        // The prefix and the code after it arrive as separate interrupts, so the BIOS has to
        // remember E0h from one to the next.
        machine.Keyboard().Send(0xE0);  // right Alt down
        machine.Keyboard().Send(0x38);
        machine.Keyboard().Send(0x36);  // right Shift down
        EXPECT_EQ(flags() & 0x0F, pc::kShiftCtrl | pc::kShiftLeft | pc::kShiftAlt | pc::kShiftRight);
        machine.Keyboard().Send(0xE0);  // a fake shift release around a grey key changes nothing
        machine.Keyboard().Send(0xAA);
        EXPECT_EQ(flags() & pc::kShiftLeft, pc::kShiftLeft);
        machine.Keyboard().Send(0x9D);  // left Ctrl up
        // The same AAh as before, but without the prefix, is the real release and must clear the
        // flag.
        machine.Keyboard().Send(0xAA);  // left Shift up
        machine.Keyboard().Send(0xB6);  // right Shift up
        machine.Keyboard().Send(0xE0);  // right Alt up
        machine.Keyboard().Send(0xB8);
        EXPECT_EQ(flags() & 0x0F, 0);
    }
}

TEST(TypeAhead, AFullBufferDropsTheKeyAsTheBiosDoes) {
    pctest::FakeHost host;
    pc::Machine machine(host, pc::MachineSettings{});
    // Sixteen keys, one more than fits: the ring has 16 places, and one stays empty so that a full
    // buffer differs from an empty one.
    constexpr PcKey kLetters[] = {PcKey::Q, PcKey::W, PcKey::E, PcKey::R, PcKey::T, PcKey::Y, PcKey::U, PcKey::I,
                                  PcKey::O, PcKey::P, PcKey::A, PcKey::S, PcKey::D, PcKey::F, PcKey::G, PcKey::H};
    for (const PcKey key : kLetters) machine.Keyboard().StrikeKey(key, 0);
    EXPECT_EQ(machine.KeyboardBiosState().DroppedKeystrokes(), 1u);
    const std::vector<uint16_t> words = Drain(pc::kKeyboardPeekEnhanced, pc::kKeyboardReadEnhanced);
    ASSERT_EQ(words.size(), 15u);
    // The oldest key is still first, so overflow loses the newest key and overwrites nothing.
    EXPECT_EQ(words.front(), 0x1071);  // q
    EXPECT_EQ(words.back(), 0x2267);   // g; h was lost
}

TEST(TypeAhead, BufferPointersLeftOutOfPlaceAreNotFollowed) {
    pctest::FakeHost host;
    pc::Machine machine(host, pc::MachineSettings{});
    // The buffer pointers lie in memory that a program can write. FFF1h is outside the buffer, and
    // storing there would lose the key or damage other memory.
    pc::PokeWord({pc::kBiosDataSegment, pc::kBdaKeyboardTail}, 0xFFF1);
    machine.Keyboard().StrikeKey(PcKey::Z, 0);
    // The key comes back through the normal service, so the BIOS has put its pointers in order
    // before storing.
    EXPECT_EQ(pc::KeyboardRead(pc::kKeyboardReadEnhanced), 0x2C7A);
    pc::PokeWord({pc::kBiosDataSegment, pc::kBdaKeyboardBufferEnd}, 0x0400);  // beyond the data area
    machine.Keyboard().StrikeKey(PcKey::X, 0);
    EXPECT_EQ(pc::KeyboardRead(pc::kKeyboardReadEnhanced), 0x2D78);
}

TEST(KeyboardServices, TheStandardBiosLeavesTheEnhancedServicesAlone) {
    pctest::FakeHost host;
    pc::Machine machine(host, WithKeyboard(kStandard));
    EXPECT_EQ(pc::KeyboardStore(0xFFFF), 0);                        // AL as it went in
    EXPECT_FALSE(pc::KeyboardPeek(pc::kKeyboardPeek).has_value());  // and nothing was stored
    machine.Keyboard().StrikeKey(PcKey::A, 0);
    // The service number 10h is still in AH and AL is 0: the call returned AX as it went in, which
    // is no keystroke.
    EXPECT_EQ(pc::KeyboardRead(pc::kKeyboardReadEnhanced), 0x1000);
    // Empty although the A key is waiting, because this BIOS doesn't answer the enhanced peek.
    EXPECT_FALSE(pc::KeyboardPeek(pc::kKeyboardPeekEnhanced).has_value());
    EXPECT_EQ(pc::KeyboardRead(pc::kKeyboardRead), 0x1E61);  // the key was still there
}

TEST(KeyboardServices, TheEnhancedBiosStoresUntilFull) {
    pctest::FakeHost host;
    pc::Machine machine(host, WithKeyboard(kEnhanced));
    EXPECT_EQ(pc::KeyboardStore(0xFFFF), 0);
    // A result of 0 alone proves nothing, as the standard BIOS gives it too; only reading the word
    // back shows that it was stored. It also empties the buffer for the filling below.
    EXPECT_EQ(pc::KeyboardRead(pc::kKeyboardReadEnhanced), 0xFFFF);
    // Stores 1E61h to 1E6Fh, which fills all 15 usable places; the next store must report 1 for
    // full.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(pc::KeyboardStore(static_cast<uint16_t>(0x1E61 + i)), 0);
    EXPECT_EQ(pc::KeyboardStore(0x1E00), 1);
    // Service 00h drops what it never made: FFFFh's scan code is above 84h.
    EXPECT_EQ(pc::KeyboardRead(pc::kKeyboardRead), 0x1E61);
}

TEST(KeyboardServices, ServiceZeroSkipsWordsItDropsAndFindsTheNext) {
    pctest::FakeHost host;
    pc::Machine machine(host, WithKeyboard(kEnhanced));
    // F12, Alt+Esc and keypad 5 each store a word that service 00h doesn't hand out; only the grey
    // Up behind them counts.
    machine.Keyboard().StrikeKey(PcKey::F12, 0);
    machine.Keyboard().StrikeKey(PcKey::Esc, host::ModAlt);
    machine.Keyboard().StrikeKey(PcKey::Kp5, 0);
    machine.Keyboard().StrikeKey(PcKey::Up, 0);
    // The peek already skips to the Up key and shows its E0h as 00h, so the read after it must
    // return the same word.
    EXPECT_EQ(pc::KeyboardPeek(pc::kKeyboardPeek), std::optional<uint16_t>(0x4800));
    EXPECT_EQ(pc::KeyboardRead(pc::kKeyboardRead), 0x4800);
    // Nothing is left: the skipped words are gone from the buffer, not just passed over.
    EXPECT_FALSE(pc::KeyboardPeek(pc::kKeyboardPeek).has_value());
}

}  // namespace
