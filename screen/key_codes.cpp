// The two keyboard tables: which letter key gives each control character
// with Ctrl, and the KeyCode of every extended code a reader can meet.
#include "screen/key_codes.h"

#include <array>
#include <cstddef>

#include "screen/screen_variables.h"

namespace mv {

// Scan codes of the keys of the US keyboard (IBM PC/AT technical reference,
// the set-1 make codes the BIOS reports in AH).
namespace scan {
inline constexpr uint8_t None = 0x00;
inline constexpr uint8_t Key6 = 0x07;
inline constexpr uint8_t Minus = 0x0C;
inline constexpr uint8_t Q = 0x10, W = 0x11, E = 0x12, R = 0x13, T = 0x14;
inline constexpr uint8_t Y = 0x15, U = 0x16, I = 0x17, O = 0x18, P = 0x19;
inline constexpr uint8_t LeftBracket = 0x1A, RightBracket = 0x1B;
inline constexpr uint8_t A = 0x1E, S = 0x1F, D = 0x20, F = 0x21, G = 0x22;
inline constexpr uint8_t H = 0x23, J = 0x24, K = 0x25, L = 0x26;
inline constexpr uint8_t Backslash = 0x2B;
inline constexpr uint8_t Z = 0x2C, X = 0x2D, C = 0x2E, V = 0x2F, B = 0x30;
inline constexpr uint8_t N = 0x31, M = 0x32;
}  // namespace scan

// Indexed by the control character (0-31): the key that gives it with Ctrl.
// A keystroke whose control character comes with any other scan code (the
// Backspace, Tab, Enter and Esc keys) is the plain key.
const uint8_t CtrlLetterScanTable[] = {
    scan::None,          // 0: NUL (Ctrl+2 comes as an extended key instead)
    scan::A,             // 1: Ctrl+A
    scan::B,             // 2: Ctrl+B
    scan::C,             // 3: Ctrl+C
    scan::D,             // 4: Ctrl+D
    scan::E,             // 5: Ctrl+E
    scan::F,             // 6: Ctrl+F
    scan::G,             // 7: Ctrl+G
    scan::H,             // 8: Ctrl+H, the help key (Backspace is scan 0Eh)
    scan::I,             // 9: Ctrl+I (Tab is scan 0Fh)
    scan::J,             // 10: Ctrl+J (Ctrl+Enter is scan 1Ch)
    scan::K,             // 11: Ctrl+K
    scan::L,             // 12: Ctrl+L
    scan::M,             // 13: Ctrl+M (Enter is scan 1Ch)
    scan::N,             // 14: Ctrl+N
    scan::O,             // 15: Ctrl+O
    scan::P,             // 16: Ctrl+P
    scan::Q,             // 17: Ctrl+Q
    scan::R,             // 18: Ctrl+R
    scan::S,             // 19: Ctrl+S
    scan::T,             // 20: Ctrl+T
    scan::U,             // 21: Ctrl+U
    scan::V,             // 22: Ctrl+V
    scan::W,             // 23: Ctrl+W
    scan::X,             // 24: Ctrl+X
    scan::Y,             // 25: Ctrl+Y
    scan::Z,             // 26: Ctrl+Z
    scan::LeftBracket,   // 27: Ctrl+[ (Esc is scan 01h)
    scan::Backslash,     // 28: Ctrl+\ .
    scan::RightBracket,  // 29: Ctrl+]
    scan::Key6,          // 30: Ctrl+^, on the 6 key
    scan::Minus,         // 31: Ctrl+_, on the - key
};
static_assert(std::size(CtrlLetterScanTable) == 32, "one entry per control character");

namespace {

// A run of consecutive extended codes with consecutive KeyCodes: `first`
// gives `keyCode`, first + 1 the next KeyCode, up to `last`.
struct KeyCodeRun {
    uint8_t first;
    uint8_t last;
    KeyCode keyCode;
};

// The extended codes: the enhanced BIOS's scan codes (IBM PC/AT and PS/2
// technical references), the codes B1h-CEh the poll makes of Ctrl+letters,
// and FFh from the mouse. Every code not listed is KeyUnknown.
constexpr KeyCodeRun KeyCodeRuns[] = {
    {0xB1, 0xCE, KeyCode::KeyCtrlB},             // Ctrl+B .. Ctrl+_, made by the poll
    {0x3B, 0x44, KeyCode::KeyF1},                // F1 .. F10
    {0x68, 0x71, KeyCode::KeyAltF1},             // Alt+F1 .. Alt+F10
    {0x5E, 0x67, KeyCode::KeyCtrlF1},            // Ctrl+F1 .. Ctrl+F10
    {0x54, 0x5D, KeyCode::KeyShiftF1},           // Shift+F1 .. Shift+F10
    {0x47, 0x47, KeyCode::KeyHome},              // Home
    {0x4F, 0x4F, KeyCode::KeyEnd},               // End
    {0x52, 0x52, KeyCode::KeyIns},               // Ins
    {0x49, 0x49, KeyCode::KeyPgUp},              // PgUp
    {0x51, 0x51, KeyCode::KeyPgDn},              // PgDn
    {0x77, 0x77, KeyCode::KeyCtrlHome},          // Ctrl+Home
    {0x75, 0x75, KeyCode::KeyCtrlEnd},           // Ctrl+End
    {0x92, 0x92, KeyCode::KeyCtrlIns},           // Ctrl+Ins
    {0x84, 0x84, KeyCode::KeyCtrlPgUp},          // Ctrl+PgUp
    {0x76, 0x76, KeyCode::KeyCtrlPgDn},          // Ctrl+PgDn
    {0x97, 0x97, KeyCode::KeyAltHome},           // Alt+Home
    {0x9F, 0x9F, KeyCode::KeyAltEnd},            // Alt+End
    {0xA2, 0xA2, KeyCode::KeyAltIns},            // Alt+Ins
    {0x99, 0x99, KeyCode::KeyAltPgUp},           // Alt+PgUp
    {0xA1, 0xA1, KeyCode::KeyAltPgDn},           // Alt+PgDn
    {0x53, 0x53, KeyCode::KeyDel},               // Del
    {0x93, 0x93, KeyCode::KeyCtrlDel},           // Ctrl+Del
    {0xA3, 0xA3, KeyCode::KeyAltDel},            // Alt+Del
    {0x4B, 0x4B, KeyCode::KeyLeft},              // Left
    {0x4D, 0x4D, KeyCode::KeyRight},             // Right
    {0x48, 0x48, KeyCode::KeyUp},                // Up
    {0x50, 0x50, KeyCode::KeyDown},              // Down
    {0x73, 0x73, KeyCode::KeyCtrlLeft},          // Ctrl+Left
    {0x74, 0x74, KeyCode::KeyCtrlRight},         // Ctrl+Right
    {0x8D, 0x8D, KeyCode::KeyCtrlUp},            // Ctrl+Up
    {0x91, 0x91, KeyCode::KeyCtrlDown},          // Ctrl+Down
    {0x9B, 0x9B, KeyCode::KeyAltLeft},           // Alt+Left
    {0x9D, 0x9D, KeyCode::KeyAltRight},          // Alt+Right
    {0x98, 0x98, KeyCode::KeyAltUp},             // Alt+Up
    {0xA0, 0xA0, KeyCode::KeyAltDown},           // Alt+Down
    {0x0F, 0x0F, KeyCode::KeyShiftTab},          // Shift+Tab
    {0x82, 0x82, KeyCode::KeyAltMinus},          // Alt+-
    {0x83, 0x83, KeyCode::KeyAltEquals},         // Alt+=
    {0x96, 0x96, KeyCode::KeyCtrlKeypadStar},    // Ctrl+* on the keypad
    {0x03, 0x03, KeyCode::KeyCtrlAt},            // Ctrl+2, the NUL character
    {0x94, 0x94, KeyCode::KeyCtrlTab},           // Ctrl+Tab
    {0xA5, 0xA5, KeyCode::KeyAltTab},            // Alt+Tab
    {0x01, 0x01, KeyCode::KeyAltEsc},            // Alt+Esc
    {0x81, 0x81, KeyCode::KeyAlt0},              // Alt+0
    {0x78, 0x80, KeyCode::KeyAlt1},              // Alt+1 .. Alt+9
    {scan::Q, scan::Q, KeyCode::KeyAltQ},        // Alt+Q
    {scan::W, scan::W, KeyCode::KeyAltW},        // Alt+W
    {scan::E, scan::E, KeyCode::KeyAltE},        // Alt+E
    {scan::R, scan::R, KeyCode::KeyAltR},        // Alt+R
    {scan::T, scan::T, KeyCode::KeyAltT},        // Alt+T
    {scan::Y, scan::Y, KeyCode::KeyAltY},        // Alt+Y
    {scan::U, scan::U, KeyCode::KeyAltU},        // Alt+U
    {scan::I, scan::I, KeyCode::KeyAltI},        // Alt+I
    {scan::O, scan::O, KeyCode::KeyAltO},        // Alt+O
    {scan::P, scan::P, KeyCode::KeyAltP},        // Alt+P
    {scan::A, scan::A, KeyCode::KeyAltA},        // Alt+A
    {scan::S, scan::S, KeyCode::KeyAltS},        // Alt+S
    {scan::D, scan::D, KeyCode::KeyAltD},        // Alt+D
    {scan::F, scan::F, KeyCode::KeyAltF},        // Alt+F
    {scan::G, scan::G, KeyCode::KeyAltG},        // Alt+G
    {scan::H, scan::H, KeyCode::KeyAltH},        // Alt+H
    {scan::J, scan::J, KeyCode::KeyAltJ},        // Alt+J
    {scan::K, scan::K, KeyCode::KeyAltK},        // Alt+K
    {scan::L, scan::L, KeyCode::KeyAltL},        // Alt+L
    {scan::Z, scan::Z, KeyCode::KeyAltZ},        // Alt+Z
    {scan::X, scan::X, KeyCode::KeyAltX},        // Alt+X
    {scan::C, scan::C, KeyCode::KeyAltC},        // Alt+C
    {scan::V, scan::V, KeyCode::KeyAltV},        // Alt+V
    {scan::B, scan::B, KeyCode::KeyAltB},        // Alt+B
    {scan::N, scan::N, KeyCode::KeyAltN},        // Alt+N
    {scan::M, scan::M, KeyCode::KeyAltM},        // Alt+M
    {0xFF, 0xFF, KeyCode::KeyMouseBothButtons},  // both mouse buttons, own-codes mode
};
static_assert(std::size(KeyCodeRuns) == 72, "the rows of the KeyCode translation");

// The runs spread out over all 256 extended codes, at compile time.
constexpr std::array<KeyCode, 256> BuildKeyCodeTable() {
    std::array<KeyCode, 256> table{};
    std::array<bool, 256> listed{};
    for (KeyCode& code : table) code = KeyCode::KeyUnknown;
    for (const KeyCodeRun& run : KeyCodeRuns) {
        for (unsigned code = run.first; code <= run.last; ++code) {
            // A code listed twice would make the table ambiguous: not a
            // constant expression, so the build stops.
            if (listed[code]) throw "extended code listed twice";
            listed[code] = true;
            table[code] = static_cast<KeyCode>(static_cast<uint16_t>(run.keyCode) + (code - run.first));
        }
    }
    return table;
}

constexpr std::array<KeyCode, 256> KeyCodeTable = BuildKeyCodeTable();
static_assert(KeyCodeTable[0x00] == KeyCode::KeyUnknown, "0 is no key");
static_assert(KeyCodeTable[0xCE] == KeyCode::KeyCtrlUnderscore, "the Ctrl run ends at Ctrl+_");
static_assert(KeyCodeTable[0x44] == KeyCode::KeyF10);
static_assert(KeyCodeTable[0x80] == KeyCode::KeyAlt9);
static_assert(KeyCodeTable[0x85] == KeyCode::KeyUnknown, "F11 is not a key of this program");

}  // namespace

KeyCode KeyCodeOf(uint8_t extendedCode) { return KeyCodeTable[extendedCode]; }

void TranslateKey() { CurrentKeyCode = KeyCodeOf(KeyChar); }

}  // namespace mv
