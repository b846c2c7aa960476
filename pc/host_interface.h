// The narrow interface between the machine (pc/) and the real world.
//
// The machine presents its screen, waits for input up to a deadline, reads
// the wall clock, reaches host files, and hands the process over (exec) or
// ends it. Everything terminal- or POSIX-specific lives behind this
// interface: the terminal host for the real program, the scripted host for
// tests. Nothing here knows escape sequences or termios.
//
// The machine declares what it needs of its host, and host/ implements it,
// so that the arrow between the two points one way: nothing of pc/ includes
// host/. The types keep the namespace host: they are the host as the
// machine sees it, and every implementation and test names them so.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

class FileSystem;

// The physical keys of the US 101-key keyboard, one per key cap. The machine
// turns each into its set-1 make and break codes; the host only says which
// key went down with which modifiers.
enum class PcKey : uint8_t {
    Esc,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Digit0,
    Minus,
    Equals,
    Backspace,
    Tab,
    Q,
    W,
    E,
    R,
    T,
    Y,
    U,
    I,
    O,
    P,
    LBracket,
    RBracket,
    Enter,
    A,
    S,
    D,
    F,
    G,
    H,
    J,
    K,
    L,
    Semicolon,
    Quote,
    Backquote,
    Backslash,
    Z,
    X,
    C,
    V,
    B,
    N,
    M,
    Comma,
    Period,
    Slash,
    Space,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    // The grey cursor block (E0h-prefixed make codes).
    GreyIns,
    GreyHome,
    GreyPgUp,
    GreyDel,
    GreyEnd,
    GreyPgDn,
    Up,
    Left,
    Down,
    Right,
    // The numeric keypad with NumLock off.
    KpHome,
    KpUp,
    KpPgUp,
    KpLeft,
    Kp5,
    KpRight,
    KpEnd,
    KpDown,
    KpPgDn,
    KpIns,
    KpDel,
    KpMinus,
    KpPlus,
    KpStar,
    KpSlash,
    KpEnter,
};

// The most input events kept for a program that has not taken them yet,
// by the machine and by the host together: far beyond any paste (about 14
// MiB of events), so that input is bounded by memory, not by a keyboard's
// size. What comes beyond it is dropped, and counted.
inline constexpr std::size_t kMaxWaitingInputEvents = std::size_t{1} << 20;

// Modifier bits held while a key is struck.
enum Modifier : uint8_t {
    ModShift = 1u << 0,
    ModCtrl = 1u << 1,
    ModAlt = 1u << 2,
};

// Mouse buttons, as bits.
enum MouseButton : uint8_t {
    MouseLeft = 1u << 0,
    MouseRight = 1u << 1,
};

struct InputEvent {
    enum class Kind : uint8_t {
        Key,        // key struck with modifiers: pressed and released
        Character,  // a code-page-437 character that is not on the US keyboard
        Mouse,      // relative motion and/or button releases
        Resize,     // the terminal's size changed
        Suspend,    // the user asked to suspend (the host already restored the terminal)
    };
    Kind kind = Kind::Key;
    PcKey key = PcKey::Esc;
    uint8_t modifiers = 0;        // Modifier bits (Kind::Key)
    uint8_t character = 0;        // code page 437 byte (Kind::Character)
    int16_t motionColumns = 0;    // mouse motion in character cells, right positive
    int16_t motionRows = 0;       // mouse motion in character cells, down positive
    uint8_t buttonsReleased = 0;  // MouseButton bits released in this report
    uint8_t buttonsHeld = 0;      // MouseButton bits still held after it
    uint16_t columns = 0;         // new size (Kind::Resize)
    uint16_t rows = 0;
};

// What the machine shows: the text cells of the active display page as they
// lie in video memory (character byte, attribute byte), plus the cursor.
struct Frame {
    const uint8_t* cells = nullptr;  // rows * 80 * 2 bytes
    uint16_t rows = 25;
    bool monochrome = false;   // attributes carry MDA meaning (underline, intense, reverse)
    bool blink = true;         // attribute bit 7 blinks (else: bright background)
    uint8_t cursorRow = 0;     // 0-based
    uint8_t cursorColumn = 0;  // 0-based
    bool cursorVisible = false;
    bool cursorUnderline = false;  // an underline-like shape; otherwise a block
};

// Time of day on the host's local clock.
struct TimeOfDay {
    std::chrono::nanoseconds sinceMidnight{0};
    int64_t day = 0;  // days since some epoch; changes at local midnight
};

// A request to run another program in place of this one.
struct ExecRequest {
    std::string hostPath;
    std::vector<std::string> arguments;    // argument 0 is the program's own name
    std::vector<std::string> environment;  // "NAME=value" entries
};

class Host {
public:
    virtual ~Host() = default;

    // Shows the frame. Hosts send only what changed since the last frame.
    virtual void Present(const Frame& frame) = 0;

    // Blocks until input is available, the watched directory changes, or
    // the host clock reaches `deadline` (a TimeOfDay on the same clock as
    // Now), then appends every event available at that moment. Returns true
    // when it reports input or a change (a change appends nothing); false
    // when it reports nothing: the deadline came, or the host ended the wait
    // early (the caller looks at the clock and may wait again).
    virtual bool WaitForInput(const TimeOfDay& deadline, std::vector<InputEvent>& events) = 0;

    // From now on, until the next call, a wait also ends when an entry of
    // the host directory `directory` is added, removed, renamed or changed;
    // an empty name watches nothing. False when the directory cannot be
    // watched (missing, no directory, on a file system whose changes the
    // host is not told of, no watch left): nothing is watched then, and
    // whoever waits for a file there must look again from time to time.
    [[nodiscard]] virtual bool WatchDirectory(const std::string& directory) = 0;

    // The current local time of day.
    virtual TimeOfDay Now() = 0;

    // Host files.
    virtual FileSystem& Files() = 0;

    // The console bell (DOS character output of 07h).
    virtual void Bell() = 0;

    // Replaces the process by another program, after giving the terminal back.
    // Returns only when that is impossible, with an errno value.
    [[nodiscard]] virtual int Exec(const ExecRequest& request) = 0;

    // Gives the terminal back and ends the process with `code`.
    [[noreturn]] virtual void Exit(int code) = 0;
};

}  // namespace host
