#include "host/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace host {

TerminalProfile ProfileFor(std::string_view term, std::string_view colourTerm, bool mouse) {
    TerminalProfile p;
    p.mouse = mouse;
    const bool linuxConsole = term == "linux";
    p.extendedKeys = !linuxConsole && !term.empty() && term != "dumb";
    p.applicationKeypad = !linuxConsole;
    p.renderer.cursor = linuxConsole ? CursorControl::LinuxConsole : CursorControl::Decscusr;
    p.renderer.colours =
        (colourTerm == "truecolor" || colourTerm == "24bit") ? ColourDepth::TrueColour : ColourDepth::Sixteen;
    return p;
}

TerminalSize QueryTerminalSize(int fd) {
    winsize ws{};
    if (::ioctl(fd, TIOCGWINSZ, &ws) != 0) return {};
    return {ws.ws_col, ws.ws_row};
}

namespace terminal {
namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

// The sequences, built once so that a signal handler only writes them.
constexpr std::size_t kSequenceCapacity = 256;
struct Sequence {
    std::array<char, kSequenceCapacity> bytes{};
    std::size_t length = 0;
    void Add(const char* text) {
        const std::size_t n = std::strlen(text);
        if (length + n > bytes.size()) return;
        std::memcpy(bytes.data() + length, text, n);
        length += n;
    }
};

Sequence gEnter;
Sequence gLeave;
termios gSaved{};
termios gRaw{};
volatile sig_atomic_t gActive = 0;
volatile sig_atomic_t gOpened = 0;
int gPipe[2] = {-1, -1};

constexpr char kResizedByte = 'W';
constexpr char kContinuedByte = 'C';

constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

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

void BuildSequences(const TerminalProfile& profile) {
    gEnter = Sequence{};
    gLeave = Sequence{};
    gEnter.Add("\x1b[?1049h");                                // the alternate screen
    gEnter.Add("\x1b[?7l");                                   // no auto-wrap: a write in the last cell never scrolls
    gEnter.Add("\x1b[?25l");                                  // cursor hidden until a frame shows it
    gEnter.Add("\x1b[?2004h");                                // bracketed paste
    if (profile.applicationKeypad) gEnter.Add("\x1b=");       // DECKPAM
    if (profile.mouse) gEnter.Add("\x1b[?1003h\x1b[?1006h");  // any-motion tracking, SGR reports
    if (profile.extendedKeys) {
        gEnter.Add("\x1b[>1u");    // kitty: push "disambiguate escape codes"
        gEnter.Add("\x1b[>4;2m");  // xterm: modifyOtherKeys level 2
    }

    // CAN first: it ends any sequence a frame left half-written.
    gLeave.Add("\x18");
    if (profile.extendedKeys) {
        gLeave.Add("\x1b[<u");   // kitty: pop, on the alternate screen's own stack
        gLeave.Add("\x1b[>4m");  // modifyOtherKeys back to its initial value
    }
    if (profile.mouse) gLeave.Add("\x1b[?1006l\x1b[?1003l");
    gLeave.Add("\x1b[?2004l");
    if (profile.applicationKeypad) gLeave.Add("\x1b>");  // DECKPNM: the numeric keypad
    gLeave.Add("\x1b[0m");
    gLeave.Add(profile.renderer.cursor == CursorControl::LinuxConsole ? "\x1b[?0c" : "\x1b[0 q");
    gLeave.Add("\x1b[?7h");
    gLeave.Add("\x1b[?25h");
    gLeave.Add("\x1b[?1049l");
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
    BuildSequences(profile);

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
    gOpened = 1;
    Enter();
    return true;
}

void Enter() {
    if (!gOpened) return;
    SetTermios(gRaw);
    WriteAll(gEnter.bytes.data(), gEnter.length);
    gActive = 1;
}

void Restore() {
    if (!gActive) return;
    // Everything first, the flag last: a signal in between restores again.
    WriteAll(gLeave.bytes.data(), gLeave.length);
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

void Write(const char* data, std::size_t size) {
    // Once the terminal has been given back (a signal may do it at any
    // moment), nothing more is drawn on it.
    if (gActive) WriteAll(data, size);
}

}  // namespace terminal
}  // namespace host
