/*
 * Walks the directories of a set of drives and follows the symbolic links found there one hop at a
 * time, recording which places they pass and where they end. A directory reached outside the
 * drives joins the same work list, so links inside it are followed too. The queries then answer
 * from what the walk recorded.
 */
#include "fuzz/link_reach.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "fuzz/host_tree.h"

namespace fuzz {
namespace {

// Links followed before giving up, as the kernel's own limit (MAXSYMLINKS).
constexpr int kLinkLimit = 40;

std::string DirectoryOf(const std::string& place) { return std::filesystem::path(place).parent_path().string(); }

}  // namespace

void LinkReach::Merge(const LinkReach& other) {
    files.insert(other.files.begin(), other.files.end());
    sharedFiles.insert(other.sharedFiles.begin(), other.sharedFiles.end());
    directories.insert(other.directories.begin(), other.directories.end());
    passed.insert(other.passed.begin(), other.passed.end());
    // Roots are a vector, so duplicates are kept out by hand; the sets above do it themselves.
    for (const std::string& root : other.roots) {
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
}

bool LinkReach::Inside(const std::string& place) const {
    const auto within = [&](const std::string& root) { return IsWithin(place, root); };
    return std::any_of(roots.begin(), roots.end(), within) ||
           std::any_of(directories.begin(), directories.end(), within);
}

bool LinkReach::NearLinkedFile(const std::string& place) const {
    const std::string directory = DirectoryOf(place);
    // With /a/b/f linked, /a/b/f, /a/b/g and /a/b itself match, while /a/b/c/g and /a do not.
    return std::any_of(files.begin(), files.end(), [&](const std::string& file) {
        return file == place || DirectoryOf(file) == directory || DirectoryOf(file) == place;
    });
}

bool LinkReach::OnLinkChain(const std::string& place) const {
    return std::any_of(passed.begin(), passed.end(),
                       [&](const std::string& hop) { return hop == place || DirectoryOf(hop) == place; });
}

LinkReach ReachOfDrives(const std::vector<std::string>& roots, const std::string& realBase) {
    LinkReach reach;
    reach.roots = roots;
    std::vector<std::string> pending(roots.begin(), roots.end());
    std::set<std::string> walked;
    while (!pending.empty()) {
        const std::string directory = pending.back();
        pending.pop_back();
        // A directory can be queued twice, once by a link and again from its parent; the set has
        // it walked once, which also lets the loop end.
        if (!walked.insert(directory).second) continue;
        std::error_code error;
        // With the error code passed in, a root that cannot be opened gives an empty loop instead
        // of an exception.
        for (const auto& item : std::filesystem::directory_iterator(directory, error)) {
            const std::string path = item.path().string();
            struct stat st {};
            if (::lstat(path.c_str(), &st) != 0) continue;
            if (S_ISDIR(st.st_mode)) {
                pending.push_back(path);
                continue;
            }
            if (S_ISREG(st.st_mode)) {
                if (st.st_nlink > 1) reach.sharedFiles.emplace(st.st_dev, st.st_ino);
                continue;
            }
            if (!S_ISLNK(st.st_mode)) continue;
            std::string place = path;
            std::set<std::string> chain = {place};
            for (int hop = 0; hop < kLinkLimit; ++hop) {
                std::error_code unreadable;
                const std::filesystem::path target = std::filesystem::read_symlink(place, unreadable);
                if (unreadable) break;
                // A relative target counts from the link's own directory: ../f stored in /d/a/l
                // becomes /d/a/../f, which PlaceOf brings to /d/f when no directory on the way is
                // a link.
                place = PlaceOf(target.is_absolute() ? target.string() : DirectoryOf(place) + "/" + target.string(),
                                realBase);
                reach.passed.insert(place);
                if (!chain.insert(place).second) break;  // a loop: it leads nowhere
                struct stat end {};
                if (::lstat(place.c_str(), &end) != 0) break;  // a dangling link
                if (S_ISLNK(end.st_mode)) continue;
                if (S_ISREG(end.st_mode)) reach.files.insert(place);
                // A place inside a root or a directory already recorded is met by the walk itself,
                // so only new ground is queued.
                if (S_ISDIR(end.st_mode) && !reach.Inside(place)) {
                    reach.directories.insert(place);
                    pending.push_back(place);
                }
                break;
            }
        }
    }
    return reach;
}

}  // namespace fuzz
