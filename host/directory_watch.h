// A watch on one host directory, for a machine that waits for a file to
// come there: inotify, where the kernel is told of the directory's changes.
// On a network file system it hears only of the changes made on this
// computer, so such a directory is not watched at all (the waiting program
// then looks again from time to time).
#pragma once

#include <string>

namespace host {

class DirectoryWatch {
public:
    DirectoryWatch() = default;
    ~DirectoryWatch();
    DirectoryWatch(const DirectoryWatch&) = delete;
    DirectoryWatch& operator=(const DirectoryWatch&) = delete;

    // Watches `directory` from now on, in place of any other; an empty name
    // watches nothing. False when it cannot be watched: nothing is then.
    [[nodiscard]] bool Watch(const std::string& directory);
    // What to poll for the changes; -1 while nothing is watched.
    int Descriptor() const { return watching_ ? fd_ : -1; }
    // Takes the notices that came: true when the directory changed. A
    // directory that was removed or moved is no longer watched.
    bool TakeChanges();

private:
    void Stop();

    int fd_ = -1;  // the inotify instance, made on the first watch
    int watch_ = -1;
    bool watching_ = false;
    std::string directory_;
};

}  // namespace host
