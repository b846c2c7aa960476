// A file system that hands every call to another one, asking first whether
// the call is to fail: the one way a test double or a harness lays faults
// over real host files. A double overrides Refusal, which sees each call
// with all it is made on; it overrides a call itself only for what comes
// after it (what a call changed, the names a stream gives).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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

// One call, as Refusal sees it before it is made.
struct FileCallMade {
    FileCall call = FileCall::Open;
    // The path of a path call: the source of a rename, the file a copy of
    // access is for, the directory of a stream's names. Empty for a call on
    // a descriptor.
    std::string_view path{};
    // The second path of a call that takes two: a rename's new name, the
    // model of a copy of access. Empty for the others.
    std::string_view otherPath{};
    // The descriptor of a call on an open file; -1 for a path call.
    int descriptor = -1;
    // What an Open is for (Read for every other call).
    OpenMode mode = OpenMode::Read;
};

class ForwardingFileSystem : public FileSystem {
public:
    explicit ForwardingFileSystem(FileSystem& files) : files_(files) {}

    int Open(const std::string& path, OpenMode mode) override {
        return Refused({.call = FileCall::Open, .path = path, .mode = mode}) ? refusal_ : files_.Open(path, mode);
    }
    int Create(const std::string& path) override {
        return Refused({.call = FileCall::Create, .path = path}) ? refusal_ : files_.Create(path);
    }
    int CreateNew(const std::string& path) override {
        return Refused({.call = FileCall::CreateNew, .path = path}) ? refusal_ : files_.CreateNew(path);
    }
    long Read(int fd, void* buffer, std::size_t count) override {
        return Refused({.call = FileCall::Read, .descriptor = fd}) ? refusal_ : files_.Read(fd, buffer, count);
    }
    long Write(int fd, const void* buffer, std::size_t count) override {
        return Refused({.call = FileCall::Write, .descriptor = fd}) ? refusal_ : files_.Write(fd, buffer, count);
    }
    long long Seek(int fd, long long offset, int whence) override {
        return Refused({.call = FileCall::Seek, .descriptor = fd}) ? refusal_ : files_.Seek(fd, offset, whence);
    }
    int Flush(int fd) override {
        return Refused({.call = FileCall::Flush, .descriptor = fd}) ? refusal_ : files_.Flush(fd);
    }
    int Truncate(int fd, unsigned long long length) override {
        return Refused({.call = FileCall::Truncate, .descriptor = fd}) ? refusal_ : files_.Truncate(fd, length);
    }
    // A close always gives the descriptor back, refused or not, as Linux's
    // does.
    int Close(int fd) override {
        const bool refused = Refused({.call = FileCall::Close, .descriptor = fd});
        const int closed = files_.Close(fd);
        return refused ? refusal_ : closed;
    }
    int Status(const std::string& path, FileStatus& status) override {
        return Refused({.call = FileCall::Status, .path = path}) ? refusal_ : files_.Status(path, status);
    }
    // The stream it gives asks at every name as well, so that a fault can
    // come in the middle of a directory.
    int OpenDirectory(const std::string& directory, std::unique_ptr<DirectoryStream>& stream) override {
        if (Refused({.call = FileCall::OpenDirectory, .path = directory})) return refusal_;
        std::unique_ptr<DirectoryStream> inner;
        if (const int opened = files_.OpenDirectory(directory, inner); opened != 0) return opened;
        stream = std::make_unique<ForwardedStream>(*this, directory, std::move(inner));
        return 0;
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Refused({.call = FileCall::Rename, .path = from, .otherPath = to}) ? refusal_ : files_.Rename(from, to);
    }
    int RenameNoReplace(const std::string& from, const std::string& to) override {
        return Refused({.call = FileCall::RenameNoReplace, .path = from, .otherPath = to})
                   ? refusal_
                   : files_.RenameNoReplace(from, to);
    }
    int Remove(const std::string& path) override {
        return Refused({.call = FileCall::Remove, .path = path}) ? refusal_ : files_.Remove(path);
    }
    int RemoveUnused(const std::string& path) override {
        return Refused({.call = FileCall::RemoveUnused, .path = path}) ? refusal_ : files_.RemoveUnused(path);
    }
    int FinalPath(const std::string& path, std::string& final) override {
        return Refused({.call = FileCall::FinalPath, .path = path}) ? refusal_ : files_.FinalPath(path, final);
    }
    int CopyAccess(const std::string& model, const std::string& path) override {
        return Refused({.call = FileCall::CopyAccess, .path = path, .otherPath = model})
                   ? refusal_
                   : files_.CopyAccess(model, path);
    }
    int SyncDirectory(const std::string& directory) override {
        return Refused({.call = FileCall::SyncDirectory, .path = directory}) ? refusal_
                                                                             : files_.SyncDirectory(directory);
    }

protected:
    // 0 to let the call through, or the -errno it fails with instead.
    virtual int Refusal(const FileCallMade& made) {
        (void)made;
        return 0;
    }
    FileSystem& Inner() { return files_; }

private:
    class ForwardedStream final : public DirectoryStream {
    public:
        ForwardedStream(ForwardingFileSystem& owner, std::string directory, std::unique_ptr<DirectoryStream> inner)
            : owner_(owner), directory_(std::move(directory)), inner_(std::move(inner)) {}
        int Next(std::string& name) override {
            return owner_.Refused({.call = FileCall::ReadDirectory, .path = directory_}) ? owner_.refusal_
                                                                                         : inner_->Next(name);
        }

    private:
        ForwardingFileSystem& owner_;
        std::string directory_;
        std::unique_ptr<DirectoryStream> inner_;
    };

    bool Refused(const FileCallMade& made) {
        refusal_ = Refusal(made);
        return refusal_ != 0;
    }

    FileSystem& files_;
    int refusal_ = 0;
};

}  // namespace host
