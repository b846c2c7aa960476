// A small driver for smoke tests of the real binary in tmux.
//
// Each session has a private tmux server (its own socket in a temporary
// directory of its own, no user configuration, escape-time 0, a fixed
// window size). The program runs
// inside a small shell wrapper that records the terminal settings (stty -g)
// before and after the program, writes the program's pid, prints an end
// marker when the program is gone and then holds the pane until told to
// finish, so that the pane's modes (alternate screen, cursor, mouse) can be
// read while the pane is still alive. The pane is kept after it dies
// (remain-on-exit), so its exit status can be read.
//
// Waits are bounded: they watch a tmux control-mode client for activity and
// look again at least every few tens of milliseconds, up to a limit. That is
// a safety net for a smoke test, not a timing assertion.
#pragma once

#include <sys/types.h>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/temp_directory.h"

namespace mvtest {

inline constexpr std::chrono::milliseconds kTmuxWaitLimit{15000};

class TmuxSession {
public:
    // True when a tmux binary can be run.
    static bool Available();

    TmuxSession();
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Starts `program` with `arguments` in a window of `columns` x `rows`,
    // in `directory`, with only TERM (tmux's own) and `environment`
    // ("NAME=value") in its environment. False when tmux refused.
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, const std::string& directory, int columns = 80,
               int rows = 25);

    // Types `text` literally; presses a key by its tmux name ("Down", "Escape", "Enter", "F1", "C-h").
    void SendText(const std::string& text);
    void SendKey(const std::string& name);
    // Makes the window (and the program's terminal) `columns` x `rows`.
    bool Resize(int columns, int rows);

    // The pane's visible text, one line per row; with escape sequences for
    // the attributes when `attributes` is set.
    std::string Capture(bool attributes = false);
    // Waits until the pane shows `text`; false when the limit passed first.
    bool WaitForText(const std::string& text, std::chrono::milliseconds limit = kTmuxWaitLimit);
    // Waits until `condition` holds; false when the limit passed first.
    bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kTmuxWaitLimit);

    // A tmux format of the pane, as display-message -p gives it ("#{alternate_on}").
    std::string Format(const std::string& format);

    // The program's pid, once it has started (waits for it), or -1.
    pid_t ProgramPid();
    // Waits until the program is gone (the wrapper's end marker shows).
    bool WaitForProgramEnd(std::chrono::milliseconds limit = kTmuxWaitLimit);

    // How the program left the terminal; read after WaitForProgramEnd.
    struct TerminalState {
        std::string sttyBefore;  // termios settings before the program, stty -g
        std::string sttyAfter;   // and after it
        bool alternateScreen = true;
        bool cursorVisible = false;
        bool mouseReporting = true;
        bool applicationCursorKeys = true;
        bool applicationKeypad = true;
    };
    TerminalState StateAfterProgram();

    // Lets the wrapper end and returns the program's exit status as the
    // shell reports it (128 + n for a signal n), or nothing when the pane
    // did not die within the limit.
    std::optional<int> Finish(std::chrono::milliseconds limit = kTmuxWaitLimit);

    static constexpr const char* kEndMarker = "[mvtest: the program has ended]";
    // The pane's title, set by the wrapper before the program starts.
    static constexpr const char* kShellTitle = "mvtest shell";

private:
    struct CommandResult {
        int status = -1;
        std::string output;
    };
    CommandResult Tmux(const std::vector<std::string>& arguments);
    std::string StateFile(const std::string& name) const { return state_.File(name); }
    void StartControlClient();
    void StopControlClient();
    // Waits up to `slice` for the control client to report activity.
    void AwaitActivity(std::chrono::milliseconds slice);

    std::string socket_;                  // path of the server's socket (tmux -S)
    TempDirectory state_{"mvtest-tmux"};  // the server's socket, the wrapper script
    bool started_ = false;
    pid_t controlPid_ = -1;
    int controlInput_ = -1;   // kept open: the control client ends when it closes
    int controlOutput_ = -1;  // its notifications, read only to learn that something happened
};

}  // namespace mvtest
