/*
 * Drives a program in a detached tmux server by running the tmux command line once per request.
 * Tmux() sends each request through RunProgram, which forks, collects the output and reaps the
 * child. Start() writes the wrapper script, opens the session and attaches a control-mode client,
 * whose output merely wakes WaitUntil() early. Wrapper and class share the state directory, where
 * the pid and stty files appear. StateAfterProgram() belongs between WaitForProgramEnd() and
 * Finish(), because Finish() releases the wrapper and the pane's terminal closes.
 */
#include "tests/support/tmux.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mvtest {
namespace {

// How long one look waits for activity at most.
constexpr std::chrono::milliseconds kLookInterval{50};
// One fixed name is enough, since each session talks to a server on its own socket.
constexpr const char* kSessionName = "mvtest";

// The wrapper: the terminal settings before and after, the program's pid,
// an end marker, and a pane held open until a line comes. Arguments: the
// state directory, then the environment entries and the program's argv.
constexpr const char* kWrapperScript =
    "state=$1; shift\n"
    "printf '\\033]2;%s\\007' 'mvtest shell'\n"
    "stty -g > \"$state/stty.before\" 2>/dev/null\n"
    "sh -c 'echo $$ > \"$0/pid.tmp\" && mv \"$0/pid.tmp\" \"$0/pid\"; exec env -i TERM=\"$TERM\" \"$@\"' "
    "\"$state\" \"$@\"\n"
    "echo $? > \"$state/status\"\n"
    "stty -g > \"$state/stty.after\" 2>/dev/null\n"
    "printf '\\n%s\\n' '[mvtest: the program has ended]'\n"
    "read ignored\n"
    "exit \"$(cat \"$state/status\")\"\n";

// A file that cannot be opened reads as an empty string. Line ends at the end are dropped, so two
// stty -g results compare by their settings alone.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string contents = text.str();
    while (!contents.empty() && (contents.back() == '\n' || contents.back() == '\r')) contents.pop_back();
    return contents;
}

// Runs `argv` with stdin from /dev/null and returns its exit status and
// what it printed.
struct Ran {
    // Stays -1 when the pipe or the fork fails, and is -1 too for a child ended by a signal.
    int status = -1;
    std::string output;
};

