// Every PC key with every modifier, in every form a terminal sends it
// (host/key_encodings.h), decoded back to that very key: whole and one byte
// at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoder_harness.h"
#include "host/key_encodings.h"

namespace hosttest {
namespace {

using host::keys::KeyForm;
using host::keys::KeyStyle;

constexpr uint8_t kEveryModifier = host::ModShift | host::ModCtrl | host::ModAlt;

// The ways of writing modifiers, each once.
const KeyStyle kStyles[] = {
    {},                                                                 // as plain as the form allows
    {.altAsPrefix = true},                                              // Alt as ESC before the key
    {.altAsMeta = true, .explicitParameter = true},                     // Meta for Alt, 1;1 for nothing
    {.explicitParameter = true, .kittyEvent = 1, .kittyLocks = true},   // kitty's press, locks on
    {.altAsPrefix = true, .explicitParameter = true, .kittyEvent = 2},  // kitty's repeat
};

std::string Printable(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) text += c == '\x1b' ? std::string("ESC ") : std::string(1, c);
    return text;
}

TEST(KeyRoundTrip, EveryKeyWithEveryModifierInEveryFormDecodesToItself) {
    for (int key = 0; key <= static_cast<int>(host::PcKey::KpEnter); ++key) {
        for (uint8_t modifiers = 0; modifiers <= kEveryModifier; ++modifiers) {
            const host::keys::KeyStroke stroke{static_cast<host::PcKey>(key), modifiers};
            const std::vector<std::string> expected = {Key(stroke.key, stroke.modifiers)};
            bool carried = false;
            for (int form = 0; form < static_cast<int>(KeyForm::Count); ++form) {
                for (const KeyStyle& style : kStyles) {
                    for (const std::string& bytes : host::keys::KeyBytes(stroke, static_cast<KeyForm>(form), style)) {
                        carried = true;
                        EXPECT_EQ(DecodeWhole(bytes), expected) << Printable(bytes) << " (whole)";
                        EXPECT_EQ(DecodeByteByByte(bytes), expected) << Printable(bytes) << " (one byte at a time)";
                    }
                }
            }
            // Some form carries every key with every modifier: kitty's, at least.
            EXPECT_TRUE(carried) << expected.front();
        }
    }
}

// The keys terminals send in each form, as the tests of the decoder spell
// them out: the encodings are the forms terminals really send.
TEST(KeyRoundTrip, TheFormsAreTheTerminalsOwn) {
    struct Case {
        host::keys::KeyStroke stroke;
        KeyForm form;
        KeyStyle style;
        std::vector<std::string> bytes;
    };
    const Case cases[] = {
        {{host::PcKey::Up, 0}, KeyForm::CsiLetter, {}, {"\x1b[A"}},
        {{host::PcKey::Up, host::ModShift}, KeyForm::CsiLetter, {}, {"\x1b[1;2A", "\x1b[a"}},
        {{host::PcKey::Up, host::ModCtrl | host::ModAlt}, KeyForm::CsiLetter, {}, {"\x1b[1;7A"}},
        {{host::PcKey::Up, host::ModAlt}, KeyForm::CsiLetter, {.altAsPrefix = true}, {"\x1b\x1b[A"}},
        {{host::PcKey::F1, host::ModShift}, KeyForm::Ss3Letter, {}, {"\x1bO2P"}},
        {{host::PcKey::GreyDel, host::ModCtrl}, KeyForm::CsiNumber, {}, {"\x1b[3;5~"}},
        {{host::PcKey::GreyIns, host::ModShift}, KeyForm::RxvtSuffix, {}, {"\x1b[2$"}},
        {{host::PcKey::H, host::ModCtrl}, KeyForm::KittyCode, {}, {"\x1b[104;5u"}},
        {{host::PcKey::H, host::ModCtrl}, KeyForm::ModifyOtherKeys, {}, {"\x1b[27;5;104~"}},
        {{host::PcKey::H, host::ModCtrl}, KeyForm::Byte, {}, {"\x08"}},
        {{host::PcKey::X, host::ModAlt}, KeyForm::Byte, {.altAsPrefix = true}, {"\x1bx"}},
        {{host::PcKey::F3, 0}, KeyForm::LinuxConsole, {}, {"\x1b[[C"}},
        {{host::PcKey::Up, host::ModAlt}, KeyForm::Byte, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::keys::KeyBytes(c.stroke, c.form, c.style), c.bytes) << Key(c.stroke.key, c.stroke.modifiers);
    }
}

TEST(KeyRoundTrip, OnlyAnEscapeAndAnIntroducerWaitForAPause) {
    for (const char* bytes : {"\x1b", "\x1b\x1b", "\x1b[", "\x1bO", "\x1b]"}) {
        EXPECT_TRUE(host::keys::EndsOnlyByPause(bytes)) << Printable(bytes);
    }
    for (const char* bytes : {"a", "\x1bx", "\x1b[A", "\x1b\x1b[A", "\x1bOP"}) {
        EXPECT_FALSE(host::keys::EndsOnlyByPause(bytes)) << Printable(bytes);
    }
}

}  // namespace
}  // namespace hosttest
