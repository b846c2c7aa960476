#include "host/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "host/escape_sequences.h"
#include "host/pc_colours.h"

namespace host {

TerminalProfile ProfileFor(const TerminalIdentity& identity, const TerminalSettings& settings, bool mouse) {
    TerminalProfile p;
    p.mouse = mouse;
    const bool linuxConsole = identity.term == "linux";
    const bool dumb = identity.term.empty() || identity.term == "dumb";
    p.extendedKeys = !linuxConsole && !dumb;
    p.applicationKeypad = !linuxConsole;
    p.lineFeedIsEnter = identity.term.starts_with("alacritty");
    p.renderer.cursor = linuxConsole ? CursorControl::LinuxConsole : CursorControl::Decscusr;
    const bool trueColour = identity.colourTerm == "truecolor" || identity.colourTerm == "24bit";
    p.renderer.colours = trueColour ? ColourDepth::TrueColour : ColourDepth::Sixteen;
    // The Linux console's own palette is the VGA's already, and it has no OSC 4.
    p.pcPalette = settings.palette && !trueColour && !linuxConsole && !dumb;
    // The Linux console has no window, and a dumb terminal may print the
    // text. rxvt-unicode and st set a title but keep no stack of them (tried
    // in 9.30 and 0.9): the program's name would outlive it there, so their
    // windows keep their own.
    const bool titleStack =
        !identity.term.starts_with("rxvt") && identity.term != "st" && !identity.term.starts_with("st-");
    p.windowTitle = settings.terminalTitle && titleStack && !linuxConsole && !dumb;
    switch (settings.charset) {
        case CharsetChoice::Locale:
            p.renderer.encoding = identity.localeEncoding;
            break;
        case CharsetChoice::Utf8:
            p.renderer.encoding = TextEncoding::Utf8;
            break;
        case CharsetChoice::Latin1:
            p.renderer.encoding = TextEncoding::Latin1;
            break;
        case CharsetChoice::Ascii:
            p.renderer.encoding = TextEncoding::Ascii;
            break;
    }
    p.renderer.centred = settings.centred;
    return p;
}

TerminalSize QueryTerminalSize(int fd) {
    winsize ws{};
    if (::ioctl(fd, TIOCGWINSZ, &ws) != 0) return {};
    return {ws.ws_col, ws.ws_row};
}

namespace {

// OSC 4 for each ANSI colour: the PC colour it stands for, as the VGA shows
// it. One colour per sequence, as st takes only one.
void AddPcPalette(std::string& sequence) {
    for (uint8_t ansi = 0; ansi < kVgaPalette.size(); ++ansi) {
        const Rgb& rgb = kVgaPalette[PcColourOfAnsi(ansi)];
        char text[32] = {};
        std::snprintf(text, sizeof text, "\x1b]4;%u;rgb:%02x/%02x/%02x\x1b\\", unsigned{ansi}, unsigned{rgb.red},
                      unsigned{rgb.green}, unsigned{rgb.blue});
        sequence += text;
    }
}

// OSC 4 queries for the sixteen ANSI colours, sent before the PC's are set:
// the replies are the terminal's own. Ended by BEL: rxvt-unicode answers a
// query ended by ST with a lone ESC where ST belongs.
void AddOwnPaletteQuery(std::string& sequence) {
    for (unsigned ansi = 0; ansi < kAnsiColours; ++ansi) sequence += "\x1b]4;" + std::to_string(ansi) + ";?\a";
}

// OSC 104 for each ANSI colour: the terminal's own again. One colour per
// sequence, as st resets only a colour it is told (a bare OSC 104, which
// xterm, VTE and kitty take for all sixteen, does nothing there). Then each
// colour the terminal reported, as it reported it: rxvt-unicode knows no
// OSC 104, and where the shell set a palette that is the one to give back.
void AddOwnPalette(std::string& sequence, const OwnPalette& own) {
    for (unsigned ansi = 0; ansi < kAnsiColours; ++ansi) {
        sequence += "\x1b]104;" + std::to_string(ansi) + "\x1b\\";
    }
    for (unsigned ansi = 0; ansi < kAnsiColours; ++ansi) {
        if (!own[ansi]) continue;
        char text[48] = {};
        std::snprintf(text, sizeof text, "\x1b]4;%u;rgb:%04x/%04x/%04x\x1b\\", ansi, unsigned{own[ansi]->red},
                      unsigned{own[ansi]->green}, unsigned{own[ansi]->blue});
        sequence += text;
    }
}

}  // namespace

ModeSequences ModeSequencesFor(const TerminalProfile& profile, const OwnPalette& own) {
    ModeSequences m;
    std::string& enter = m.enter;
    std::string& leave = m.leave;
    enter += "\x1b[?1049h";                           // the alternate screen
    enter += "\x1b[?7l";                              // no auto-wrap: a write in the last cell never scrolls
    enter += kHideCursor;                             // until a frame shows it
    enter += "\x1b[?2004h";                           // bracketed paste
    if (profile.applicationKeypad) enter += "\x1b=";  // DECKPAM
    if (profile.windowTitle) {
        enter += "\x1b[22;0t";  // XTWINOPS: push the title and icon name
        // OSC 0, title and icon name, ended by BEL, which every terminal takes.
        enter += "\x1b]0;";
        enter += kWindowTitle;
        enter += "\a";
    }
    if (profile.pcPalette) {
        AddOwnPaletteQuery(enter);
        enter += "\x1b[c";  // DA1, which every terminal answers: its answer comes after the colours'
        AddPcPalette(enter);
    }
    if (profile.mouse) {
        // The richest tracking and report form the terminal knows: each later
        // mode replaces the one before where it is known (clicks, drags, any
        // motion; rxvt's decimal cells, then SGR's).
        enter += "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1015h\x1b[?1006h";
    }
    if (profile.extendedKeys) {
        enter += "\x1b[>1u";    // kitty: push "disambiguate escape codes"
        enter += "\x1b[>4;2m";  // xterm: modifyOtherKeys level 2
    }

    // CAN first: it ends any sequence a frame left half-written.
    leave += "\x18";
    // ASCII in G0 again, wherever a frame stopped in the line-drawing set.
    if (profile.renderer.encoding != TextEncoding::Utf8) leave += kAsciiSet;
    if (profile.extendedKeys) {
        leave += "\x1b[<u";   // kitty: pop, on the alternate screen's own stack
        leave += "\x1b[>4m";  // modifyOtherKeys back to its initial value
    }
    if (profile.mouse) leave += "\x1b[?1006l\x1b[?1015l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
    leave += "\x1b[?2004l";
    if (profile.applicationKeypad) leave += "\x1b>";  // DECKPNM: the numeric keypad
    if (profile.pcPalette) AddOwnPalette(leave, own);
    if (profile.windowTitle) leave += "\x1b[23;0t";  // XTWINOPS: pop them
    leave += "\x1b[0m";
    leave += profile.renderer.cursor == CursorControl::LinuxConsole ? "\x1b[?0c" : "\x1b[0 q";
    leave += "\x1b[?7h";
    leave += kShowCursor;
    leave += "\x1b[?1049l";
    return m;
}

namespace terminal {
namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

// The sequences, built ahead so that a signal handler only writes them
// (the palette's queries and sixteen OSC 4 take about 550 bytes going in,
// the sixteen OSC 104 and the reported colours about 650 going out).
struct Sequence {
    std::array<char, kSequenceCapacity> bytes{};
    std::size_t length = 0;
    bool Set(const std::string& text) {
        if (text.size() > bytes.size()) return false;
        std::memcpy(bytes.data(), text.data(), text.size());
        length = text.size();
        return true;
    }
};

Sequence gEnter;
// Two ways out: the one in force, and the other that a new palette report
// is written into before it takes over, so that a signal arriving meanwhile
// still writes a whole sequence.
Sequence gLeaves[2];
volatile sig_atomic_t gLeaveInForce = 0;
TerminalProfile gProfile;
Sequence gAskSize;  // the window size asked for, and the one it had
Sequence gOldSize;
volatile sig_atomic_t gSizeHonoured = 0;
termios gSaved{};
termios gRaw{};
volatile sig_atomic_t gActive = 0;
volatile sig_atomic_t gOpened = 0;
int gPipe[2] = {-1, -1};

constexpr char kResizedByte = 'W';
constexpr char kContinuedByte = 'C';

// Every signal whose default action ends the process: sent from another
// shell (kill -USR1), or by a limit (ulimit -t, -f), each would otherwise
// leave the terminal raw on the alternate screen. Not SIGPROF: a profiler's
// clock, whose handler is the profiler's own.
constexpr auto kEndingSignals =
    std::to_array<int>({SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGXCPU, SIGXFSZ});
constexpr auto kCrashSignals = std::to_array<int>({SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS});

// A stack for the crash handler, so that a stack overflow can still restore.
constexpr std::size_t kSignalStackSize = 64 * 1024;
alignas(16) char gSignalStack[kSignalStackSize];

// Writes everything, async-signal-safe; gives up on a real error.
void WriteAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(kOut, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{kOut, POLLOUT, 0};
            ::poll(&p, 1, 100);
            continue;
        }
        return;
    }
}

