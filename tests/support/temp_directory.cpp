// Temporary host directories for tests, removed with what they hold.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/scenario.h"

namespace mvtest {

namespace fs = std::filesystem;

TempDirectory::TempDirectory() {
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp fills in the six X's in place, so
    // `pattern` holds the real name afterwards.
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/mvtest-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary directory from " << pattern;
        // path_ stays empty here, which tells the destructor that there is nothing to remove.
        return;
    }
    path_ = pattern;
}

TempDirectory::~TempDirectory() {
    if (path_.empty()) return;
    std::error_code ignored;
    // Files made read-only by a test must not outlive it.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // The owner's bits are added before the iterator steps on, so that a directory without
        // read or search permission can still be entered and emptied.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
}

void TempDirectory::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const fs::path file = fs::path(path_) / name;
    std::error_code ignored;
    // `name` may hold subdirectories ("a/b.txt"). A failure here shows up as a file that cannot be
    // opened below.
    fs::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) ADD_FAILURE() << "cannot write " << file;
}

std::vector<uint8_t> TempDirectory::Read(const std::string& name) const {
    const fs::path file = fs::path(path_) / name;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << file;
        return {};
    }
    // Stream buffer iterators take every byte, white space included. An empty file gives an empty
    // vector too, but without a test failure.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDirectory::Exists(const std::string& name) const {
    std::error_code ignored;
    return fs::exists(fs::path(path_) / name, ignored);
}

std::vector<std::string> TempDirectory::Names() const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(path_, ignored)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting lets tests compare the list directly. Subdirectories
    // appear by name and are not entered.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace mvtest
