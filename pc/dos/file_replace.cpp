#include "pc/dos/file_replace.h"

#include <cerrno>

namespace pc {
namespace {

constexpr char kSeparator = '/';
constexpr std::size_t kCopyChunkBytes = 4096;
// Names tried beside a link's target before giving up: the file's own name
// with this mark, then with "-1", "-2"... after it. No DOS program can make
// such a name (it has no 8.3 form, so no listing shows it either): one that
// is there is what a replacement cut short left, never another's file.
constexpr char kBesideMark[] = "~replacing";
constexpr int kBesideNames = 16;

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind(kSeparator);
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string(1, kSeparator) : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind(kSeparator);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string BesideName(const std::string& directory, const std::string& name, int attempt) {
    std::string beside = directory + kSeparator + name + kBesideMark;
    if (attempt > 0) beside += "-" + std::to_string(attempt);
    return beside;
}

// `from` copied to the new file `copy` and made durable: for a link whose
// target lies on another file system, where no rename reaches. 0 or -errno;
// on failure the copy is removed.
int CopyInto(host::FileSystem& files, const std::string& from, int copy, const std::string& copyPath) {
    const int source = files.Open(from, host::OpenMode::Read);
    if (source < 0) return source;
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
    (void)files.Close(source);                      // only read
    if (result != 0) (void)files.Remove(copyPath);  // a copy cut short is no use to anyone
    return static_cast<int>(result);
}

// Whether the file at `beside` is plainly what a replacement cut short
// (a power cut, a kill) left there, and is now gone: under the marked name
// only a replacement gives, no longer than the new file, and one the host
// removes as unused (a plain file of one name, no link, held by nobody).
bool RemovedAsLeftover(host::FileSystem& files, const std::string& from, const std::string& beside) {
    host::FileStatus left;
    host::FileStatus fresh;
    if (files.Status(beside, left) != 0 || files.Status(from, fresh) != 0) return false;
    if (!left.isRegular || left.size > fresh.size) return false;
    return files.RemoveUnused(beside) == 0;
}

// Moves the new file `from` into `directory` under a name nothing else has
// there, into `beside`. Across file systems it is copied, and `copy` keeps
// the copy open (and so held) until it is in place. 0 or -errno.
int MoveBeside(host::FileSystem& files, const std::string& from, const std::string& directory, std::string& beside,
               int& copy) {
    const std::string name = NameOf(from);
    for (int attempt = 0; attempt < kBesideNames; ++attempt) {
        beside = BesideName(directory, name, attempt);
        // A leftover under the name gives it up.
        (void)RemovedAsLeftover(files, from, beside);
        int moved = files.RenameNoReplace(from, beside);
        if (moved == -EXDEV) {
            copy = files.CreateNew(beside);
            if (copy == -EEXIST) continue;
            if (copy < 0) return copy;
            moved = CopyInto(files, from, copy, beside);
            if (moved != 0) {
                (void)files.Close(copy);  // removed already
                copy = -1;
                return moved;
            }
            // The copy is in place; the original left behind is the save's
            // own temporary, which it removes.
            (void)files.Remove(from);
        }
        if (moved == -EEXIST) continue;
        if (moved != 0) return moved;
        // The move out of the link's directory; the replacement below does
        // not depend on it.
        (void)files.SyncDirectory(DirectoryOf(from));
        return 0;
    }
    return -EEXIST;
}

// The new file, standing beside `final`, put over it for good; `renamed`
// tells whether it has left its name.
int PutInPlace(host::FileSystem& files, const std::string& beside, const std::string& final, bool& renamed) {
    host::FileStatus old;
    if (files.Status(final, old) == 0) {
        if (const int error = files.CopyAccess(final, beside); error != 0) return error;
    }
    if (const int error = files.Rename(beside, final); error != 0) return error;
    renamed = true;
    return files.SyncDirectory(DirectoryOf(final));
}

}  // namespace

int ReplaceFile(host::FileSystem& files, const std::string& from, const std::string& to) {
    std::string final;
    if (const int error = files.FinalPath(to, final); error != 0) return error;
    // Only a plain file gives way: a pipe, a device or a directory there
    // (behind links or not) is never replaced by a file.
    host::FileStatus existing;
    if (files.Status(final, existing) == 0 && !existing.isRegular) {
        return existing.isDirectory ? -EISDIR : -EINVAL;
    }

    // The new file must stand beside the file it replaces, so that one
    // rename within one directory puts it in place.
    std::string beside = from;
    int copy = -1;
    if (final != to && DirectoryOf(final) != DirectoryOf(from)) {
        if (const int error = MoveBeside(files, from, DirectoryOf(final), beside, copy); error != 0) return error;
    }
    bool renamed = false;
    const int result = PutInPlace(files, beside, final, renamed);
    // Where the rename did not happen the old file stays. The new file
    // moved beside a link's target is removed here; one still under its own
    // name is the caller's to remove.
    if (result != 0 && !renamed && beside != from) (void)files.Remove(beside);
    if (copy >= 0) (void)files.Close(copy);
    return result;
}

}  // namespace pc
