// The key decoder: every family of what terminals send, as tables of
// (bytes -> events), each case decoded whole and again one byte at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoder_harness.h"

namespace hosttest {
namespace {

using host::PcKey;
// One-letter modifier bits keep the tables narrow. They combine with |, so S | A is Shift and Alt
// together, and they don't clash with PcKey::A, PcKey::C or PcKey::S, which are written qualified.
constexpr uint8_t S = host::ModShift;
constexpr uint8_t C = host::ModCtrl;
constexpr uint8_t A = host::ModAlt;

// One row of a table. An empty events list is a claim too: the bytes must be swallowed whole, so a
// leftover letter or digit that came out as a key would fail the row. The strings in events are
// built by the same kind of helper (Key, Char, Mouse) whose text the decoded events are compared
// with.
struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> events;
};

// Uses EXPECT rather than ASSERT, so one wrong row doesn't hide the rows after it; the label in
// what identifies the row in the failure message.
void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeWhole(c.bytes), c.events) << c.what << " (whole)";
        // The second pass makes the decoder carry an unfinished sequence from one feed to the
        // next. It catches a decision taken on how many bytes happen to have arrived rather than
        // on the bytes themselves.
        EXPECT_EQ(DecodeByteByByte(c.bytes), c.events) << c.what << " (one byte at a time)";
    }
}

// Builds a string from byte values with its length kept. A literal turned into std::string ends at
// its first NUL, so "\0" would give an empty string, while Bytes({0x00}) is one byte long.
std::string Bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
}

TEST(KeyDecoder, ControlBytesAndPlainKeys) {
    Check({
        {"letter", "a", {Key(PcKey::A)}},
        {"capital letter needs Shift", "A", {Key(PcKey::A, S)}},
        {"shifted digit", "!", {Key(PcKey::Digit1, S)}},
        {"shifted punctuation",
         "~{:\"",
         {Key(PcKey::Backquote, S), Key(PcKey::LBracket, S), Key(PcKey::Semicolon, S), Key(PcKey::Quote, S)}},
        {"space", " ", {Key(PcKey::Space)}},
        {"DEL is Backspace", "\x7f", {Key(PcKey::Backspace)}},
        {"^H is Ctrl+H, apart from Backspace", "\x08", {Key(PcKey::H, C)}},
        {"Tab", "\t", {Key(PcKey::Tab)}},
        {"CR is Enter", "\r", {Key(PcKey::Enter)}},
        {"LF is Ctrl+J", "\n", {Key(PcKey::J, C)}},
        {"NUL is Ctrl+2", Bytes({0x00}), {Key(PcKey::Digit2, C)}},
        {"Ctrl+A", "\x01", {Key(PcKey::A, C)}},
        {"Ctrl+C arrives as a key", "\x03", {Key(PcKey::C, C)}},
        {"Ctrl+Z arrives as a key", "\x1a", {Key(PcKey::Z, C)}},
        {"Ctrl+backslash", "\x1c", {Key(PcKey::Backslash, C)}},
        {"Ctrl+]", "\x1d", {Key(PcKey::RBracket, C)}},
        {"Ctrl+^", "\x1e", {Key(PcKey::Digit6, C)}},
        {"Ctrl+_", "\x1f", {Key(PcKey::Minus, C)}},
    });
}

// ESC is a key, the Alt prefix and the start of a sequence, so the bytes after it decide. After
// ESC ESC the decoder can't settle yet: x gives Alt+Esc and then X, but [A makes the whole an
// Alt+Up. Rows that end in ESC, ESC [ or ESC O are complete as keys just because nothing follows,
// so they depend on the wait for more bytes running out.
TEST(KeyDecoder, EscapeAndAltPrefix) {
    Check({
        {"Esc as data: a lone ESC after the timeout", "\x1b", {Key(PcKey::Esc)}},
        {"ESC ESC is Alt+Esc", "\x1b\x1b", {Key(PcKey::Esc, A)}},
        {"ESC ESC then a key", "\x1b\x1bx", {Key(PcKey::Esc, A), Key(PcKey::X)}},
        {"Alt+letter", "\x1bx", {Key(PcKey::X, A)}},
        {"Alt+Shift+letter", "\x1bX", {Key(PcKey::X, S | A)}},
        {"Alt+Backspace", "\x1b\x7f", {Key(PcKey::Backspace, A)}},
        {"Alt+Enter", "\x1b\r", {Key(PcKey::Enter, A)}},
        {"Ctrl+Alt+H", "\x1b\x08", {Key(PcKey::H, C | A)}},
        {"Alt+arrow as ESC + sequence (rxvt)", "\x1b\x1b[A", {Key(PcKey::Up, A)}},
        {"ESC [ alone is Alt+[", "\x1b[", {Key(PcKey::LBracket, A)}},
        {"ESC O alone is Alt+Shift+O", "\x1bO", {Key(PcKey::O, S | A)}},
        {"three ESC", "\x1b\x1b\x1b", {Key(PcKey::Esc, A), Key(PcKey::Esc)}},
    });
}

