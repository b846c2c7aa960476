#include "pc/dos/file_replace.h"

#include <cerrno>

namespace pc {
namespace {

// Links followed before giving up, as the kernel's own limit (MAXSYMLINKS).
constexpr int kLinkLimit = 40;
constexpr char kSeparator = '/';
constexpr std::size_t kCopyChunkBytes = 4096;

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind(kSeparator);
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string(1, kSeparator) : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind(kSeparator);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of links at `path` ends at (`path` itself when it is no
// link); 0 or -errno.
int FinalTarget(host::FileSystem& files, const std::string& path, std::string& final) {
    final = path;
    for (int hop = 0; hop < kLinkLimit; ++hop) {
        std::string target;
        const int read = files.ReadLink(final, target);
        if (read == -EINVAL || read == -ENOENT) return 0;  // no link (or nothing there yet)
        if (read < 0) return read;
        if (target.empty()) return -ENOENT;
        final = target.front() == kSeparator ? target : DirectoryOf(final) + kSeparator + target;
    }
    return -ELOOP;
}

// `from` copied to `to` (a new file) and made durable: for a link whose
// target lies on another file system, where no rename reaches.
int CopyFile(host::FileSystem& files, const std::string& from, const std::string& to) {
    const int source = files.Open(from, host::OpenMode::Read);
    if (source < 0) return source;
    const int copy = files.Create(to);
    if (copy < 0) {
        (void)files.Close(source);  // only read
        return copy;
    }
    char chunk[kCopyChunkBytes];
    long result = 0;
    for (;;) {
        const long got = files.Read(source, chunk, sizeof chunk);
        if (got <= 0) {
            result = got;
            break;
        }
        const long put = files.Write(copy, chunk, static_cast<std::size_t>(got));
        if (put != got) {
            result = put < 0 ? put : -ENOSPC;
            break;
        }
    }
    if (result == 0) result = files.Flush(copy);
    (void)files.Close(source);  // only read
    const int closed = files.Close(copy);
    if (result == 0) result = closed;
    if (result != 0) (void)files.Remove(to);  // a copy cut short is no use to anyone
    return static_cast<int>(result);
}

}  // namespace

int ReplaceFile(host::FileSystem& files, const std::string& from, const std::string& to) {
    std::string final;
    if (const int error = FinalTarget(files, to, final); error != 0) return error;
    // Only a plain file gives way: a pipe, a device or a directory there
    // (behind links or not) is never replaced by a file.
    host::FileStatus existing;
    if (files.Status(final, existing) == 0 && !existing.isRegular) {
        return existing.isDirectory ? -EISDIR : -EINVAL;
    }

    // The new file must stand beside the file it replaces, so that one
    // rename within one directory puts it in place.
    std::string beside = from;
    const std::string fromDirectory = DirectoryOf(from);
    const std::string finalDirectory = DirectoryOf(final);
    if (finalDirectory != fromDirectory) {
        beside = finalDirectory + kSeparator + NameOf(from);
        int moved = files.Rename(from, beside);
        if (moved == -EXDEV) {
            moved = CopyFile(files, from, beside);
            // The copy is in place; the original left behind would only be a
            // temporary the next save replaces.
            if (moved == 0) (void)files.Remove(from);
        }
        if (moved != 0) return moved;
        // The move out of the link's directory; the replacement below does
        // not depend on it.
        (void)files.SyncDirectory(fromDirectory);
    }

    host::FileStatus old;
    if (files.Status(final, old) == 0) {
        if (const int error = files.CopyAccess(final, beside); error != 0) {
            (void)files.Remove(beside);  // the old file stays; so may a temporary
            return error;
        }
    }
    if (const int error = files.Rename(beside, final); error != 0) {
        (void)files.Remove(beside);  // the old file stays; so may a temporary
        return error;
    }
    return files.SyncDirectory(finalDirectory);
}

}  // namespace pc
