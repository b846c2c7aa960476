/*
 * Holds one constant row per key, with its make code and the keystroke words it stores, and finds
 * a row in two ways. KeyRowOf goes from a PcKey straight to the row of that number, which works
 * because compile-time checks hold the rows in enum order. KeyRowForMake goes from a scan code
 * through kMakeIndex, which is derived from the same rows, so a changed make code needs no second
 * edit. Both return a pointer into the constant table, valid for the whole run, or null when there
 * is no row.
 */
#include "pc/devices/keyboard_table.h"

namespace pc {

namespace {

using host::PcKey;
// Fills a cell whose key combination stores no word, such as Ctrl+1, or F11 in all four standard
// BIOS cells. In the other cells the low byte is the character and the high byte mostly a scan
// code: Q holds 1071h, 10h for the key and 71h for 'q', and with Shift 1051h for 'Q'. The two sets
// can differ for one key: the grey Up arrow is 48E0h for the enhanced BIOS and 4800h for the
// standard one, which is also the word of keypad Up. The ten keypad digit keys have this value
// under Alt and carry their digit in the last field instead.
constexpr uint16_t kNone = kNoKeystroke;

// Written from pc-keyboard.tsv (IBM KIO tables, SeaBIOS, DOSBox, RBIL; see
// its header): key, make code, grey, the enhanced BIOS's stored words
// (normal, Shift, Ctrl, Alt), the standard BIOS's, the Alt+keypad digit.
constexpr auto kKeyRows = std::to_array<KeyRow>({
    {PcKey::Esc, 0x01, false, {0x011B, 0x011B, 0x011B, 0x01F0}, {0x011B, 0x011B, 0x011B, kNone}, -1},      // Esc
    {PcKey::Digit1, 0x02, false, {0x0231, 0x0221, kNone, 0x7800}, {0x0231, 0x0221, kNone, 0x7800}, -1},    // 1 !
    {PcKey::Digit2, 0x03, false, {0x0332, 0x0340, 0x0300, 0x7900}, {0x0332, 0x0340, 0x0300, 0x7900}, -1},  // 2 @ (Ctrl:
                                                                                                           // NUL)
    {PcKey::Digit3, 0x04, false, {0x0433, 0x0423, kNone, 0x7A00}, {0x0433, 0x0423, kNone, 0x7A00}, -1},    // 3 #
    {PcKey::Digit4, 0x05, false, {0x0534, 0x0524, kNone, 0x7B00}, {0x0534, 0x0524, kNone, 0x7B00}, -1},    // 4 $
    {PcKey::Digit5, 0x06, false, {0x0635, 0x0625, kNone, 0x7C00}, {0x0635, 0x0625, kNone, 0x7C00}, -1},    // 5 %
    {PcKey::Digit6, 0x07, false, {0x0736, 0x075E, 0x071E, 0x7D00}, {0x0736, 0x075E, 0x071E, 0x7D00}, -1},  // 6 ^ (Ctrl:
                                                                                                           // RS)
    {PcKey::Digit7, 0x08, false, {0x0837, 0x0826, kNone, 0x7E00}, {0x0837, 0x0826, kNone, 0x7E00}, -1},    // 7 &
    {PcKey::Digit8, 0x09, false, {0x0938, 0x092A, kNone, 0x7F00}, {0x0938, 0x092A, kNone, 0x7F00}, -1},    // 8 *
    {PcKey::Digit9, 0x0A, false, {0x0A39, 0x0A28, kNone, 0x8000}, {0x0A39, 0x0A28, kNone, 0x8000}, -1},    // 9 (
    {PcKey::Digit0, 0x0B, false, {0x0B30, 0x0B29, kNone, 0x8100}, {0x0B30, 0x0B29, kNone, 0x8100}, -1},    // 0 )
    {PcKey::Minus, 0x0C, false, {0x0C2D, 0x0C5F, 0x0C1F, 0x8200}, {0x0C2D, 0x0C5F, 0x0C1F, 0x8200}, -1},   // - _ (Ctrl:
                                                                                                           // US)
    {PcKey::Equals, 0x0D, false, {0x0D3D, 0x0D2B, kNone, 0x8300}, {0x0D3D, 0x0D2B, kNone, 0x8300}, -1},    // = +
    {PcKey::Backspace,
     0x0E,
     false,
     {0x0E08, 0x0E08, 0x0E7F, 0x0EF0},
     {0x0E08, 0x0E08, 0x0E7F, kNone},
     -1},  // Backspace (Ctrl: DEL)
    {PcKey::Tab, 0x0F, false, {0x0F09, 0x0F00, 0x9400, 0xA500}, {0x0F09, 0x0F00, kNone, kNone}, -1},  // Tab (Shift:
                                                                                                      // back-tab)
    {PcKey::Q, 0x10, false, {0x1071, 0x1051, 0x1011, 0x1000}, {0x1071, 0x1051, 0x1011, 0x1000}, -1},  // letter Q
    {PcKey::W, 0x11, false, {0x1177, 0x1157, 0x1117, 0x1100}, {0x1177, 0x1157, 0x1117, 0x1100}, -1},  // letter W
    {PcKey::E, 0x12, false, {0x1265, 0x1245, 0x1205, 0x1200}, {0x1265, 0x1245, 0x1205, 0x1200}, -1},  // letter E
    {PcKey::R, 0x13, false, {0x1372, 0x1352, 0x1312, 0x1300}, {0x1372, 0x1352, 0x1312, 0x1300}, -1},  // letter R
    {PcKey::T, 0x14, false, {0x1474, 0x1454, 0x1414, 0x1400}, {0x1474, 0x1454, 0x1414, 0x1400}, -1},  // letter T
    {PcKey::Y, 0x15, false, {0x1579, 0x1559, 0x1519, 0x1500}, {0x1579, 0x1559, 0x1519, 0x1500}, -1},  // letter Y
    {PcKey::U, 0x16, false, {0x1675, 0x1655, 0x1615, 0x1600}, {0x1675, 0x1655, 0x1615, 0x1600}, -1},  // letter U
    {PcKey::I, 0x17, false, {0x1769, 0x1749, 0x1709, 0x1700}, {0x1769, 0x1749, 0x1709, 0x1700}, -1},  // letter I
    {PcKey::O, 0x18, false, {0x186F, 0x184F, 0x180F, 0x1800}, {0x186F, 0x184F, 0x180F, 0x1800}, -1},  // letter O
    {PcKey::P, 0x19, false, {0x1970, 0x1950, 0x1910, 0x1900}, {0x1970, 0x1950, 0x1910, 0x1900}, -1},  // letter P
    {PcKey::LBracket, 0x1A, false, {0x1A5B, 0x1A7B, 0x1A1B, 0x1AF0}, {0x1A5B, 0x1A7B, 0x1A1B, kNone}, -1},  // LBracket
    {PcKey::RBracket, 0x1B, false, {0x1B5D, 0x1B7D, 0x1B1D, 0x1BF0}, {0x1B5D, 0x1B7D, 0x1B1D, kNone}, -1},  // RBracket
    {PcKey::Enter, 0x1C, false, {0x1C0D, 0x1C0D, 0x1C0A, 0x1CF0}, {0x1C0D, 0x1C0D, 0x1C0A, kNone}, -1},     // Enter
    {PcKey::A, 0x1E, false, {0x1E61, 0x1E41, 0x1E01, 0x1E00}, {0x1E61, 0x1E41, 0x1E01, 0x1E00}, -1},        // letter A
    {PcKey::S, 0x1F, false, {0x1F73, 0x1F53, 0x1F13, 0x1F00}, {0x1F73, 0x1F53, 0x1F13, 0x1F00}, -1},        // letter S
    {PcKey::D, 0x20, false, {0x2064, 0x2044, 0x2004, 0x2000}, {0x2064, 0x2044, 0x2004, 0x2000}, -1},        // letter D
    {PcKey::F, 0x21, false, {0x2166, 0x2146, 0x2106, 0x2100}, {0x2166, 0x2146, 0x2106, 0x2100}, -1},        // letter F
    {PcKey::G, 0x22, false, {0x2267, 0x2247, 0x2207, 0x2200}, {0x2267, 0x2247, 0x2207, 0x2200}, -1},        // letter G
    {PcKey::H, 0x23, false, {0x2368, 0x2348, 0x2308, 0x2300}, {0x2368, 0x2348, 0x2308, 0x2300}, -1},        // letter H
    {PcKey::J, 0x24, false, {0x246A, 0x244A, 0x240A, 0x2400}, {0x246A, 0x244A, 0x240A, 0x2400}, -1},        // letter J
    {PcKey::K, 0x25, false, {0x256B, 0x254B, 0x250B, 0x2500}, {0x256B, 0x254B, 0x250B, 0x2500}, -1},        // letter K
    {PcKey::L, 0x26, false, {0x266C, 0x264C, 0x260C, 0x2600}, {0x266C, 0x264C, 0x260C, 0x2600}, -1},        // letter L
    {PcKey::Semicolon, 0x27, false, {0x273B, 0x273A, kNone, 0x27F0}, {0x273B, 0x273A, kNone, kNone}, -1},   // Semicolon
    {PcKey::Quote, 0x28, false, {0x2827, 0x2822, kNone, 0x28F0}, {0x2827, 0x2822, kNone, kNone}, -1},       // Quote
    {PcKey::Backquote, 0x29, false, {0x2960, 0x297E, kNone, 0x29F0}, {0x2960, 0x297E, kNone, kNone}, -1},   // Backquote
    {PcKey::Backslash,
     0x2B,
     false,
     {0x2B5C, 0x2B7C, 0x2B1C, 0x2BF0},
     {0x2B5C, 0x2B7C, 0x2B1C, kNone},
     -1},                                                                                                 // Backslash
    {PcKey::Z, 0x2C, false, {0x2C7A, 0x2C5A, 0x2C1A, 0x2C00}, {0x2C7A, 0x2C5A, 0x2C1A, 0x2C00}, -1},      // letter Z
    {PcKey::X, 0x2D, false, {0x2D78, 0x2D58, 0x2D18, 0x2D00}, {0x2D78, 0x2D58, 0x2D18, 0x2D00}, -1},      // letter X
    {PcKey::C, 0x2E, false, {0x2E63, 0x2E43, 0x2E03, 0x2E00}, {0x2E63, 0x2E43, 0x2E03, 0x2E00}, -1},      // letter C
    {PcKey::V, 0x2F, false, {0x2F76, 0x2F56, 0x2F16, 0x2F00}, {0x2F76, 0x2F56, 0x2F16, 0x2F00}, -1},      // letter V
    {PcKey::B, 0x30, false, {0x3062, 0x3042, 0x3002, 0x3000}, {0x3062, 0x3042, 0x3002, 0x3000}, -1},      // letter B
    {PcKey::N, 0x31, false, {0x316E, 0x314E, 0x310E, 0x3100}, {0x316E, 0x314E, 0x310E, 0x3100}, -1},      // letter N
    {PcKey::M, 0x32, false, {0x326D, 0x324D, 0x320D, 0x3200}, {0x326D, 0x324D, 0x320D, 0x3200}, -1},      // letter M
    {PcKey::Comma, 0x33, false, {0x332C, 0x333C, kNone, 0x33F0}, {0x332C, 0x333C, kNone, kNone}, -1},     // Comma
    {PcKey::Period, 0x34, false, {0x342E, 0x343E, kNone, 0x34F0}, {0x342E, 0x343E, kNone, kNone}, -1},    // Period
    {PcKey::Slash, 0x35, false, {0x352F, 0x353F, kNone, 0x35F0}, {0x352F, 0x353F, kNone, kNone}, -1},     // Slash
    {PcKey::Space, 0x39, false, {0x3920, 0x3920, 0x3920, 0x3920}, {0x3920, 0x3920, 0x3920, 0x3920}, -1},  // Space
    {PcKey::F1, 0x3B, false, {0x3B00, 0x5400, 0x5E00, 0x6800}, {0x3B00, 0x5400, 0x5E00, 0x6800}, -1},   // function key
                                                                                                        // F1
    {PcKey::F2, 0x3C, false, {0x3C00, 0x5500, 0x5F00, 0x6900}, {0x3C00, 0x5500, 0x5F00, 0x6900}, -1},   // function key
                                                                                                        // F2
    {PcKey::F3, 0x3D, false, {0x3D00, 0x5600, 0x6000, 0x6A00}, {0x3D00, 0x5600, 0x6000, 0x6A00}, -1},   // function key
                                                                                                        // F3
    {PcKey::F4, 0x3E, false, {0x3E00, 0x5700, 0x6100, 0x6B00}, {0x3E00, 0x5700, 0x6100, 0x6B00}, -1},   // function key
                                                                                                        // F4
    {PcKey::F5, 0x3F, false, {0x3F00, 0x5800, 0x6200, 0x6C00}, {0x3F00, 0x5800, 0x6200, 0x6C00}, -1},   // function key
                                                                                                        // F5
    {PcKey::F6, 0x40, false, {0x4000, 0x5900, 0x6300, 0x6D00}, {0x4000, 0x5900, 0x6300, 0x6D00}, -1},   // function key
                                                                                                        // F6
    {PcKey::F7, 0x41, false, {0x4100, 0x5A00, 0x6400, 0x6E00}, {0x4100, 0x5A00, 0x6400, 0x6E00}, -1},   // function key
                                                                                                        // F7
    {PcKey::F8, 0x42, false, {0x4200, 0x5B00, 0x6500, 0x6F00}, {0x4200, 0x5B00, 0x6500, 0x6F00}, -1},   // function key
                                                                                                        // F8
    {PcKey::F9, 0x43, false, {0x4300, 0x5C00, 0x6600, 0x7000}, {0x4300, 0x5C00, 0x6600, 0x7000}, -1},   // function key
                                                                                                        // F9
    {PcKey::F10, 0x44, false, {0x4400, 0x5D00, 0x6700, 0x7100}, {0x4400, 0x5D00, 0x6700, 0x7100}, -1},  // function key
                                                                                                        // F10
    {PcKey::F11, 0x57, false, {0x8500, 0x8700, 0x8900, 0x8B00}, {kNone, kNone, kNone, kNone}, -1},  // function key F11
    {PcKey::F12, 0x58, false, {0x8600, 0x8800, 0x8A00, 0x8C00}, {kNone, kNone, kNone, kNone}, -1},  // function key F12
    {PcKey::GreyIns,
     0x52,
     true,
     {0x52E0, 0x52E0, 0x92E0, 0xA200},
     {0x5200, 0x5200, kNone, kNone},
     -1},  // grey Ins (cursor block)
    {PcKey::GreyHome,
     0x47,
     true,
     {0x47E0, 0x47E0, 0x77E0, 0x9700},
     {0x4700, 0x4700, 0x7700, kNone},
     -1},  // grey Home (cursor block)
    {PcKey::GreyPgUp,
     0x49,
     true,
     {0x49E0, 0x49E0, 0x84E0, 0x9900},
     {0x4900, 0x4900, 0x8400, kNone},
     -1},  // grey PgUp (cursor block)
    {PcKey::GreyDel,
     0x53,
     true,
     {0x53E0, 0x53E0, 0x93E0, 0xA300},
     {0x5300, 0x5300, kNone, kNone},
     -1},  // grey Del (cursor block)
    {PcKey::GreyEnd,
     0x4F,
     true,
     {0x4FE0, 0x4FE0, 0x75E0, 0x9F00},
     {0x4F00, 0x4F00, 0x7500, kNone},
     -1},  // grey End (cursor block)
    {PcKey::GreyPgDn,
     0x51,
     true,
     {0x51E0, 0x51E0, 0x76E0, 0xA100},
     {0x5100, 0x5100, 0x7600, kNone},
     -1},  // grey PgDn (cursor block)
    {PcKey::Up, 0x48, true, {0x48E0, 0x48E0, 0x8DE0, 0x9800}, {0x4800, 0x4800, kNone, kNone}, -1},     // grey arrow Up
    {PcKey::Left, 0x4B, true, {0x4BE0, 0x4BE0, 0x73E0, 0x9B00}, {0x4B00, 0x4B00, 0x7300, kNone}, -1},  // grey arrow
                                                                                                       // Left
    {PcKey::Down, 0x50, true, {0x50E0, 0x50E0, 0x91E0, 0xA000}, {0x5000, 0x5000, kNone, kNone}, -1},  // grey arrow Down
    {PcKey::Right, 0x4D, true, {0x4DE0, 0x4DE0, 0x74E0, 0x9D00}, {0x4D00, 0x4D00, 0x7400, kNone}, -1},   // grey arrow
                                                                                                         // Right
    {PcKey::KpHome, 0x47, false, {0x4700, 0x4737, 0x7700, kNone}, {0x4700, 0x4737, 0x7700, kNone}, 7},   // keypad Home
    {PcKey::KpUp, 0x48, false, {0x4800, 0x4838, 0x8D00, kNone}, {0x4800, 0x4838, kNone, kNone}, 8},      // keypad Up
    {PcKey::KpPgUp, 0x49, false, {0x4900, 0x4939, 0x8400, kNone}, {0x4900, 0x4939, 0x8400, kNone}, 9},   // keypad PgUp
    {PcKey::KpLeft, 0x4B, false, {0x4B00, 0x4B34, 0x7300, kNone}, {0x4B00, 0x4B34, 0x7300, kNone}, 4},   // keypad Left
    {PcKey::Kp5, 0x4C, false, {0x4CF0, 0x4C35, 0x8F00, kNone}, {kNone, 0x4C35, kNone, kNone}, 5},        // keypad 5
    {PcKey::KpRight, 0x4D, false, {0x4D00, 0x4D36, 0x7400, kNone}, {0x4D00, 0x4D36, 0x7400, kNone}, 6},  // keypad Right
    {PcKey::KpEnd, 0x4F, false, {0x4F00, 0x4F31, 0x7500, kNone}, {0x4F00, 0x4F31, 0x7500, kNone}, 1},    // keypad End
    {PcKey::KpDown, 0x50, false, {0x5000, 0x5032, 0x9100, kNone}, {0x5000, 0x5032, kNone, kNone}, 2},    // keypad Down
    {PcKey::KpPgDn, 0x51, false, {0x5100, 0x5133, 0x7600, kNone}, {0x5100, 0x5133, 0x7600, kNone}, 3},   // keypad PgDn
    {PcKey::KpIns, 0x52, false, {0x5200, 0x5230, 0x9200, kNone}, {0x5200, 0x5230, kNone, kNone}, 0},     // keypad Ins
    {PcKey::KpDel, 0x53, false, {0x5300, 0x532E, 0x9300, kNone}, {0x5300, 0x532E, kNone, kNone}, -1},    // keypad Del
    {PcKey::KpMinus, 0x4A, false, {0x4A2D, 0x4A2D, 0x8E00, 0x4AF0}, {0x4A2D, 0x4A2D, kNone, kNone}, -1},  // keypad
                                                                                                          // Minus
    {PcKey::KpPlus, 0x4E, false, {0x4E2B, 0x4E2B, 0x9000, 0x4EF0}, {0x4E2B, 0x4E2B, kNone, kNone}, -1},   // keypad Plus
    {PcKey::KpStar, 0x37, false, {0x372A, 0x372A, 0x9600, 0x37F0}, {0x372A, 0x372A, kNone, kNone}, -1},   // keypad Star
    {PcKey::KpSlash, 0x35, true, {0xE02F, 0xE02F, 0x9500, 0xA400}, {0x352F, 0x352F, kNone, kNone}, -1},  // keypad Slash
    {PcKey::KpEnter, 0x1C, true, {0xE00D, 0xE00D, 0xE00A, 0xA600}, {0x1C0D, 0x1C0D, 0x1C0A, kNone}, -1},  // keypad
                                                                                                          // Enter
});
// The array takes its size from the rows written above, so a row added or dropped by mistake shows
// up here and not as a shifted lookup at run time.
static_assert(kKeyRows.size() == kKeyRowCount, "one row per PcKey");
// Ties the count to the enum as well: there are 90 rows, so KpEnter must have the value 89. An
// enumerator inserted before it without a row and a new count stops the build. A key added after
// KpEnter has to take its place in this check.
static_assert(static_cast<std::size_t>(PcKey::KpEnter) + 1 == kKeyRowCount, "PcKey ends at KpEnter");
// KeyRowOf uses the key's value as an index and never compares the row's own key, so two swapped
// rows would quietly give each key the other's codes. The lambda runs in the compiler, which turns
// such a swap into a build error and costs nothing at run time.
static_assert(
    [] {
        // Row i must hold the key whose value is i: Esc is 0, Digit1 is 1, and Digit0 is 10
        // because it follows Digit9. The first row out of place ends the loop with false.
        for (std::size_t i = 0; i < kKeyRows.size(); ++i)
            if (static_cast<std::size_t>(kKeyRows[i].key) != i) return false;
        return true;
    }(),
    "rows in PcKey order");

// Make code (and E0h) to row, built once at compile time.
struct MakeIndex {
    // Row number for a make code sent without E0h, or -1 where no row has that code. The codes of
    // left Ctrl, left Alt and both Shifts are among the -1 entries, since those keys have no rows
    // although StrikeKey sends the first three as modifiers.
    std::array<int8_t, 128> plain{};
    // The same for codes that follow E0h. It needs its own array because the prefix alone
    // separates some keys: 1Ch is Enter in plain (row 27) and KpEnter here (row 89), and 47h is
    // KpHome there and GreyHome here.
    std::array<int8_t, 128> grey{};
};
// Inverts the table by walking the rows once and writing each row's number at its make code. Being
// constexpr, it can read kKeyRows only because that table is itself a compile-time constant
// defined above.
constexpr MakeIndex BuildMakeIndex() {
    MakeIndex index;
    // The arrays start out zeroed, and 0 is a real row number, that of Esc. Without these fills
    // each unused code would find Esc instead of nothing.
    index.plain.fill(-1);
    index.grey.fill(-1);
    // Row numbers run from 0 to 89 and so fit in int8_t with -1 left over as the empty mark.
    // Beyond 128 rows the cast below would no longer keep them.
    for (std::size_t i = 0; i < kKeyRows.size(); ++i) {
        // This has to be a reference: a copy of the chosen array would take the row number and be
        // thrown away, leaving the index empty.
        auto& slot = kKeyRows[i].grey ? index.grey : index.plain;
        // Each make code in the table is below 80h, so the mask changes none of them; it matches
        // the one in KeyRowForMake and keeps the subscript inside 128 entries. No two rows share
        // both make code and grey flag. If a new row did, the later one would win and the earlier
        // key could no longer be found by its scan code.
        slot[kKeyRows[i].make & 0x7F] = static_cast<int8_t>(i);
    }
    return index;
}
// As a constexpr object this is finished before any code runs, so a lookup made during the
// start-up of other objects finds it filled.
constexpr MakeIndex kMakeIndex = BuildMakeIndex();

}  // namespace

// Finds a key's row by position, in constant time. StrikeKey relies on the null result to refuse a
// key without sending anything.
const KeyRow* KeyRowOf(PcKey key) {
    const auto index = static_cast<std::size_t>(key);
    // The bound matters because an enum variable can hold a number that names no key. A value of
    // 90 or more gives null, and a negative one becomes a huge std::size_t and fails the same
    // comparison.
    return index < kKeyRows.size() ? &kKeyRows[index] : nullptr;
}

// Finds the row for a scan code; the caller has to remember whether E0h came just before and pass
// that as `grey`. For 35h the answer is Slash without the prefix and KpSlash with it.
const KeyRow* KeyRowForMake(uint8_t make, bool grey) {
    // Dropping bit 7 lets a break code find the same row as its make code: 90h & 7Fh is 10h, which
    // is Q, row 15. The caller must therefore test kScanBreakBit itself if press and release
    // matter. The prefix byte E0h passed as a code becomes 60h, which no row uses, and so gives
    // null.
    const int8_t row = (grey ? kMakeIndex.grey : kMakeIndex.plain)[make & 0x7F];
    // The sign is tested before the cast, because -1 turned into std::size_t would be an enormous
    // subscript.
    return row < 0 ? nullptr : &kKeyRows[static_cast<std::size_t>(row)];
}

}  // namespace pc
