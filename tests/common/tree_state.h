// What a directory tree holds, to be compared before and after something
// that must leave it alone: every file and directory under it with its
// bytes, permissions and modification time to the nanosecond. A file made,
// removed, renamed, written (even with the same bytes) or touched shows.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace mvtest {

struct EntryState {
    bool directory = false;
    std::vector<uint8_t> bytes;  // a file's; none for a directory
    unsigned mode = 0;           // the permission bits
    long long modifiedNs = 0;    // since the epoch

    bool operator==(const EntryState&) const = default;
};

// By path from the root ("PRINTERS/EPSON9.MVP"); the root itself is "".
using TreeState = std::map<std::string, EntryState>;

// The state of the tree at `root` (symbolic links are not followed).
TreeState StateOfTree(const std::string& root);

// For failure messages: one line per entry.
std::ostream& operator<<(std::ostream& out, const TreeState& tree);

}  // namespace mvtest
