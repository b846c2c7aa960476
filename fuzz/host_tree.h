// A host tree as it stands, for the harnesses that must tell what the code
// under test changed on the disk: every entry's name, kind, link target,
// content and permission bits, links never followed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fuzz {

enum class EntryKind : uint8_t { File, Directory, Link, Other };

struct TreeEntry {
    EntryKind kind = EntryKind::Other;
    std::string linkTarget;    // a link's, as stored
    std::string content;       // a file's
    unsigned permissions = 0;  // the mode's permission bits
    uint64_t names = 0;        // a file's count of names (hard links)
    uint64_t device = 0;
    uint64_t inode = 0;
    bool SameAs(const TreeEntry& other) const {
        return kind == other.kind && linkTarget == other.linkTarget && content == other.content &&
               permissions == other.permissions;
    }
};

// By absolute path.
using TreeSnapshot = std::map<std::string, TreeEntry>;

// Every entry below `base` (which must be a real path: no links in it),
// except what lies below the directories of `skipped` (which are listed, but
// not entered).
TreeSnapshot SnapshotTree(const std::string& base, const std::vector<std::string>& skipped);

// True when `path` is `root` or lies below it (both absolute and normal).
bool IsWithin(const std::string& path, const std::string& root);

// The directory entry a host path names, as an absolute path without links
// before its last component: its directory's real path and its own name (a
// link there is not followed). For a path whose directory is not there, its
// lexically normal form. `realBase`, a directory known to have no links in
// its path, spares looking at its own components again.
std::string PlaceOf(const std::string& path, const std::string& realBase);

}  // namespace fuzz