// `argv` must hold at least the program's name. Stderr is not captured, so tmux's complaints go to
// the test's own stderr.
Ran RunProgram(const std::vector<std::string>& argv) {
    Ran ran;
    int out[2] = {-1, -1};
    if (::pipe2(out, O_CLOEXEC) != 0) return ran;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return ran;
    }
    if (pid == 0) {
        // Tests run inside tmux must not look like a nested client.
        ::unsetenv("TMUX");
        const int nothing = ::open("/dev/null", O_RDONLY);
        if (nothing >= 0) ::dup2(nothing, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        // execvp wants a null-terminated array of pointers; the strings stay owned by `argv`,
        // which outlives the call.
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // Reads to end of file before waiting: a child with more output than the pipe holds would
    // otherwise block for ever. The end comes only once no write end is open, hence the parent
    // closes its own copy first.
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(out[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        ran.output.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

// Without a tmux binary the exec fails and the child exits with 127, so this gives false.
bool TmuxSession::Available() { return RunProgram({"tmux", "-V"}).status == 0; }

// Set in the body because socket_ is declared before state_: a member initializer would use the
// directory before it exists.
TmuxSession::TmuxSession() {
    // The server's socket lives in the session's own directory: unique, and
    // gone with it (tmux leaves its socket file behind when it ends).
    socket_ = StateFile("tmux.socket");
}

// The members outlive this body, so the directory with the socket is still there when kill-server
// needs it.
TmuxSession::~TmuxSession() {
    StopControlClient();
    if (started_) Tmux({"kill-server"});
}

TmuxSession::CommandResult TmuxSession::Tmux(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {"tmux", "-u", "-f", "/dev/null", "-S", socket_};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const Ran ran = RunProgram(argv);
    return CommandResult{ran.status, ran.output};
}

// The wrapper takes the state directory as $1 and hands the rest to env -i. With environment
// {"A=b"}, program "/bin/x" and argument "y", tmux runs: sh run.sh STATE A=b /bin/x y. A failed
// start leaves started_ false, so it may be tried again.
bool TmuxSession::Start(const std::string& program, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment, const std::string& directory, int columns,
                        int rows) {
    if (started_) return false;
    const std::string wrapper = StateFile("run.sh");
    {
        // The enclosing block closes the stream, which flushes the script before the shell reads
        // it.
        std::ofstream script(wrapper);
        script << kWrapperScript;
        if (!script) return false;
    }
    std::vector<std::string> command = {"new-session", "-d",
                                        "-s",          kSessionName,
                                        "-x",          std::to_string(columns),
                                        "-y",          std::to_string(rows),
                                        "-c",          directory,
                                        "--",          "sh",
                                        wrapper,       state_.Path()};
    command.insert(command.end(), environment.begin(), environment.end());
    command.push_back(program);
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Options follow in the same command list, before the server's loop can
    // notice the pane's end.
    for (const char* option : {"remain-on-exit on", "escape-time 0", "window-size manual", "status off"}) {
        const std::string text = option;
        // "escape-time 0" becomes the arguments "escape-time" and "0"; the separate ";" tells tmux
        // that a new command begins.
        const std::size_t space = text.find(' ');
        command.insert(command.end(), {";", "set-option", "-g", text.substr(0, space), text.substr(space + 1)});
    }
    started_ = Tmux(command).status == 0;
    if (started_) StartControlClient();
    return started_;
}

// Failure here does not fail Start(): the members stay -1 and AwaitActivity() falls back to plain
// sleeping.
void TmuxSession::StartControlClient() {
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    // Close-on-exec keeps these ends out of tmux commands started later; an inherited write end
    // would keep the client's stdin open after the parent closes its own.
    if (::pipe2(input, O_CLOEXEC) != 0) return;
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return;
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::unsetenv("TMUX");
        ::dup2(input[0], STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        const int nothing = ::open("/dev/null", O_WRONLY);
        if (nothing >= 0) ::dup2(nothing, STDERR_FILENO);
        ::execlp("tmux", "tmux", "-u", "-f", "/dev/null", "-S", socket_.c_str(), "-C", "attach-session", "-t",
                 kSessionName, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    if (pid < 0) {
        ::close(input[1]);
        ::close(output[0]);
        return;
    }
    ::fcntl(output[0], F_SETFL, ::fcntl(output[0], F_GETFL) | O_NONBLOCK);
    controlPid_ = pid;
    controlInput_ = input[1];
    controlOutput_ = output[0];
}

// Can be called without a client or twice, as the descriptors and pid go back to -1.
void TmuxSession::StopControlClient() {
    if (controlInput_ >= 0) ::close(controlInput_);
    if (controlOutput_ >= 0) ::close(controlOutput_);
    controlInput_ = controlOutput_ = -1;
    // The test matters: kill() with pid -1 would signal every process the user may signal.
    if (controlPid_ > 0) {
        ::kill(controlPid_, SIGTERM);
        int status = 0;
        while (::waitpid(controlPid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    controlPid_ = -1;
}

void TmuxSession::AwaitActivity(std::chrono::milliseconds slice) {
    // A negative timeout would make poll wait without end, so it is raised to 0.
    const int timeoutMs = static_cast<int>(std::max<long long>(0, slice.count()));
    if (controlOutput_ < 0) {
        // No control client: look again after the slice.
        ::poll(nullptr, 0, timeoutMs);
        return;
    }
    pollfd watch{controlOutput_, POLLIN, 0};
    if (::poll(&watch, 1, timeoutMs) <= 0) return;
    // Drains and discards what has come, or the next poll would return at once for old output. The
    // descriptor is non-blocking, so the loop ends when nothing is left.
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(controlOutput_, chunk, sizeof chunk);
        if (got > 0) continue;
        if (got < 0 && errno == EINTR) continue;
        if (got == 0) {
            // The control client has gone: from now on, look at intervals.
            ::close(controlOutput_);
            // controlPid_ stays set, so StopControlClient() still reaps the process.
            controlOutput_ = -1;
        }
        break;
    }
}

// The condition is tested at least once, even with a limit of 0, and again after the last wait.
// With a limit of 120 ms and no activity, it is tested at about 0, 50, 100 and 120 ms.
bool TmuxSession::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto giveUpAt = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition()) return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(giveUpAt - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        AwaitActivity(std::min(left, kLookInterval));
    }
}

// The "--" lets the text begin with a dash without being taken for an option.
void TmuxSession::SendText(const std::string& text) { Tmux({"send-keys", "-t", kSessionName, "-l", "--", text}); }

void TmuxSession::SendKey(const std::string& name) { Tmux({"send-keys", "-t", kSessionName, name}); }

bool TmuxSession::Resize(int columns, int rows) {
    return Tmux({"resize-window", "-t", kSessionName, "-x", std::to_string(columns), "-y", std::to_string(rows)})
               .status == 0;
}

std::string TmuxSession::Capture(bool attributes) {
    std::vector<std::string> command = {"capture-pane", "-p", "-t", kSessionName};
    if (attributes) command.push_back("-e");
    return Tmux(command).output;
}

// Rows are captured as separate lines, so text that wraps onto the next row is not found.
bool TmuxSession::WaitForText(const std::string& text, std::chrono::milliseconds limit) {
    return WaitUntil([&] { return Capture().find(text) != std::string::npos; }, limit);
}

std::string TmuxSession::Format(const std::string& format) {
    return Trimmed(Tmux({"display-message", "-p", "-t", kSessionName, format}).output);
}

pid_t TmuxSession::ProgramPid() {
    // The wrapper renames pid.tmp to pid, so the file is complete once it is visible. Its inner
    // shell writes its own pid and then execs, so the program keeps that number.
    const std::string file = StateFile("pid");
    if (!WaitUntil([&] { return ::access(file.c_str(), R_OK) == 0; })) return -1;
    const std::string text = ReadWholeFile(file);
    return text.empty() ? -1 : static_cast<pid_t>(std::atol(text.c_str()));
}

// The wrapper prints the marker after writing stty.after, so that file can be read once this
// returns true.
bool TmuxSession::WaitForProgramEnd(std::chrono::milliseconds limit) { return WaitForText(kEndMarker, limit); }

TmuxSession::TerminalState TmuxSession::StateAfterProgram() {
    TerminalState state;
    state.sttyBefore = ReadWholeFile(StateFile("stty.before"));
    state.sttyAfter = ReadWholeFile(StateFile("stty.after"));
    std::istringstream flags(
        Format("#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{keypad_cursor_flag} #{keypad_flag}"));
    // If the flags cannot all be parsed, the defaults of TerminalState remain, which describe a
    // terminal not restored. "0 1 0 0 0" gives a visible cursor and everything else off.
    int alternate = 1, cursor = 0, mouse = 1, cursorKeys = 1, keypad = 1;
    if (flags >> alternate >> cursor >> mouse >> cursorKeys >> keypad) {
        state.alternateScreen = alternate != 0;
        state.cursorVisible = cursor != 0;
        state.mouseReporting = mouse != 0;
        state.applicationCursorKeys = cursorKeys != 0;
        state.applicationKeypad = keypad != 0;
    }
    return state;
}

std::optional<int> TmuxSession::Finish(std::chrono::milliseconds limit) {
    // A line feed ends the wrapper's read whatever the terminal's modes.
    SendKey("C-j");
    // tmux marks the pane dead when its terminal closes, and learns the
    // status only once it has reaped the process. Built with libutempter,
    // tmux can miss that SIGCHLD (it arrives while utempter's own handler
    // is in place, tmux issue 311), leaving the pane a zombie with no
    // status; another SIGCHLD makes it reap, as its maintainers advise.
    std::string status;
    const bool ended = WaitUntil(
        [&] {
            // "0:" is a live pane, "1:" a dead one whose status is not known yet, and "1:3" a dead
            // one with status 3.
            status = Format("#{pane_dead}:#{pane_dead_status}");
            if (status == "1:") {
                const long server = std::atol(Format("#{pid}").c_str());
                // atol gives 0 for empty text, and kill() with 0 would signal the test's own
                // process group.
                if (server > 0) ::kill(static_cast<pid_t>(server), SIGCHLD);
                return false;
            }
            return status.size() > 2 && status.compare(0, 2, "1:") == 0;
        },
        limit);
    if (!ended) {
        std::fprintf(stderr, "tmux: the pane did not end (pane_dead:pane_dead_status \"%s\"); it shows:\n%s\n",
                     status.c_str(), Capture().c_str());
        return std::nullopt;
    }
    // Skips the "1:" in front, so "1:130" gives 130.
    return std::atoi(status.c_str() + 2);
}

}  // namespace mvtest
