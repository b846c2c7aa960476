/*
 * Gives a test its own directory on the host and the file operations it needs inside it. The
 * constructor makes the directory and keeps its path, which the other methods put before their
 * relative names, and the destructor deletes the tree. A failed read, write or permission change
 * is recorded as a test failure and the test runs on; only the constructor throws.
 */
#include "tests/common/temp_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace mvtest {

namespace fs = std::filesystem;

namespace {

constexpr char kMemoryDirectory[] = "/dev/shm";

std::string BaseDirectory(TempPlace place) {
    std::error_code ignored;
    // Without /dev/shm a Memory request falls through to the same choice as System.
    if (place == TempPlace::Memory && fs::is_directory(kMemoryDirectory, ignored)) return kMemoryDirectory;
    const char* base = std::getenv("TMPDIR");
    return base != nullptr && *base != '\0' ? base : "/tmp";
}

}  // namespace

TempDirectory::TempDirectory(const std::string& prefix, TempPlace place) {
    std::string pattern = BaseDirectory(place) + "/" + prefix + "-XXXXXX";
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, and pattern holds the
    // real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary directory from " + pattern);
    }
    path_ = pattern;
}

TempDirectory::~TempDirectory() {
    // Every filesystem call here takes an error code, so that a failed clean-up does not throw out
    // of the destructor.
    std::error_code ignored;
    // Files and directories made read-only by a test must not outlive it.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // The iterator enters a directory only on the next increment, so a locked subdirectory is
        // opened up before it is read.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
}

void TempDirectory::Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    WriteText(relative, std::string(bytes.begin(), bytes.end()));
}

void TempDirectory::WriteText(const std::string& relative, const std::string& text) const {
    const fs::path file = fs::path(path_) / relative;
    std::error_code ignored;
    // An error here needs no check of its own: without the parent directory the open fails, and
    // the test after the write reports it.
    fs::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) ADD_FAILURE() << "cannot write " << file;
}

std::vector<uint8_t> TempDirectory::Read(const std::string& relative) const {
    const std::string text = ReadText(relative);
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string TempDirectory::ReadText(const std::string& relative) const {
    const fs::path file = fs::path(path_) / relative;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << file;
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDirectory::Exists(const std::string& relative) const {
    std::error_code ignored;
    return fs::exists(fs::path(path_) / relative, ignored);
}

void TempDirectory::MakeDirectory(const std::string& relative) const {
    std::error_code error;
    // A directory that already exists is not an error.
    fs::create_directories(fs::path(path_) / relative, error);
    if (error) ADD_FAILURE() << "cannot make " << relative << ": " << error.message();
}

void TempDirectory::MakeReadOnly(const std::string& relative) const {
    std::error_code error;
    fs::permissions(fs::path(path_) / relative,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove,
                    error);
    if (error) ADD_FAILURE() << "cannot make " << relative << " read-only: " << error.message();
}

std::vector<std::string> TempDirectory::Names(const std::string& relative) const {
    std::vector<std::string> names;
    std::error_code ignored;
    // A directory that cannot be opened gives the end iterator, so the result is empty and no
    // failure is recorded.
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(path_) / relative, ignored)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order; sorting lets tests compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> LinesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    // A final newline adds no empty line: "a\nb" and "a\nb\n" both give two lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace mvtest
