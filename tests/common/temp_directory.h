// A fresh directory under the system's temporary directory ($TMPDIR, else
// /tmp), removed with everything in it (read-only files too) when the
// object goes. The one temporary directory of every test program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mvtest {

// Where the directory is made: the system's temporary directory, or memory
// (/dev/shm where the system has it) for tests that make thousands of
// saves, each synced to the disk.
enum class TempPlace : uint8_t { System, Memory };

class TempDirectory {
public:
    // `prefix` names the directory for a reader of /tmp: "<prefix>-XXXXXX".
    // Throws std::runtime_error when no directory can be made.
    explicit TempDirectory(const std::string& prefix = "mvtest", TempPlace place = TempPlace::System);
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& Path() const { return path_; }
    // Host path of a file in it.
    std::string File(const std::string& relative) const { return path_ + "/" + relative; }

    // Write and WriteText make the directories of `relative` first.
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    void WriteText(const std::string& relative, const std::string& text) const;
    // The file's content; a file that cannot be read fails the test and
    // reads as empty.
    std::vector<uint8_t> Read(const std::string& relative) const;
    std::string ReadText(const std::string& relative) const;

    bool Exists(const std::string& relative) const;
    void MakeDirectory(const std::string& relative) const;
    // Takes the write permission from owner, group and others.
    void MakeReadOnly(const std::string& relative) const;
    // The names in the directory `relative` ("" for this one), sorted.
    std::vector<std::string> Names(const std::string& relative = "") const;

private:
    std::string path_;
};

// The lines of the host file `path` (none when it cannot be read).
std::vector<std::string> LinesOf(const std::string& path);

}  // namespace mvtest
