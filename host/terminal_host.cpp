#include "host/terminal_host.h"

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/printable_text.h"
#include "host/wall_clock.h"

namespace host {
namespace {

constexpr int kIn = STDIN_FILENO;
constexpr std::size_t kReadChunk = 4096;
// Bytes taken in one call before the machine gets what they made; more
// stays in the terminal's queue for the next call.
constexpr int kMaxReadsPerWait = 16;
constexpr char kBell = '\a';
// How long the way out waits for the terminal's answers to the questions
// asked on the way in, so that none arrives after the program has gone
// (typed into the shell, or into the word processor). A local terminal
// answers within a millisecond.
constexpr std::chrono::milliseconds kAnswerWaitMs{200};

MonotonicTime MonotonicNow() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

timespec ToTimespec(std::chrono::nanoseconds d) {
    if (d < std::chrono::nanoseconds(0)) d = std::chrono::nanoseconds(0);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(d);
    timespec t{};
    t.tv_sec = static_cast<time_t>(seconds.count());
    t.tv_nsec = static_cast<long>((d - seconds).count());
    return t;
}

InputEvent ResizeEvent(TerminalSize size) {
    InputEvent e;
    e.kind = InputEvent::Kind::Resize;
    e.columns = size.columns;
    e.rows = size.rows;
    return e;
}

// Ends as the signal `ending` would, the terminal given back first: SIGHUP when the
// terminal hung up; SIGINT for Ctrl+C under the too-small notice, as an
// interrupt from the shell would (the terminal is raw, so the key raised
// no signal itself).
[[noreturn]] void EndAsSignalled(int ending) {
    terminal::Restore();
    ::signal(ending, SIG_DFL);
    ::raise(ending);
    std::_Exit(128 + ending);
}

}  // namespace

TerminalHost::TerminalHost(const TerminalProfile& profile, TerminalSize size, uint16_t rows)
    : renderer_(sink_, profile.renderer),
      decoder_(profile.renderer.encoding, profile.lineFeedIsEnter),
      size_(size),
      asksColours_(profile.pcPalette),
      awaitingAnswers_(profile.pcPalette) {
    renderer_.SetTerminalSize(size.columns, size.rows);
    const bool known = size.columns != 0 && size.rows != 0;
    if (known && (size.columns < Renderer::kColumns || size.rows < rows)) {
        asked_ = {std::max(size.columns, Renderer::kColumns), std::max(size.rows, rows)};
        terminal::RequestSize(asked_, size);
    }
}

void TerminalHost::Present(const Frame& frame) {
    renderer_.Present(frame);
    FollowScreenPlace();
}

// Mouse reports are taken relative to where the PC screen now stands.
void TerminalHost::FollowScreenPlace() {
    const Renderer::ScreenPlace place = renderer_.Place();
    MouseTracker::Area area;
    area.firstColumn = static_cast<uint16_t>(place.column + 1);
    area.firstRow = static_cast<uint16_t>(place.row + 1);
    area.columns = Renderer::kColumns;
    area.rows = renderer_.Rows();
    decoder_.SetMouseArea(area);
}

TimeOfDay TerminalHost::Now() { return CurrentTimeOfDay(); }

FileSystem& TerminalHost::Files() { return files_; }

void TerminalHost::Bell() { terminal::Write(&kBell, 1); }

bool TerminalHost::WatchDirectory(const std::string& directory) { return watch_.Watch(directory); }

bool TerminalHost::WaitForInput(const TimeOfDay& deadline, std::vector<InputEvent>& events) {
    const std::size_t before = events.size();
    // The deadline becomes a point on the monotonic clock once, so that a
    // wall clock set back while waiting cannot stretch the wait.
    const MonotonicTime until = MonotonicNow() + Until(CurrentTimeOfDay(), deadline);
    int reads = 0;
    bool drained = false;  // nothing more is waiting to be read just now
    bool changed = false;  // the watched directory changed
    for (;;) {
        const MonotonicTime now = MonotonicNow();
        decoder_.Expire(now, events);
        if (held_.Sieve(!renderer_.ShowingNotice(), events, before)) EndAsSignalled(SIGINT);
        const bool have = events.size() > before || changed;
        const bool due = now >= until;
        if ((have || due) && drained) return have;

        // Block until input, a signal, a change or the next timeout; only
        // look when there is already something to report or the deadline
        // has passed.
        MonotonicTime wake = until;
        if (const auto d = decoder_.Deadline()) wake = std::min(wake, *d);
        if (const auto d = watch_.Deadline()) {
            if (now >= *d) changed = watch_.TakeChanges(now) || changed;
            wake = std::min(wake, *d);
        }
        const timespec timeout = ToTimespec(have || due ? std::chrono::nanoseconds(0) : wake - now);
        // A descriptor of -1 (nothing watched) is passed over by ppoll.
        pollfd fds[3] = {{kIn, POLLIN, 0}, {terminal::SignalFd(), POLLIN, 0}, {watch_.Descriptor(), POLLIN, 0}};
        const int ready = ::ppoll(fds, 3, &timeout, nullptr);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return have;  // nothing was added since the sieve
        }
        if (ready == 0) {
            drained = true;
            continue;
        }
        drained = false;
        if (fds[1].revents & POLLIN) HandleNotices(events);
        if (fds[2].revents & POLLIN) changed = watch_.TakeChanges(MonotonicNow()) || changed;
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            if (!ReadInput(events)) EndAsSignalled(SIGHUP);
            // Enough for one call: the rest waits in the terminal's queue.
            if (++reads >= kMaxReadsPerWait) drained = true;
        }
    }
}