// The modifier parameter is one more than a sum of bits: 1 Shift, 2 Alt, 4 Ctrl, 32 Meta. So 5 is
// 4 + 1, Ctrl; 8 is 7 + 1, all three; 33 is 32 + 1, Meta, which is expected as Alt. rxvt puts the
// modifier in the last byte instead: $ for Shift, ^ for Ctrl, @ for both, and a lower-case arrow
// letter means Shift after ESC [ but Ctrl after ESC O.
TEST(KeyDecoder, CursorAndEditingKeys) {
    Check({
        {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {Key(PcKey::Up), Key(PcKey::Down), Key(PcKey::Right), Key(PcKey::Left)}},
        {"application cursor mode", "\x1bOA\x1bOD", {Key(PcKey::Up), Key(PcKey::Left)}},
        {"Ctrl+Up", "\x1b[1;5A", {Key(PcKey::Up, C)}},
        {"Shift+Down", "\x1b[1;2B", {Key(PcKey::Down, S)}},
        {"Alt+Right", "\x1b[1;3C", {Key(PcKey::Right, A)}},
        {"Ctrl+Alt+Shift+Left", "\x1b[1;8D", {Key(PcKey::Left, S | A | C)}},
        {"Meta counts as Alt", "\x1b[1;33A", {Key(PcKey::Up, A)}},
        {"Home and End (xterm)", "\x1b[H\x1b[F", {Key(PcKey::GreyHome), Key(PcKey::GreyEnd)}},
        {"Home and End (SS3)", "\x1bOH\x1bOF", {Key(PcKey::GreyHome), Key(PcKey::GreyEnd)}},
        {"Ctrl+Home", "\x1b[1;5H", {Key(PcKey::GreyHome, C)}},
        {"Home and End (VT220)", "\x1b[1~\x1b[4~", {Key(PcKey::GreyHome), Key(PcKey::GreyEnd)}},
        {"Home and End (rxvt)", "\x1b[7~\x1b[8~", {Key(PcKey::GreyHome), Key(PcKey::GreyEnd)}},
        {"Ins Del PgUp PgDn",
         "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
         {Key(PcKey::GreyIns), Key(PcKey::GreyDel), Key(PcKey::GreyPgUp), Key(PcKey::GreyPgDn)}},
        {"Ctrl+Del", "\x1b[3;5~", {Key(PcKey::GreyDel, C)}},
        {"Alt+PgDn", "\x1b[6;3~", {Key(PcKey::GreyPgDn, A)}},
        {"Shift+Tab", "\x1b[Z", {Key(PcKey::Tab, S)}},
        {"keypad 5", "\x1b[E\x1b[G\x1bOE", {Key(PcKey::Kp5), Key(PcKey::Kp5), Key(PcKey::Kp5)}},
        {"rxvt shifted arrows", "\x1b[a\x1b[d", {Key(PcKey::Up, S), Key(PcKey::Left, S)}},
        {"rxvt Ctrl arrows", "\x1bOa\x1bOc", {Key(PcKey::Up, C), Key(PcKey::Right, C)}},
        {"rxvt Shift, Ctrl, Ctrl+Shift suffixes",
         "\x1b[2$\x1b[5^\x1b[3@",
         {Key(PcKey::GreyIns, S), Key(PcKey::GreyPgUp, C), Key(PcKey::GreyDel, S | C)}},
    });
}

