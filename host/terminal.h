// The process's terminal: raw mode, the modes this program turns on, and
// giving every one of them back, whatever way the process leaves.
//
// Taken: termios raw (no echo, no line editing, no signals from keys, no
// flow control, CR as typed), the alternate screen, no auto-wrap, bracketed
// paste, the application keypad, any-motion mouse reports in SGR form when a mouse is wanted, and
// where the terminal is not the Linux console the kitty keyboard protocol's
// "disambiguate" flag and xterm's modifyOtherKeys level 2 (terminals that
// know neither ignore both; this decoder reads every form they produce).
//
// Given back: on Restore (normal exit, before exec), at exit, on SIGINT,
// SIGTERM, SIGHUP, SIGQUIT and the other signals whose default action
// ends the process (SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGXCPU, SIGXFSZ;
// SIGPROF is a profiler's; then the signal's default action), on SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT and SIGSYS (async-signal-safe writes
// only, then the default action), on an exception no one catches (before
// the runtime writes it), and on SIGTSTP before the process stops.
// SIGCONT and SIGWINCH are reported through a pipe the host polls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/pc_colours.h"
#include "host/renderer.h"
#include "host/settings.h"
#include "host/text_encoding.h"

namespace host {

struct TerminalProfile {
    bool mouse = false;
    bool extendedKeys = false;  // kitty "disambiguate" and modifyOtherKeys 2
    // DECKPAM: st sends Del and Ins as VT220 keys only in this mode. Not on
    // the Linux console, whose application keypad ignores NumLock.
    bool applicationKeypad = false;
    // OSC 4: the terminal's own sixteen ANSI colours asked for, then set to
    // the PC's; given back with OSC 104, and exactly as reported (rxvt-unicode
    // has no OSC 104; a palette set by the shell is not the configured one).
    // A device attributes request (DA1) follows the questions: its answer
    // says the terminal has given every answer it will.
    bool pcPalette = false;
    // alacritty sends the keypad's Enter as LF, the byte of Ctrl+J: there
    // LF is Enter, so that the keypad's Enter works.
    bool lineFeedIsEnter = false;
    // The window named for the program and its help key, the terminal's own
    // title and icon name pushed first (XTWINOPS 22;0) and popped on every
    // way out (23;0), as the colours are given back.
    bool windowTitle = false;
    RendererOptions renderer{};
};

// What the window is called while the program runs: the one place a
// newcomer reads of the help key before pressing anything.
inline constexpr std::string_view kWindowTitle = "mvinst (Ctrl+H: help)";

// What the environment says of the terminal.
struct TerminalIdentity {
    std::string_view term;        // TERM
    std::string_view colourTerm;  // COLORTERM
    TextEncoding localeEncoding = TextEncoding::Utf8;
};

// What to turn on for a terminal, with the host's settings.
TerminalProfile ProfileFor(const TerminalIdentity& identity, const TerminalSettings& settings, bool mouse);

// The bytes that take the terminal's modes for a profile, and those that
// give every one of them back, with the colours of `own` the terminal has
// reported.
struct ModeSequences {
    std::string enter;
    std::string leave;
};
ModeSequences ModeSequencesFor(const TerminalProfile& profile, const OwnPalette& own = {});

struct TerminalSize {
    uint16_t columns = 0;  // 0 when unknown
    uint16_t rows = 0;
};
TerminalSize QueryTerminalSize(int fd);

namespace terminal {

// The room for the bytes that take the terminal and those that give it
// back, kept ahead so that a signal handler only writes them.
inline constexpr std::size_t kSequenceCapacity = 1024;

// What the signal pipe reports.
enum class Notice : uint8_t { None, Resized, Continued };

// Takes the terminal on stdin/stdout. False (errno set) when it cannot.
[[nodiscard]] bool Open(const TerminalProfile& profile);
// Raw mode and the modes again, after the terminal was given away.
void Enter();
// Gives everything back. Async-signal-safe; does nothing when not taken.
void Restore();
bool Active();

// The read end of the signal pipe, for poll; and the next notice in it.
int SignalFd();
Notice ReadNotice();

// Asks the terminal once to become `wanted` (XTWINOPS 8, which xterm, VTE
// and rxvt-unicode honour where they may; others ignore it).
void RequestSize(TerminalSize wanted, TerminalSize old);
// The terminal became the size asked for: from now on it is given its old
// size back whenever it is given back, and asked again when taken again.
void SizeRequestHonoured();

// The terminal reported its own colours: from now on they are set again,
// as reported, whenever it is given back.
void KeepOwnPalette(const OwnPalette& own);

// Sends bytes to the terminal, all of them, while it is taken; bytes
// written while it is given away (a stop signal mid-frame) are dropped.
void Write(const char* data, std::size_t size);

}  // namespace terminal
}  // namespace host
