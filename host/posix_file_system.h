// host::FileSystem over POSIX calls: what the machine's MS-DOS model
// reaches of the host's files.
#pragma once

#include "host/file_system.h"

namespace host {

class PosixFileSystem final : public FileSystem {
public:
    int Open(const std::string& path, OpenMode mode) override;
    int Create(const std::string& path) override;
    long Read(int fd, void* buffer, std::size_t count) override;
    long Write(int fd, const void* buffer, std::size_t count) override;
    long long Seek(int fd, long long offset, int whence) override;
    int Flush(int fd) override;
    int Truncate(int fd, unsigned long long length) override;
    int Close(int fd) override;
    int Status(const std::string& path, FileStatus& status) override;
    int List(const std::string& directory, std::vector<DirectoryEntry>& entries) override;
    int ListNames(const std::string& directory, std::vector<std::string>& names) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override;
    int ReadLink(const std::string& path, std::string& target) override;
    int CopyAccess(const std::string& model, const std::string& path) override;
    int SyncDirectory(const std::string& directory) override;
};

}  // namespace host
