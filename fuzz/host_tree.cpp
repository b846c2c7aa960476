/*
 * Records a directory tree on the host as a map from path to entry, and turns a path into the one
 * spelling that names its place in such a tree. The walk looks at entries with lstat, so links are
 * recorded as links and not entered. Path resolution keeps a stack of components still to visit
 * and asks the file system about each one, splicing in link targets as it meets them. Snapshot
 * keys begin with the base as given, so they compare with resolved places only when that base is
 * itself a real path.
 */
#include "fuzz/host_tree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "fuzz/fuzz_machine.h"

namespace fuzz {
namespace {

constexpr unsigned kPermissionBits = 07777;
// Links followed before giving up, as the kernel's own limit (MAXSYMLINKS).
constexpr int kLinkLimit = 40;

// `st` must come from lstat: with stat the link branch could not be reached. Anything but a link,
// directory or regular file keeps the default kind.
TreeEntry EntryOf(const std::string& path, const struct stat& st) {
    TreeEntry entry;
    entry.permissions = static_cast<unsigned>(st.st_mode) & kPermissionBits;
    entry.device = static_cast<uint64_t>(st.st_dev);
    entry.inode = static_cast<uint64_t>(st.st_ino);
    if (S_ISLNK(st.st_mode)) {
        entry.kind = EntryKind::Link;
        std::error_code ignored;
        // A link that cannot be read gets an empty target instead of an exception.
        entry.linkTarget = std::filesystem::read_symlink(path, ignored).string();
        entry.permissions = 0;  // a link's own mode means nothing on Linux
    } else if (S_ISDIR(st.st_mode)) {
        entry.kind = EntryKind::Directory;
    } else if (S_ISREG(st.st_mode)) {
        entry.kind = EntryKind::File;
        entry.content = ReadHostFile(path);
        entry.names = static_cast<uint64_t>(st.st_nlink);
    }
    return entry;
}

// A directory that cannot be opened adds nothing. `skipped` is matched as text, so its paths must
// be spelled as the iterator builds them from the base.
void Walk(const std::string& directory, const std::vector<std::string>& skipped, TreeSnapshot& snapshot) {
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(directory, error)) {
        const std::string path = item.path().string();
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        snapshot[path] = EntryOf(path, st);
        const bool skip = std::find(skipped.begin(), skipped.end(), path) != skipped.end();
        // A skipped directory still has its own entry; only its contents are left out.
        if (S_ISDIR(st.st_mode) && !skip) Walk(path, skipped, snapshot);
    }
}

// Components of `path` (after `from`), last first.
void PushComponents(const std::string& path, std::size_t from, std::vector<std::string>& pending) {
    std::vector<std::string> components;
    std::size_t start = from;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    // `pending` is a stack whose back is visited next, so a link's target is used up before the
    // rest of the path. "/a//b" pushes b, then a; empty components are dropped.
    pending.insert(pending.end(), components.rbegin(), components.rend());
}

std::string ParentOf(const std::string& real) {
    const std::size_t slash = real.rfind('/');
    // The parent of "/" is "/", so ".." cannot climb above the root.
    return slash == 0 || slash == std::string::npos ? "/" : real.substr(0, slash);
}

// The real path of the directory `path` (absolute), as realpath(3) would
// give it, each component looked at once: from `realBase` on when the path
// lies below it. Nothing when a component is missing, not a directory, or
// links loop.
std::optional<std::string> RealPath(const std::string& path, const std::string& realBase) {
    std::vector<std::string> pending;
    std::string resolved = "/";
    // `realBase` is taken as already resolved; its own components are not looked at.
    if (IsWithin(path, realBase)) {
        resolved = realBase;
        PushComponents(path, realBase.size(), pending);
    } else {
        PushComponents(path, 0, pending);
    }
    int hops = 0;
    while (!pending.empty()) {
        const std::string component = pending.back();
        pending.pop_back();
        if (component == ".") continue;
        if (component == "..") {
            resolved = ParentOf(resolved);
            continue;
        }
        const std::string candidate = resolved == "/" ? resolved + component : resolved + "/" + component;
        struct stat st {};
        if (::lstat(candidate.c_str(), &st) != 0) return std::nullopt;
        if (S_ISLNK(st.st_mode)) {
            if (++hops > kLinkLimit) return std::nullopt;
            std::error_code unreadable;
            const std::string target = std::filesystem::read_symlink(candidate, unreadable).string();
            if (unreadable || target.empty()) return std::nullopt;
            // A relative target goes on from the directory holding the link, as `resolved` has not
            // moved yet: in "/a", a link to "../b" leads to "/b".
            if (target.front() == '/') resolved.assign(1, '/');  // not "/": a false -Wrestrict from GCC 12
            PushComponents(target, 0, pending);
            continue;
        }
        // This holds for the last component too, so a path to a regular file gives nothing.
        if (!S_ISDIR(st.st_mode)) return std::nullopt;
        resolved = candidate;
    }
    return resolved;
}

}  // namespace

TreeSnapshot SnapshotTree(const std::string& base, const std::vector<std::string>& skipped) {
    TreeSnapshot snapshot;
    Walk(base, skipped, snapshot);
    return snapshot;
}

bool IsWithin(const std::string& path, const std::string& root) {
    if (path == root) return true;
    // The separator test keeps "/a/bc" out of "/a/b".
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
           (root.back() == '/' || path[root.size()] == '/');
}

std::string PlaceOf(const std::string& path, const std::string& realBase) {
    const std::filesystem::path given(path);
    const std::string name = given.filename().string();
    if (name.empty() || name == "." || name == "..") {
        // The path names a directory through its own dots: its real path.
        if (const std::optional<std::string> real = RealPath(path, realBase)) return *real;
        return given.lexically_normal().string();
    }
    // Only the parent is resolved: a final link stands for itself, and the name need not exist.
    const std::optional<std::string> directory = RealPath(given.parent_path().string(), realBase);
    if (!directory) return given.lexically_normal().string();
    return *directory == "/" ? *directory + name : *directory + "/" + name;
}

}  // namespace fuzz
