// host::FileSystem over POSIX calls: what the machine's MS-DOS model
// reaches of the host's files.
#pragma once

#include "pc/host_file_system.h"

namespace host {

class PosixFileSystem final : public FileSystem {
public:
    [[nodiscard]] int Open(const std::string& path, OpenMode mode) override;
    [[nodiscard]] int Create(const std::string& path) override;
    [[nodiscard]] int CreateNew(const std::string& path) override;
    [[nodiscard]] long Read(int fd, void* buffer, std::size_t count) override;
    [[nodiscard]] long Write(int fd, const void* buffer, std::size_t count) override;
    long long Seek(int fd, long long offset, int whence) override;
    [[nodiscard]] int Flush(int fd) override;
    [[nodiscard]] int Truncate(int fd, unsigned long long length) override;
    [[nodiscard]] int Close(int fd) override;
    [[nodiscard]] int Status(const std::string& path, FileStatus& status) override;
    // Reads with readdir: the C library's buffer of one block of entries
    // is all it holds.
    [[nodiscard]] int OpenDirectory(const std::string& directory, std::unique_ptr<DirectoryStream>& stream) override;
    [[nodiscard]] int Rename(const std::string& from, const std::string& to) override;
    [[nodiscard]] int RenameNoReplace(const std::string& from, const std::string& to) override;
    [[nodiscard]] int Remove(const std::string& path) override;
    [[nodiscard]] int RemoveUnused(const std::string& path) override;
    [[nodiscard]] int FinalPath(const std::string& path, std::string& final) override;
    [[nodiscard]] int CopyAccess(const std::string& model, const std::string& path) override;
    [[nodiscard]] int SyncDirectory(const std::string& directory) override;
};

}  // namespace host