// Two forms here are easily broken. In the Linux console's ESC [ [ A the second [ would end an
// ordinary CSI sequence, so one more byte must be read. R ends both F3 and a cursor position
// report: 1;3R is Alt+F3, but 12;40R, whose first parameter isn't 1, gives nothing. F13 to F20
// lose ten and gain Shift, so 25~ (F13) is Shift+F3 and 34~ (F20) is Shift+F10.
TEST(KeyDecoder, FunctionKeysInAllTheirForms) {
    Check({
        {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {Key(PcKey::F1), Key(PcKey::F2), Key(PcKey::F3), Key(PcKey::F4)}},
        {"F1-F4 with modifiers (xterm)",
         "\x1b[1;2P\x1b[1;5Q\x1b[1;3R\x1b[1;6S",
         {Key(PcKey::F1, S), Key(PcKey::F2, C), Key(PcKey::F3, A), Key(PcKey::F4, S | C)}},
        {"F1-F4 without SS3 (kitty)", "\x1b[P\x1b[S", {Key(PcKey::F1), Key(PcKey::F4)}},
        {"F1-F4 as numbers (rxvt, PuTTY, kitty's F3)",
         "\x1b[11~\x1b[12~\x1b[13~\x1b[14~",
         {Key(PcKey::F1), Key(PcKey::F2), Key(PcKey::F3), Key(PcKey::F4)}},
        {"F5-F12",
         "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
         {Key(PcKey::F5), Key(PcKey::F6), Key(PcKey::F7), Key(PcKey::F8), Key(PcKey::F9), Key(PcKey::F10),
          Key(PcKey::F11), Key(PcKey::F12)}},
        {"Ctrl+F12", "\x1b[24;5~", {Key(PcKey::F12, C)}},
        {"Linux console F1-F5", "\x1b[[A\x1b[[C\x1b[[E", {Key(PcKey::F1), Key(PcKey::F3), Key(PcKey::F5)}},
        {"F13-F20 as Shift+F3-F10 (rxvt, Linux console)",
         "\x1b[25~\x1b[28~\x1b[34~",
         {Key(PcKey::F3, S), Key(PcKey::F5, S), Key(PcKey::F10, S)}},
        {"SS3 with a modifier digit", "\x1bO2P\x1bO5Q", {Key(PcKey::F1, S), Key(PcKey::F2, C)}},
        {"a cursor position report is no F3", "\x1b[12;40R", {}},
    });
}

// With the keypad in application mode, as each terminal sent its keys
// under X (NumLock on gives plain digits and operators in all of them).
TEST(KeyDecoder, ApplicationKeypad) {
    // After ESC O a keypad letter is the key's character plus 0x40: j (0x6a) is * (0x2a), M (0x4d)
    // is CR (0x0d), and p to y are the digits 0 to 9. With NumLock off the digit names the key and
    // not a number, so x, the 8, is KpUp. Where a terminal sends the same bytes as for the editing
    // keys, as st does for Del with ESC [3~, the grey key is expected, because the bytes can't
    // tell the two apart.
    Check({
        {"operators and Enter (xterm, rxvt-unicode, VTE)",
         "\x1bOj\x1bOk\x1bOm\x1bOo\x1bOM",
         {Key(PcKey::KpStar), Key(PcKey::KpPlus), Key(PcKey::KpMinus), Key(PcKey::KpSlash), Key(PcKey::KpEnter)}},
        {"rxvt-unicode, NumLock off: the keypad's own keys",
         "\x1bOn\x1bOp\x1bOx\x1bOw\x1bOu\x1bOq\x1bOr\x1bOs\x1bOt\x1bOv\x1bOy",
         {Key(PcKey::KpDel), Key(PcKey::KpIns), Key(PcKey::KpUp), Key(PcKey::KpHome), Key(PcKey::Kp5),
          Key(PcKey::KpEnd), Key(PcKey::KpDown), Key(PcKey::KpPgDn), Key(PcKey::KpLeft), Key(PcKey::KpRight),
          Key(PcKey::KpPgUp)}},
        {"st, NumLock off: Del and Ins as VT220 keys, Up as SS3, Home and 5 as CSI",
         "\x1b[3~\x1b[2~\x1bOx\x1b[H\x1b[E",
         {Key(PcKey::GreyDel), Key(PcKey::GreyIns), Key(PcKey::KpUp), Key(PcKey::GreyHome), Key(PcKey::Kp5)}},
        {"xterm and VTE, NumLock off: cursor keys as in numeric mode",
         "\x1b[A\x1b[H\x1b[E\x1b[3~\x1b[2~",
         {Key(PcKey::Up), Key(PcKey::GreyHome), Key(PcKey::Kp5), Key(PcKey::GreyDel), Key(PcKey::GreyIns)}},
        {"any of them, NumLock on: digits and operators as typed",
         "80.5\r+/",
         {Key(PcKey::Digit8), Key(PcKey::Digit0), Key(PcKey::Period), Key(PcKey::Digit5), Key(PcKey::Enter),
          Key(PcKey::Equals, S), Key(PcKey::Slash)}},
    });
}

// st without the application keypad sends Del as CSI P and Ins as CSI 4 h;
// CSI P is kitty's F1 and CSI 4 h is no key of any other terminal, so the
// host turns the mode on rather than giving them a second meaning.
TEST(KeyDecoder, StNumericKeypadFormsAreNotEditingKeys) {
    // The empty row also checks that neither the 4 nor the h comes out as a typed character.
    Check({
        {"CSI P stays F1", "\x1b[P", {Key(PcKey::F1)}},
        {"CSI 4 h is nothing", "\x1b[4h", {}},
    });
}