void SetTermios(const termios& t) {
    while (::tcsetattr(kIn, TCSANOW, &t) != 0 && errno == EINTR) {
    }
}

void Notify(char byte) {
    if (gPipe[1] >= 0) {
        const ssize_t ignored = ::write(gPipe[1], &byte, 1);  // a full pipe already says it
        (void)ignored;
    }
}

void OnEnding(int signal) {
    // SA_RESETHAND put the default action back; it runs when this returns.
    const int saved = errno;
    Restore();
    ::raise(signal);
    errno = saved;
}

void OnStop(int) {
    const int saved = errno;
    Restore();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGTSTP, &dfl, nullptr);
    sigset_t stop;
    ::sigemptyset(&stop);
    ::sigaddset(&stop, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    ::raise(SIGTSTP);  // stops here until SIGCONT
    // Continued, or never stopped (an orphaned process group discards the
    // stop): either way the terminal must be taken back.
    Notify(kContinuedByte);
    struct sigaction again {};
    again.sa_handler = OnStop;
    ::sigemptyset(&again.sa_mask);
    again.sa_flags = SA_RESTART;
    ::sigaction(SIGTSTP, &again, nullptr);
    errno = saved;
}

void OnContinue(int) {
    const int saved = errno;
    Notify(kContinuedByte);
    errno = saved;
}

