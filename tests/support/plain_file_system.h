// A plain POSIX host::FileSystem for the scripted host: every call goes
// straight to the kernel and reports failure as -errno. The terminal host
// has its own; this one keeps the test harness independent of it.
#pragma once

#include "host/file_system.h"

namespace mvtest {

class PlainFileSystem final : public host::FileSystem {
public:
    int Open(const std::string& path, host::OpenMode mode) override;
    int Create(const std::string& path) override;
    long Read(int fd, void* buffer, std::size_t count) override;
    long Write(int fd, const void* buffer, std::size_t count) override;
    long long Seek(int fd, long long offset, int whence) override;
    int Flush(int fd) override;
    int Truncate(int fd, unsigned long long length) override;
    int Close(int fd) override;
    int Status(const std::string& path, host::FileStatus& status) override;
    int List(const std::string& directory, std::vector<host::DirectoryEntry>& entries) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Remove(const std::string& path) override;
};

}  // namespace mvtest