// Both forms carry a character code and the modifier parameter, but in a different order: kitty
// sends code;modifiers and u, modifyOtherKeys sends 27;modifiers;code and ~. Kitty's code is that
// of the unshifted key, so Ctrl+Shift+A is 97;6, while modifyOtherKeys names the shifted
// character: 65 is A, and 33 (!) must be led back to the 1 key.
TEST(KeyDecoder, KittyAndModifyOtherKeys) {
    // In 97;193u the modifiers are 193 - 1 = 192 = 64 + 128, the two lock bits, so a plain A
    // remains. The number after a colon is the kind of event: 2 is a repeat and counts as a key, 3
    // is a release and gives nothing. 57399 is expected with Shift although it has no modifier
    // parameter, so that Shift comes from the key code itself. 57427 ends in ~ rather than u and
    // must still be found.
    Check({
        {"kitty Esc", "\x1b[27u", {Key(PcKey::Esc)}},
        {"kitty Alt+Esc", "\x1b[27;3u", {Key(PcKey::Esc, A)}},
        {"kitty Ctrl+H is not Backspace", "\x1b[104;5u", {Key(PcKey::H, C)}},
        {"kitty Ctrl+I is not Tab", "\x1b[105;5u", {Key(PcKey::I, C)}},
        {"kitty Ctrl+[ is not Esc", "\x1b[91;5u", {Key(PcKey::LBracket, C)}},
        {"kitty Ctrl+Enter, Ctrl+Tab, Ctrl+Backspace",
         "\x1b[13;5u\x1b[9;5u\x1b[127;5u",
         {Key(PcKey::Enter, C), Key(PcKey::Tab, C), Key(PcKey::Backspace, C)}},
        {"kitty Ctrl+Shift+A", "\x1b[97;6u", {Key(PcKey::A, S | C)}},
        {"kitty Ctrl+2 and Ctrl+space", "\x1b[50;5u\x1b[32;5u", {Key(PcKey::Digit2, C), Key(PcKey::Space, C)}},
        {"kitty NumLock and CapsLock bits ignored", "\x1b[97;193u", {Key(PcKey::A)}},
        {"kitty repeat is a key, release is not", "\x1b[97;3:2u\x1b[97;3:3u", {Key(PcKey::A, A)}},
        {"kitty keypad keys",
         "\x1b[57423u\x1b[57414u\x1b[57399u\x1b[57427~",
         {Key(PcKey::KpHome), Key(PcKey::KpEnter), Key(PcKey::KpIns, S), Key(PcKey::Kp5)}},
        {"kitty keys the PC lacks", "\x1b[57361u\x1b[57441;2u\x1b[57376u", {}},
        {"kitty character not on the US keyboard", "\x1b[233u", {Char(0x82)}},
        {"modifyOtherKeys Ctrl+H", "\x1b[27;5;104~", {Key(PcKey::H, C)}},
        {"modifyOtherKeys Shift+A", "\x1b[27;2;65~", {Key(PcKey::A, S)}},
        {"modifyOtherKeys Ctrl+Enter and Alt+Esc",
         "\x1b[27;5;13~\x1b[27;3;27~",
         {Key(PcKey::Enter, C), Key(PcKey::Esc, A)}},
        {"modifyOtherKeys Ctrl+Shift+!", "\x1b[27;6;33~", {Key(PcKey::Digit1, S | C)}},
    });
}

// Outside a UTF-8 locale a terminal sends one byte per character, as
// ISO-8859-1 has it (xterm does so in Latin-1 and in the C locale alike).
TEST(KeyDecoder, OneByteCharactersOutsideUtf8) {
    // Char holds the code page 437 byte, not the one received: 0xe9 comes in and 0x82 is expected.
    // A character without a place in that page gives nothing. 0x9b, the one-byte form of ESC [,
    // must not start a sequence here. Alt is dropped before such a letter, as there is no key to
    // hold it with.
    const Case cases[] = {
        {"e acute, A diaeresis, sharp s", "\xe9\xc4\xdf", {Char(0x82), Char(0x8E), Char(0xE1)}},
        {"pound, degree, plus-minus, one half", "\xa3\xb0\xb1\xbd", {Char(0x9C), Char(0xF8), Char(0xF1), Char(0xAB)}},
        {"no-break space", "\xa0", {Char(0xFF)}},
        {"not in code page 437 (Icelandic thorn, copyright)", "\xfe\xa9", {}},
        {"C1 controls are no keys", "\x85\x9b", {}},
        {"beside ASCII and keys", "a\xe9\x1b[A", {Key(PcKey::A), Char(0x82), Key(PcKey::Up)}},
        {"Alt with a Latin-1 letter", "\x1b\xe9", {Char(0x82)}},
        {"pasted", "\x1b[200~\xe9\xb0\x1b[201~", {Char(0x82), Char(0xF8)}},
    };
    // Both encodings must give the same events for each row. Check can't be used, since it passes
    // no encoding on.
    for (const host::TextEncoding text : {host::TextEncoding::Latin1, host::TextEncoding::Ascii}) {
        for (const Case& c : cases) {
            EXPECT_EQ(DecodeWhole(c.bytes, text), c.events) << c.what << " (whole)";
            EXPECT_EQ(DecodeByteByByte(c.bytes, text), c.events) << c.what << " (one byte at a time)";
        }
    }
    // The same bytes in a UTF-8 locale are no characters at all.
    EXPECT_EQ(DecodeWhole("\xe9\xc4"), std::vector<std::string>{});
}

