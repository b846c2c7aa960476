// A file system that hands every call to another one, asking first whether
// the call is to fail: the one way a test double or a harness lays faults
// over real host files. A double overrides Refusal (and, where it must see
// more, the calls themselves).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "pc/host_file_system.h"

namespace host {

// The calls of the interface, for a double that tells them apart.
enum class FileCall : uint8_t {
    Open,
    Create,
    CreateNew,
    Read,
    Write,
    Seek,
    Flush,
    Truncate,
    Close,
    Status,
    OpenDirectory,
    ReadDirectory,  // each name of an open directory stream
    Rename,
    RenameNoReplace,
    Remove,
    RemoveUnused,
    FinalPath,
    CopyAccess,
    SyncDirectory,
};

class ForwardingFileSystem : public FileSystem {
public:
    explicit ForwardingFileSystem(FileSystem& files) : files_(files) {}

    int Open(const std::string& path, OpenMode mode) override {
        return Refused(FileCall::Open, path) ? refusal_ : files_.Open(path, mode);
    }
    int Create(const std::string& path) override {
        return Refused(FileCall::Create, path) ? refusal_ : files_.Create(path);
    }
    int CreateNew(const std::string& path) override {
        return Refused(FileCall::CreateNew, path) ? refusal_ : files_.CreateNew(path);
    }
    long Read(int fd, void* buffer, std::size_t count) override {
        return Refused(FileCall::Read, {}) ? refusal_ : files_.Read(fd, buffer, count);
    }
    long Write(int fd, const void* buffer, std::size_t count) override {
        return Refused(FileCall::Write, {}) ? refusal_ : files_.Write(fd, buffer, count);
    }
    long long Seek(int fd, long long offset, int whence) override {
        return Refused(FileCall::Seek, {}) ? refusal_ : files_.Seek(fd, offset, whence);
    }
    int Flush(int fd) override { return Refused(FileCall::Flush, {}) ? refusal_ : files_.Flush(fd); }
    int Truncate(int fd, unsigned long long length) override {
        return Refused(FileCall::Truncate, {}) ? refusal_ : files_.Truncate(fd, length);
    }
    // A close always gives the descriptor back, refused or not, as Linux's
    // does.
    int Close(int fd) override {
        const bool refused = Refused(FileCall::Close, {});
        const int closed = files_.Close(fd);
        return refused ? refusal_ : closed;
    }
    int Status(const std::string& path, FileStatus& status) override {
        return Refused(FileCall::Status, path) ? refusal_ : files_.Status(path, status);
    }
    // The stream it gives asks at every name as well, so that a fault can
    // come in the middle of a directory.
    int OpenDirectory(const std::string& directory, std::unique_ptr<DirectoryStream>& stream) override {
        if (Refused(FileCall::OpenDirectory, directory)) return refusal_;
        std::unique_ptr<DirectoryStream> inner;
        if (const int opened = files_.OpenDirectory(directory, inner); opened != 0) return opened;
        stream = std::make_unique<ForwardedStream>(*this, directory, std::move(inner));
        return 0;
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Refused(FileCall::Rename, from) ? refusal_ : files_.Rename(from, to);
    }
    int RenameNoReplace(const std::string& from, const std::string& to) override {
        return Refused(FileCall::RenameNoReplace, from) ? refusal_ : files_.RenameNoReplace(from, to);
    }
    int Remove(const std::string& path) override {
        return Refused(FileCall::Remove, path) ? refusal_ : files_.Remove(path);
    }
    int RemoveUnused(const std::string& path) override {
        return Refused(FileCall::RemoveUnused, path) ? refusal_ : files_.RemoveUnused(path);
    }
    int FinalPath(const std::string& path, std::string& final) override {
        return Refused(FileCall::FinalPath, path) ? refusal_ : files_.FinalPath(path, final);
    }
    int CopyAccess(const std::string& model, const std::string& path) override {
        return Refused(FileCall::CopyAccess, path) ? refusal_ : files_.CopyAccess(model, path);
    }
    int SyncDirectory(const std::string& directory) override {
        return Refused(FileCall::SyncDirectory, directory) ? refusal_ : files_.SyncDirectory(directory);
    }

protected:
    // 0 to let the call through, or the -errno it fails with instead.
    // `path` is the path of path calls (the source of a rename, the
    // directory of a stream's names), empty for calls on a descriptor.
    virtual int Refusal(FileCall call, const std::string& path) {
        (void)call;
        (void)path;
        return 0;
    }
    FileSystem& Inner() { return files_; }

private:
    class ForwardedStream final : public DirectoryStream {
    public:
        ForwardedStream(ForwardingFileSystem& owner, std::string directory, std::unique_ptr<DirectoryStream> inner)
            : owner_(owner), directory_(std::move(directory)), inner_(std::move(inner)) {}
        int Next(std::string& name) override {
            return owner_.Refused(FileCall::ReadDirectory, directory_) ? owner_.refusal_ : inner_->Next(name);
        }

    private:
        ForwardingFileSystem& owner_;
        std::string directory_;
        std::unique_ptr<DirectoryStream> inner_;
    };

    bool Refused(FileCall call, const std::string& path) {
        refusal_ = Refusal(call, path);
        return refusal_ != 0;
    }

    FileSystem& files_;
    int refusal_ = 0;
};

}  // namespace host