void OnResize(int) {
    const int saved = errno;
    Notify(kResizedByte);
    errno = saved;
}

void Install(int signal, void (*handler)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    ::sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    ::sigaction(signal, &sa, nullptr);
}

void RestoreAtExit() { Restore(); }

// An exception no one catches: the terminal given back first, so that what
// the runtime's own handler then writes (the exception and its what())
// stands on the main screen and not on the alternate one, gone with it.
std::terminate_handler gRuntimeTerminate = nullptr;

[[noreturn]] void RestoreAtTerminate() {
    Restore();
    if (gRuntimeTerminate != nullptr) gRuntimeTerminate();
    std::abort();
}

}  // namespace

bool Open(const TerminalProfile& profile) {
    if (gOpened) return true;
    if (::tcgetattr(kIn, &gSaved) != 0) return false;
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;

    gRaw = gSaved;
    // Input: CR stays CR, no flow control, no break signal, eight bits.
    gRaw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | BRKINT | ISTRIP | INPCK);
    // Local: no echo, no line editing, no signals from keys, no literal-next.
    gRaw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    gRaw.c_cflag |= CS8;
    gRaw.c_cc[VMIN] = 1;  // a read after poll returns what is there
    gRaw.c_cc[VTIME] = 0;
    const ModeSequences sequences = ModeSequencesFor(profile);
    gProfile = profile;
    if (!gEnter.Set(sequences.enter) || !gLeaves[gLeaveInForce].Set(sequences.leave)) {
        errno = E2BIG;
        return false;
    }

    stack_t stack{};
    stack.ss_sp = gSignalStack;
    stack.ss_size = sizeof gSignalStack;
    ::sigaltstack(&stack, nullptr);
    for (int s : kEndingSignals) Install(s, OnEnding, SA_RESETHAND);
    for (int s : kCrashSignals) Install(s, OnEnding, SA_RESETHAND | SA_ONSTACK);
    Install(SIGTSTP, OnStop, SA_RESTART);
    Install(SIGCONT, OnContinue, SA_RESTART);
    Install(SIGWINCH, OnResize, SA_RESTART);
    std::atexit(RestoreAtExit);
    gRuntimeTerminate = std::set_terminate(RestoreAtTerminate);
    gOpened = 1;
    Enter();
    return true;
}

void Enter() {
    if (!gOpened) return;
    SetTermios(gRaw);
    WriteAll(gEnter.bytes.data(), gEnter.length);
    if (gSizeHonoured) WriteAll(gAskSize.bytes.data(), gAskSize.length);
    gActive = 1;
}

void Restore() {
    if (!gActive) return;
    // Everything first, the flag last: a signal in between restores again.
    const Sequence& leave = gLeaves[gLeaveInForce];
    WriteAll(leave.bytes.data(), leave.length);
    if (gSizeHonoured) WriteAll(gOldSize.bytes.data(), gOldSize.length);
    SetTermios(gSaved);
    gActive = 0;
}

bool Active() { return gActive != 0; }

int SignalFd() { return gPipe[0]; }

Notice ReadNotice() {
    char byte = 0;
    if (gPipe[0] < 0 || ::read(gPipe[0], &byte, 1) != 1) return Notice::None;
    if (byte == kContinuedByte) return Notice::Continued;
    if (byte == kResizedByte) return Notice::Resized;
    return Notice::None;
}

namespace {

std::string SizeSequence(TerminalSize size) {
    return "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.columns) + "t";
}

}  // namespace

void RequestSize(TerminalSize wanted, TerminalSize old) {
    if (!gActive || gSizeHonoured) return;
    if (!gAskSize.Set(SizeSequence(wanted)) || !gOldSize.Set(SizeSequence(old))) return;
    WriteAll(gAskSize.bytes.data(), gAskSize.length);
}

void SizeRequestHonoured() {
    if (gAskSize.length != 0) gSizeHonoured = 1;
}

void KeepOwnPalette(const OwnPalette& own) {
    if (!gOpened) return;
    const sig_atomic_t next = 1 - gLeaveInForce;
    if (gLeaves[next].Set(ModeSequencesFor(gProfile, own).leave)) gLeaveInForce = next;
}

void Write(const char* data, std::size_t size) {
    // Once the terminal has been given back (a signal may do it at any
    // moment), nothing more is drawn on it.
    if (gActive) WriteAll(data, size);
}

}  // namespace terminal
}  // namespace host