// C3 A9 decodes to U+00E9, which is 0x82 in code page 437. The smiling face is expected as the
// character 0x01 and must not turn into Ctrl+A. An invalid form gives no event, so C0 AF must not
// pass for the slash it spells the long way; F4 90 80 80 would be U+110000, just past the last
// code point. A byte that can't continue a character is kept and read as the next key.
TEST(KeyDecoder, Utf8Characters) {
    // Some literals below are split in two because a hex escape takes in each hex digit that
    // follows: "\x80a" would be one escape, not the byte 0x80 and the letter a.
    Check({
        {"a code page 437 letter", "\xc3\xa9", {Char(0x82)}},
        {"box drawing", "\xe2\x95\x94\xe2\x96\x91", {Char(0xC9), Char(0xB0)}},
        {"a common look-alike (beta for sharp s)", "\xce\xb2", {Char(0xE1)}},
        {"a graphic of a control byte", "\xe2\x98\xba", {Char(0x01)}},
        {"not in code page 437", "\xe2\x82\xac", {}},
        {"four-byte character", "\xf0\x9f\x98\x80", {}},
        {"overlong slash", "\xc0\xaf", {}},
        {"overlong three-byte form", "\xe0\x80\xaf", {}},
        {"surrogate", "\xed\xa0\x80", {}},
        {"above U+10FFFF", "\xf4\x90\x80\x80", {}},
        {"a stray continuation byte",
         "\x80"
         "a",
         {Key(PcKey::A)}},
        {"a truncated character gives way to the next key",
         "\xc3"
         "a",
         {Key(PcKey::A)}},
        {"a truncated character at the end", "\xe2\x95", {}},
        {"Alt with a character not on the US keyboard drops Alt", "\x1b\xc3\xa9", {Char(0x82)}},
    });
}

// Inside a paste LF is Enter, unlike the Ctrl+J it is outside, but an LF right after CR adds
// nothing, while two LFs are two Enters. Sequences must be dropped whole: if just the ESC went,
// the [ and A of an arrow would be typed as text. The 0x08 after the end marker shows that the
// special reading stops there.
TEST(KeyDecoder, BracketedPasteIsTypedText) {
    Check({
        {"text with CR LF as one Enter",
         "\x1b[200~ab\r\nc\x1b[201~",
         {Key(PcKey::A), Key(PcKey::B), Key(PcKey::Enter), Key(PcKey::C)}},
        {"LF alone is Enter in a paste", "\x1b[200~\n\n\x1b[201~", {Key(PcKey::Enter), Key(PcKey::Enter)}},
        {"Tab and characters", "\x1b[200~\t\xc3\xa9\x1b[201~", {Key(PcKey::Tab), Char(0x82)}},
        {"controls and sequences in pasted text are dropped",
         "\x1b[200~x\x08\x03\x1b[Ay\x1bOPz\x1b[201~w",
         {Key(PcKey::X), Key(PcKey::Y), Key(PcKey::Z), Key(PcKey::W)}},
        {"after the paste keys are keys again", "\x1b[200~a\x1b[201~\x08", {Key(PcKey::A), Key(PcKey::H, C)}},
    });
}

// Some of these differ from keys by one byte. ESC [ O is a focus report while ESC O starts
// function keys, and the ? in ESC [?1u keeps it from being read as a kitty key with code 1.
TEST(KeyDecoder, RepliesAndReportsAreIgnored) {
    Check({
        {"focus in and out", "\x1b[I\x1b[O", {}},
        {"kitty flags reply", "\x1b[?1u", {}},
        {"device attributes reply", "\x1b[?62;22c", {}},
        {"unknown sequence", "\x1b[99~\x1b[5x", {}},
        {"a sequence with an intermediate", "\x1b[1 q", {}},
    });
}