bool TerminalHost::ReadInput(std::vector<InputEvent>& events) {
    uint8_t bytes[kReadChunk];
    ssize_t n = -1;
    do {
        n = ::read(kIn, bytes, sizeof bytes);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && errno == EAGAIN) return true;
    if (n <= 0) return false;  // end of file or EIO: the terminal is gone
    decoder_.Feed(bytes, static_cast<std::size_t>(n), MonotonicNow(), events);
    if (const auto own = decoder_.TakeOwnPalette()) terminal::KeepOwnPalette(*own);
    if (decoder_.TakeAttributesReport()) awaitingAnswers_ = false;
    return true;
}

void TerminalHost::HandleNotices(std::vector<InputEvent>& events) {
    // A stop and its continuation may leave two notices: act once on each kind.
    bool resized = false;
    bool continued = false;
    for (terminal::Notice n = terminal::ReadNotice(); n != terminal::Notice::None; n = terminal::ReadNotice()) {
        resized = resized || n == terminal::Notice::Resized;
        continued = continued || n == terminal::Notice::Continued;
    }
    if (continued) {
        TakeBack(&events);
        InputEvent e;
        e.kind = InputEvent::Kind::Suspend;
        events.push_back(e);
    } else if (resized) {
        Resized(&events);
    }
}

void TerminalHost::Resized(std::vector<InputEvent>* events) {
    const TerminalSize size = QueryTerminalSize(STDOUT_FILENO);
    if (size.columns == size_.columns && size.rows == size_.rows) return;
    size_ = size;
    if (asked_.columns != 0 && size.columns == asked_.columns && size.rows == asked_.rows) {
        terminal::SizeRequestHonoured();
        asked_ = {};
    }
    renderer_.SetTerminalSize(size.columns, size.rows);
    renderer_.Repaint();
    FollowScreenPlace();
    if (events != nullptr) events->push_back(ResizeEvent(size));
}

// The terminal was given away (a stop, a failed exec): take it again and
// show the whole frame.
void TerminalHost::TakeBack(std::vector<InputEvent>* events) {
    terminal::Enter();
    awaitingAnswers_ = asksColours_;
    decoder_.Reset();
    renderer_.Invalidate();
    Resized(events);
    renderer_.Repaint();
}

// Before the terminal is given away: the answers still to come are read
// (the colours among them kept for the way out), for a short while at most.
// Keys typed meanwhile go, as they would with the program.
void TerminalHost::AwaitAnswers() {
    const MonotonicTime until = MonotonicNow() + kAnswerWaitMs;
    std::vector<InputEvent> dropped;
    while (awaitingAnswers_) {
        const MonotonicTime now = MonotonicNow();
        if (now >= until) return;
        const timespec timeout = ToTimespec(until - now);
        pollfd in{kIn, POLLIN, 0};
        const int ready = ::ppoll(&in, 1, &timeout, nullptr);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || !ReadInput(dropped)) return;
        dropped.clear();
    }
}

int TerminalHost::Exec(const ExecRequest& request) {
    std::vector<char*> argv;
    for (const std::string& a : request.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : request.environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    AwaitAnswers();
    std::fflush(nullptr);
    terminal::Restore();
    ::execve(request.hostPath.c_str(), argv.data(), envp.data());
    const int error = errno;
    // The program itself says nothing of it and ends, the screen cleared:
    // the user learns here what could not be started, and why.
    const std::string& name = request.arguments.empty() ? request.hostPath : request.arguments.front();
    execFailure_ =
        PrintableText("mvinst: cannot start " + name + " (" + request.hostPath + "): " + std::strerror(error)) + "\n";
    TakeBack(nullptr);
    return error;
}

void TerminalHost::Exit(int code) {
    AwaitAnswers();
    std::fflush(nullptr);
    terminal::Restore();
    if (!execFailure_.empty()) std::fputs(execFailure_.c_str(), stderr);
    std::exit(code);
}

}  // namespace host
