// What the host links in a set of drives lead to: the places outside the
// drives that the code working in them may reach, and only through those
// links.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

struct LinkReach {
    std::vector<std::string> roots;  // the drives' roots, real paths
    // Places (see PlaceOf) of the existing files a chain of symbolic links
    // from the drives ends at.
    std::set<std::string> files;
    // Device and inode of every file in the drives that has more than one
    // name (a hard link leads wherever its other names are).
    std::set<std::pair<uint64_t, uint64_t>> sharedFiles;
    // Directories a chain of links from the drives ends at, outside the
    // drives: to the code under test they are directories of the drive.
    std::set<std::string> directories;
    // Every place a chain of links from the drives passes through or ends
    // at, its missing end included.
    std::set<std::string> passed;

    void Merge(const LinkReach& other);
    // `place` is in a drive, or in a directory a link leads to.
    bool Inside(const std::string& place) const;
    // `place` is a file a link leads to, a name beside one, or their
    // directory.
    bool NearLinkedFile(const std::string& place) const;
    // `place` is one a chain of links passes, or its directory.
    bool OnLinkChain(const std::string& place) const;
};

// The reach of the links in the drives whose roots are `roots` (real paths;
// a root that is missing has none); `realBase` as for PlaceOf.
LinkReach ReachOfDrives(const std::vector<std::string>& roots, const std::string& realBase);

}  // namespace fuzz