// The answer to DA1, which the host asks after the colours, is no key and
// is told once; other replies with a private marker are not it.
TEST(KeyDecoder, TheDeviceAttributesAnswerIsToldOnce) {
    // told is whether TakeAttributesReport must return true after the bytes are fed. The fourth
    // row leaves the last parameter empty (62;c), which must still count as an answer.
    const struct {
        const char* what;
        std::string bytes;
        bool told;
    } cases[] = {
        {"xterm", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", true},
        {"rxvt-unicode, tmux", "\x1b[?1;2c", true},
        {"st", "\x1b[?6c", true},
        {"after the colours, amid keys", "a\x1b]4;0;rgb:0000/0000/0000\x07\x1b[?62;c\r", true},
        {"kitty's flags", "\x1b[?1u", false},
        {"secondary attributes", "\x1b[>41;379;0c", false},
    };
    for (const auto& c : cases) {
        // A fresh decoder for each row, since a report left over from the row before would answer
        // for this one.
        host::KeyDecoder decoder;
        std::vector<host::InputEvent> events;
        // No Expire follows: the answer must be there as soon as its last byte has been fed.
        decoder.Feed(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), 0ms, events);
        EXPECT_EQ(decoder.TakeAttributesReport(), c.told) << c.what;
        EXPECT_FALSE(decoder.TakeAttributesReport()) << c.what << ": told twice";
        // The only typed bytes in the table are the a and the CR of the fourth row, so an event
        // other than those two keys means that part of a reply leaked out as typing.
        for (const std::string& e : Describe(events)) {
            EXPECT_TRUE(e == Key(PcKey::A) || e == Key(PcKey::Enter)) << c.what << ": " << e;
        }
    }
}

// alacritty sends the keypad's Enter as LF, which is Ctrl+J elsewhere;
// there LF is Enter. A paste reads LF as Enter in every terminal.
TEST(KeyDecoder, LineFeedIsEnterWhereTheTerminalSaysSo) {
    // Each row is decoded twice, once for each setting of the flag. The paste row has the same
    // list in both columns, because the flag must make no difference there.
    struct LineFeedCase {
        const char* what;
        std::string bytes;
        std::vector<std::string> usual;      // LF as Ctrl+J
        std::vector<std::string> alacritty;  // LF as Enter
    };
    const LineFeedCase cases[] = {
        {"LF", "\n", {Key(PcKey::J, C)}, {Key(PcKey::Enter)}},
        {"CR, LF and a letter",
         "\r\na",
         {Key(PcKey::Enter), Key(PcKey::J, C), Key(PcKey::A)},
         {Key(PcKey::Enter), Key(PcKey::Enter), Key(PcKey::A)}},
        {"a pasted line",
         "\x1b[200~a\nb\x1b[201~",
         {Key(PcKey::A), Key(PcKey::Enter), Key(PcKey::B)},
         {Key(PcKey::A), Key(PcKey::Enter), Key(PcKey::B)}},
    };
    for (const LineFeedCase& c : cases) {
        for (const bool lineFeedIsEnter : {false, true}) {
            // The meaning of LF is given to the constructor, so each setting needs its own
            // decoder.
            host::KeyDecoder decoder(host::TextEncoding::Utf8, lineFeedIsEnter);
            std::vector<host::InputEvent> events;
            decoder.Feed(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), 0ms, events);
            decoder.Expire(host::MonotonicTime{1s}, events);
            EXPECT_EQ(Describe(events), lineFeedIsEnter ? c.alacritty : c.usual) << c.what << ", " << lineFeedIsEnter;
        }
    }
}

