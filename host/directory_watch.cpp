#include "host/directory_watch.h"

#include <sys/inotify.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace host {
namespace {

// Everything that can make a missing file appear, or a test fail
// differently: names added, removed and renamed, a file written or its
// attributes changed; and the directory itself removed or moved.
constexpr uint32_t kChangesAtOnce =
    IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr uint32_t kNameAppeared = IN_CREATE;
constexpr uint32_t kWatchEnded = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

// File systems whose changes made on another computer the kernel never
// hears of (their magic numbers, from statfs(2)).
constexpr unsigned long kRemoteFileSystems[] = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x73757245,  // Coda
    0x5346414F,  // AFS
    0x6B414653,  // kAFS
    0x00C36400,  // Ceph
    0x01021997,  // 9P
    0x65735546,  // FUSE: sshfs among others
    0x564C,      // NCP
};

bool Remote(const std::string& directory) {
    struct statfs about {};
    if (::statfs(directory.c_str(), &about) != 0) return true;  // cannot tell: not trusted
    for (const unsigned long magic : kRemoteFileSystems) {
        if (static_cast<unsigned long>(about.f_type) == magic) return true;
    }
    return false;
}

}  // namespace

DirectoryWatch::~DirectoryWatch() {
    if (fd_ >= 0) ::close(fd_);
}

void DirectoryWatch::Stop() {
    if (watching_) ::inotify_rm_watch(fd_, watch_);
    watching_ = false;
    watch_ = -1;
    directory_.clear();
    settleUntil_.reset();
}

bool DirectoryWatch::Watch(const std::string& directory) {
    if (watching_ && directory == directory_) return true;
    Stop();
    if (directory.empty() || Remote(directory)) return directory.empty();
    if (fd_ < 0) fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return false;
    watch_ = ::inotify_add_watch(fd_, directory.c_str(), kChangesAtOnce | kNameAppeared | IN_ONLYDIR);
    if (watch_ < 0) return false;
    watching_ = true;
    directory_ = directory;
    return true;
}

bool DirectoryWatch::TakeChanges(MonotonicTime now) {
    bool changed = false;
    bool appeared = false;
    bool ended = false;
    alignas(inotify_event) char notices[4096];
    while (fd_ >= 0) {
        const ssize_t n = ::read(fd_, notices, sizeof notices);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            const auto* notice = reinterpret_cast<const inotify_event*>(notices + at);
            // Notices of an earlier watch may still be queued.
            if (watching_ && notice->wd == watch_) {
                changed = changed || (notice->mask & kChangesAtOnce) != 0;
                appeared = appeared || (notice->mask & kNameAppeared) != 0;
                ended = ended || (notice->mask & kWatchEnded) != 0;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
        }
    }
    if (ended) {
        // The kernel has dropped a watch on a directory that is gone.
        watching_ = false;
        watch_ = -1;
        directory_.clear();
        changed = true;
    }
    if (appeared && !changed && !settleUntil_) settleUntil_ = now + kSettleMs;
    if (settleUntil_ && (changed || now >= *settleUntil_)) {
        settleUntil_.reset();
        changed = true;
    }
    return changed;
}

}  // namespace host
