/*
 * Records a directory tree as a map that can be compared with another by ==. StateOfTree enters
 * the root first, then walks everything below it; StateOf fills each value from the entry's status
 * and, for a regular file, its whole contents. The stream operator prints the same map for a
 * failed comparison.
 */
#include "tests/common/tree_state.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace mvtest {
namespace {

constexpr long long kNsPerSecond = 1000000000LL;

EntryState StateOf(const std::filesystem::path& path) {
    EntryState state;
    struct stat status {};
    // lstat describes a symbolic link itself, not its target; when it fails, the entry keeps its
    // default state.
    if (::lstat(path.c_str(), &status) != 0) return state;
    state.directory = S_ISDIR(status.st_mode);
    state.mode = static_cast<unsigned>(status.st_mode & 07777);
    state.modifiedNs = static_cast<long long>(status.st_mtim.tv_sec) * kNsPerSecond + status.st_mtim.tv_nsec;
    if (S_ISREG(status.st_mode)) {
        std::ifstream in(path, std::ios::binary);
        state.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return state;
}

}  // namespace

TreeState StateOfTree(const std::string& root) {
    TreeState tree;
    tree[""] = StateOf(root);
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        tree[std::filesystem::relative(it->path(), root).string()] = StateOf(it->path());
    }
    return tree;
}

std::ostream& operator<<(std::ostream& out, const TreeState& tree) {
    for (const auto& [path, state] : tree) {
        out << "\n  " << (path.empty() ? "." : path) << (state.directory ? "/" : "") << " mode " << std::oct
            << state.mode << std::dec << ", " << state.bytes.size() << " bytes, modified " << state.modifiedNs;
    }
    return out;
}

}  // namespace mvtest