// The terminal's reports of its own colours (the replies to the host's
// OSC 4 queries) are no keys: whatever their end and digits, they are
// taken as the colours they name, and a reply of any other form is dropped
// whole. Alt+] is still Alt+].
TEST(KeyDecoder, ColourReportsAreTakenAndAreNoKeys) {
    struct ReportCase {
        const char* what;
        std::string bytes;
        std::vector<std::string> events;
        // Also tells which branch the checks below take: with -1 they end once no palette was
        // handed out, and colour is not looked at.
        int ansi;  // the colour reported, or -1 for none
        host::ReportedColour colour;
    };
    // Short values are widened by repeating their digits to fill four: 8 becomes 8888, cd becomes
    // CDCD and ABC becomes ABCA. Five digits are too many, and the reply is dropped. ESC ] with
    // something other than a reply after it falls back to Alt+], and the a that follows is a key
    // of its own. A reply cut off by CR loses its own bytes but not the CR.
    const ReportCase cases[] = {
        {"xterm, rxvt-unicode, st: BEL", "\x1b]4;6;rgb:0000/cdcd/cdcd\x07", {}, 6, {0x0000, 0xCDCD, 0xCDCD}},
        {"kitty: ST, then a key", "\x1b]4;15;rgb:ffff/ffff/ffff\x1b\\x", {Key(PcKey::X)}, 15, {0xFFFF, 0xFFFF, 0xFFFF}},
        {"two hex digits are scaled to sixteen bits", "\x1b]4;1;rgb:cd/00/8\x07", {}, 1, {0xCDCD, 0x0000, 0x8888}},
        {"upper-case hex, one to three digits", "\x1b]4;3;rgb:A/AB/ABC\x07", {}, 3, {0xAAAA, 0xABAB, 0xABCA}},
        {"a colour beyond the sixteen", "\x1b]4;16;rgb:00/00/00\x07", {}, -1, {}},
        {"five hex digits", "\x1b]4;2;rgb:00000/00/00\x07", {}, -1, {}},
        {"another form of colour", "\x1b]4;2;#00cdcd\x07", {}, -1, {}},
        {"another reply (the background)", "\x1b]11;rgb:0000/0000/0000\x1b\\", {}, -1, {}},
        {"Alt+]", "\x1b]", {Key(PcKey::RBracket, A)}, -1, {}},
        {"Alt+] and a letter typed at once", "\x1b]a", {Key(PcKey::RBracket, A), Key(PcKey::A)}, -1, {}},
        {"a reply cut off by a control byte: the byte is read afresh",
         "\x1b]4;6;rgb:00\r",
         {Key(PcKey::Enter)},
         -1,
         {}},
    };
    for (const ReportCase& c : cases) {
        for (const bool byteByByte : {false, true}) {
            host::KeyDecoder decoder;
            std::vector<host::InputEvent> events;
            host::MonotonicTime now{0};
            const auto* bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
            // When the bytes go in whole, the step is the full length, so the body runs once.
            for (std::size_t i = 0; i < c.bytes.size(); i += byteByByte ? 1 : c.bytes.size()) {
                decoder.Feed(bytes + i, byteByByte ? 1 : c.bytes.size(), now, events);
                // One millisecond a byte keeps each gap far below the escape timeout, so a slow
                // reply isn't split into Alt+] and typed text.
                now += 1ms;
            }
            // Settles what is still waiting for more bytes; the lone ESC ] becomes Alt+] here.
            decoder.Expire(now + 1s, events);
            const char* how = byteByByte ? " (one byte at a time)" : " (whole)";
            EXPECT_EQ(Describe(events), c.events) << c.what << how;
            const std::optional<host::OwnPalette> own = decoder.TakeOwnPalette();
            // ASSERT, because the lines below read the palette. Past this point a missing palette
            // can only mean that none was expected.
            ASSERT_EQ(own.has_value(), c.ansi >= 0) << c.what << how;
            if (!own) continue;
            // The palette has an optional entry for each colour. Just the reported one may be
            // filled, so a caller can tell a colour that is black from one that wasn't reported.
            for (std::size_t ansi = 0; ansi < own->size(); ++ansi) {
                EXPECT_EQ((*own)[ansi].has_value(), static_cast<int>(ansi) == c.ansi) << c.what << how << ": " << ansi;
            }
            const host::ReportedColour& got = *(*own)[static_cast<std::size_t>(c.ansi)];
            EXPECT_EQ(got.red, c.colour.red) << c.what << how;
            EXPECT_EQ(got.green, c.colour.green) << c.what << how;
            EXPECT_EQ(got.blue, c.colour.blue) << c.what << how;
            // Taking the palette empties it, so a second call without a new report must return
            // nothing.
            EXPECT_FALSE(decoder.TakeOwnPalette()) << c.what << how << ": one report taken twice";
        }
    }
}

// The PC screen centred in a 100 x 40 terminal: columns 11-90, rows 8-32.
// Motion in the border stops at the screen's edge and starts again only
// when the pointer is back over the screen.
TEST(KeyDecoder, MouseMotionIsTakenWithinThePcScreen) {
    host::KeyDecoder decoder;
    // The area is the first column, first row, width and height, counted from 1: 11 + 80 - 1 = 90
    // and 8 + 25 - 1 = 32.
    decoder.SetMouseArea({11, 8, 80, 25});
    std::vector<host::InputEvent> events;
    auto feed = [&](const std::string& bytes) {
        decoder.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0ms, events);
    };
    // Button code 35 is 32 for motion plus 3 for no button. The first report only sets the
    // position, so four events come from five reports.
    feed("\x1b[<35;88;20M");  // over the screen: the starting point
    feed("\x1b[<35;95;20M");  // into the right border: 2 columns to the edge
    feed("\x1b[<35;99;22M");  // along the border: down only
    feed("\x1b[<35;89;22M");  // back over the screen, one column in
    // Both ends of a motion are held to the area before they are subtracted: 5;2 becomes 11;8, and
    // from 89;22 that is -78 columns and -14 rows.
    feed("\x1b[<35;5;2M");    // across to the far corner of the border
    EXPECT_EQ(Describe(events), (std::vector<std::string>{Mouse(2, 0, 0, 0), Mouse(0, 2, 0, 0), Mouse(-1, 0, 0, 0),
                                                          Mouse(-78, -14, 0, 0)}));
    // A reset after the terminal was given away keeps the area.
    decoder.Reset();
    events.clear();
    // After the reset the first report is a new starting point and gives no motion. 1;1 is held to
    // 11;8, so 12;9 is one column and one row on; had the area been lost, the result would be 11
    // and 8.
    feed("\x1b[<35;1;1M\x1b[<35;12;9M");
    EXPECT_EQ(Describe(events), (std::vector<std::string>{Mouse(1, 1, 0, 0)}));
}

