// A watch on one host directory, for a machine that waits for a file to
// come there: inotify, where the kernel is told of the directory's changes.
// On a network file system it hears only of the changes made on this
// computer, so such a directory is not watched at all (the waiting program
// then looks again from time to time).
//
// A file written and closed, renamed in or out, removed, or given new
// attributes is a change at once. A name that only appeared (a file still
// being written, or a link) is a change a moment later, unless it was
// closed after writing first: a program found half copied could not be
// started.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "host/mouse_tracker.h"

namespace host {

class DirectoryWatch {
public:
    // How long a name that appeared is given to be complete.
    static constexpr std::chrono::milliseconds kSettleMs{200};

    DirectoryWatch() = default;
    ~DirectoryWatch();
    DirectoryWatch(const DirectoryWatch&) = delete;
    DirectoryWatch& operator=(const DirectoryWatch&) = delete;

    // Watches `directory` from now on, in place of any other; an empty name
    // watches nothing. False when it cannot be watched: nothing is then.
    [[nodiscard]] bool Watch(const std::string& directory);
    // What to poll for the changes; -1 while nothing is watched.
    int Descriptor() const { return watching_ ? fd_ : -1; }
    // Takes the notices that came (when Descriptor is readable) and tells
    // whether the directory has changed by `now`. A directory that was
    // removed or moved is no longer watched.
    bool TakeChanges(MonotonicTime now);
    // When a name that appeared becomes a change (TakeChanges then says so).
    std::optional<MonotonicTime> Deadline() const { return settleUntil_; }

private:
    void Stop();

    int fd_ = -1;  // the inotify instance, made on the first watch
    int watch_ = -1;
    bool watching_ = false;
    std::string directory_;
    std::optional<MonotonicTime> settleUntil_;
};

}  // namespace host