// Mouse takes the motion in columns and rows, the buttons released and the buttons still held. A
// press alone gives no event. If both buttons were down, the first release is kept back for the
// second, and motion in between is added to it, so both come as L | R in one report. A key ends
// that wait early, and the release then goes out with the other button still held. Motion with no
// button held ends it too, but counts both as released.
TEST(KeyDecoder, MouseReports) {
    const uint8_t L = host::MouseLeft;
    const uint8_t R = host::MouseRight;
    // Three encodings meet here. SGR (ESC [<) has decimal numbers, with M for a press and m for a
    // release. X10 has three bytes, each 32 above its value: ! is 1, C is 35 (motion, no button)
    // and 0xff is 223, the last cell. rxvt writes decimal cells but keeps the 32 on the button, so
    // 67 is 35 and 34 is the right button. In the last two a release is button 3 and doesn't say
    // which one was let go.
    Check({
        {"motion without a button is reported",
         "\x1b[<35;10;5M\x1b[<35;12;4M\x1b[<35;12;9M",
         {Mouse(2, -1, 0, 0), Mouse(0, 5, 0, 0)}},
        {"a click is a release", "\x1b[<0;10;5M\x1b[<0;10;5m", {Mouse(0, 0, L, 0)}},
        {"a right click", "\x1b[<2;1;1M\x1b[<2;1;1m", {Mouse(0, 0, R, 0)}},
        {"a drag reports the button held",
         "\x1b[<0;5;5M\x1b[<32;6;5M\x1b[<0;6;5m",
         {Mouse(1, 0, 0, L), Mouse(0, 0, L, 0)}},
        {"both buttons released together: one report",
         "\x1b[<0;5;5M\x1b[<2;5;5M\x1b[<0;5;5m\x1b[<2;5;5m",
         {Mouse(0, 0, L | R, 0)}},
        {"motion between the two releases joins the report",
         "\x1b[<0;5;5M\x1b[<2;5;5M\x1b[<2;5;5m\x1b[<32;7;5M\x1b[<0;7;5m",
         {Mouse(2, 0, L | R, 0)}},
        {"a key after a lone release sends the release first",
         "\x1b[<0;5;5M\x1b[<2;5;5M\x1b[<0;5;5ma",
         {Mouse(0, 0, L, R), Key(PcKey::A)}},
        {"the middle button and the wheel are not the PC mouse's",
         "\x1b[<1;5;5M\x1b[<1;5;5m\x1b[<64;5;5M\x1b[<65;5;5M",
         {}},
        {"X10 encoding: press and release", "\x1b[M !!\x1b[M#!!", {Mouse(0, 0, L, 0)}},
        {"X10 encoding: motion", "\x1b[MC!!\x1b[MC$\"", {Mouse(3, 1, 0, 0)}},
        {"a mouse report without coordinates", "\x1b[<0M\x1b[<0;0;0M", {}},
        {"SGR cells beyond 223", "\x1b[<35;300;100M\x1b[<35;310;98M", {Mouse(10, -2, 0, 0)}},
        {"both buttons through tmux: one release, then motion with none held",
         "\x1b[<0;5;5M\x1b[<2;5;5M\x1b[<2;5;5m\x1b[<35;6;5M",
         {Mouse(1, 0, L | R, 0)}},
        {"X10 encoding: one release for both buttons", "\x1b[M !!\x1b[M\"!!\x1b[M#!!", {Mouse(0, 0, L | R, 0)}},
        {"X10 encoding: the last cell it can name, 223", "\x1b[M \xff\xff\x1b[MC\xfe\xff", {Mouse(-1, 0, 0, 0)}},
        {"rxvt decimal cells: motion beyond 223", "\x1b[67;300;100M\x1b[67;301;102M", {Mouse(1, 2, 0, 0)}},
        {"rxvt decimal cells: a right click", "\x1b[34;240;5M\x1b[35;240;5M", {Mouse(0, 0, R, 0)}},
    });
}

}  // namespace
}  // namespace hosttest
