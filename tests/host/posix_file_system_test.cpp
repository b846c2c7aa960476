// The POSIX file system on a temporary directory.
#include "host/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/common/temp_directory.h"

namespace hosttest {
namespace {

// Runs the file system object against real files in a temporary directory and checks what its
// caller gets back: a count, position or descriptor on success, a negated errno on failure. Each
// test has a fixture object of its own, so no test depends on what another left behind. Most tests
// lay out files with the helpers or raw POSIX calls, act on them through fs, then look at the
// result by a way that does not go through fs. The descriptors are the kernel's own numbers, which
// is why they can also be handed to fcntl.
class PosixFileSystemTest : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return temp.File(name); }
    void WriteFile(const std::string& name, const std::string& content) const { temp.WriteText(name, content); }
    std::string ReadFile(const std::string& name) const { return temp.ReadText(name); }

    // Members are initialised in the order they are declared, so temp has to stay above dir, which
    // is bound from temp.Path().
    mvtest::TempDirectory temp{"mvinst-fs"};
    const std::string& dir = temp.Path();
    host::PosixFileSystem fs;
};

TEST_F(PosixFileSystemTest, CreateWriteSeekReadBack) {
    const int fd = fs.Create(Path("EPSON.MVP"));
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << "a program run by exec must not inherit it";
    const std::string record(1024, '\x1b');
    EXPECT_EQ(fs.Write(fd, record.data(), record.size()), 1024);
    // Origin 1 counts from the current position, so an offset of 0 just reports it: 1024 after the
    // write.
    EXPECT_EQ(fs.Seek(fd, 0, 1), 1024);
    // Origin 2 counts from the end: 1024 - 24 = 1000. That leaves 24 bytes, fewer than the 64 the
    // next read asks for.
    EXPECT_EQ(fs.Seek(fd, -24, 2), 1000);
    char buffer[64] = {};
    EXPECT_EQ(fs.Read(fd, buffer, sizeof buffer), 24) << "a read stops at the end of the file";
    EXPECT_EQ(fs.Read(fd, buffer, sizeof buffer), 0);
    EXPECT_EQ(fs.Seek(fd, 0, 0), 0);
    EXPECT_EQ(fs.Read(fd, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), std::string(4, '\x1b'));
    // 7 is none of the origins 0, 1 and 2; the next call has a good origin but would land before
    // the start of the file.
    EXPECT_EQ(fs.Seek(fd, 0, 7), -EINVAL);
    EXPECT_EQ(fs.Seek(fd, -5000, 0), -EINVAL);
    EXPECT_EQ(fs.Flush(fd), 0);
    EXPECT_EQ(fs.Close(fd), 0);
    EXPECT_EQ(ReadFile("EPSON.MVP"), record);
}

TEST_F(PosixFileSystemTest, CreateTruncatesAndUsesMode0666LessUmask) {
    WriteFile("OLD.MVP", "previous content");
    // The umask belongs to the whole process, so it is put back before the first ASSERT, which
    // could leave the test early. With 022 in force, 0666 becomes 0644.
    const mode_t mask = ::umask(022);
    const int fd = fs.Create(Path("OLD.MVP"));
    const int fresh = fs.Create(Path("NEW.MVP"));
    ::umask(mask);
    ASSERT_GE(fd, 0);
    ASSERT_GE(fresh, 0);
    EXPECT_EQ(fs.Close(fd), 0);
    EXPECT_EQ(fs.Close(fresh), 0);
    EXPECT_EQ(ReadFile("OLD.MVP"), "");
    // The mode is checked on the new file, because truncating a file that exists leaves its old
    // mode in place.
    struct stat st {};
    ASSERT_EQ(::stat(Path("NEW.MVP").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(PosixFileSystemTest, CreateNeverGoesThroughALink) {
    WriteFile("real.mvp", "keep");
    // One link has a target that could be truncated, the other a target that could be created.
    // ELOOP here means that the last name is a link, not that links run in a circle.
    ASSERT_EQ(::symlink("real.mvp", Path("LINKED.$$$").c_str()), 0);
    ASSERT_EQ(::symlink("missing.mvp", Path("DANGLING.$$$").c_str()), 0);
    EXPECT_EQ(fs.Create(Path("LINKED.$$$")), -ELOOP);
    EXPECT_EQ(fs.Create(Path("DANGLING.$$$")), -ELOOP);
    EXPECT_EQ(ReadFile("real.mvp"), "keep");
    EXPECT_NE(::access(Path("missing.mvp").c_str(), F_OK), 0) << "nothing made where the link points";
}

TEST_F(PosixFileSystemTest, OpenModesAndErrors) {
    WriteFile("MV.SYS", "choices");
    const int reader = fs.Open(Path("MV.SYS"), host::OpenMode::Read);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(fs.Write(reader, "x", 1), -EBADF) << "opened for reading only";
    EXPECT_EQ(fs.Close(reader), 0);
    const int writer = fs.Open(Path("MV.SYS"), host::OpenMode::Write);
    ASSERT_GE(writer, 0);
    char c = 0;
    EXPECT_EQ(fs.Read(writer, &c, 1), -EBADF);
    EXPECT_EQ(fs.Write(writer, "C", 1), 1);
    EXPECT_EQ(fs.Close(writer), 0);
    // One byte written at offset 0 replaces the c, and the other six stay.
    EXPECT_EQ(ReadFile("MV.SYS"), "Choices") << "opening for writing does not truncate";

    EXPECT_EQ(fs.Open(Path("MISSING"), host::OpenMode::Read), -ENOENT);
    // The kernel lets a directory be opened for reading, so this error has to come from a check of
    // the file system's own.
    EXPECT_EQ(fs.Open(dir, host::OpenMode::Read), -EISDIR) << "a directory is not a file";
    EXPECT_EQ(fs.Create(Path("NO/SUCH/DIR")), -ENOENT);
}

TEST_F(PosixFileSystemTest, StatusOfFilesAndDirectories) {
    WriteFile("A.MVP", std::string(1024, 'a'));
    host::FileStatus s;
    ASSERT_EQ(fs.Status(Path("A.MVP"), s), 0);
    EXPECT_TRUE(s.isRegular);
    EXPECT_FALSE(s.isDirectory);
    EXPECT_FALSE(s.readOnly);
    EXPECT_EQ(s.size, 1024u);
    EXPECT_GT(s.modified, 0);
    ASSERT_EQ(fs.Status(dir, s), 0);
    // The same s is filled again, so isRegular must go back from true to false and not keep the
    // file's answer.
    EXPECT_TRUE(s.isDirectory);
    EXPECT_FALSE(s.isRegular);
    EXPECT_EQ(fs.Status(Path("MISSING"), s), -ENOENT);

    ASSERT_EQ(::chmod(Path("A.MVP").c_str(), 0444), 0);
    ASSERT_EQ(fs.Status(Path("A.MVP"), s), 0);
    // Root may write whatever the mode bits say, so the check has a meaning for other users alone.
    if (::geteuid() != 0) {
        EXPECT_TRUE(s.readOnly) << "no write permission for this user";
    }
}

TEST_F(PosixFileSystemTest, ADirectoryStreamGivesEveryNameOnce) {
    WriteFile("EPSON.MVP", "e");
    WriteFile("lower.mvp", "ll");
    // The byte FFh occurs in no UTF-8 text; the name must still come back byte for byte.
    WriteFile("BAD\xff.MVP", "not UTF-8");
    ASSERT_EQ(::mkdir(Path("SUB").c_str(), 0755), 0);
    // A link that leads nowhere is an entry like any other, so listing must not depend on its
    // target.
    ASSERT_EQ(::symlink("nowhere", Path("DANGLING").c_str()), 0);
    std::unique_ptr<host::DirectoryStream> stream;
    ASSERT_EQ(fs.OpenDirectory(dir, stream), 0);
    ASSERT_NE(stream, nullptr);
    std::vector<std::string> names;
    std::string name;
    // Next gives 1 with a name and 0 at the end. An error would stop the loop too and show up as
    // missing names below.
    for (int read = stream->Next(name); read == 1; read = stream->Next(name)) names.push_back(name);
    // The host promises no order, so both sides are compared in byte order, where capitals come
    // before small letters.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"BAD\xff.MVP", "DANGLING", "EPSON.MVP", "SUB", "lower.mvp"}))
        << "as stored, without . and ..";
    EXPECT_EQ(stream->Next(name), 0) << "the end stays the end";

    std::unique_ptr<host::DirectoryStream> none;
    EXPECT_EQ(fs.OpenDirectory(Path("MISSING"), none), -ENOENT);
    EXPECT_EQ(fs.OpenDirectory(Path("EPSON.MVP"), none), -ENOTDIR);
    // 0311 lets the owner enter the directory and write to it but not list it.
    ASSERT_EQ(::chmod(Path("SUB").c_str(), 0311), 0);
    if (::geteuid() != 0) {
        EXPECT_EQ(fs.OpenDirectory(Path("SUB"), none), -EACCES) << "there, but not to be read";
    }
    // The failed calls must leave the caller's pointer empty.
    EXPECT_EQ(none, nullptr);
}

TEST_F(PosixFileSystemTest, ALongDirectoryStreamsWholeInTheHostsOrder) {
    // More names than one read of the kernel's entries holds.
    constexpr int kNames = 3000;
    for (int i = 0; i < kNames; ++i) WriteFile("NAME" + std::to_string(i) + ".TXT", "");
    std::vector<std::string> hostOrder;
    // The expected order comes from a plain readdir of the same directory, with no change to it
    // between the two listings.
    DIR* listing = ::opendir(dir.c_str());
    ASSERT_NE(listing, nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            hostOrder.emplace_back(entry->d_name);
        }
    }
    ::closedir(listing);

    std::unique_ptr<host::DirectoryStream> stream;
    ASSERT_EQ(fs.OpenDirectory(dir, stream), 0);
    std::vector<std::string> streamed;
    std::string name;
    while (stream->Next(name) == 1) streamed.push_back(name);
    EXPECT_EQ(streamed.size(), static_cast<std::size_t>(kNames));
    // Neither list is sorted, so this fails if the stream reorders, repeats or drops a name.
    EXPECT_EQ(streamed, hostOrder);
}

TEST_F(PosixFileSystemTest, ADirectoryStreamHoldsOneDescriptorClosedOnExecUntilItGoes) {
    const auto openDescriptors = [] {
        std::set<int> open;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            open.insert(std::stoi(entry.path().filename().string()));
        }
        return open;
    };
    const std::set<int> before = openDescriptors();
    std::unique_ptr<host::DirectoryStream> stream;
    ASSERT_EQ(fs.OpenDirectory(dir, stream), 0);
    std::set<int> added;
    const std::set<int> during = openDescriptors();
    // set_difference needs both ranges sorted, which std::set provides.
    std::set_difference(during.begin(), during.end(), before.begin(), before.end(),
                        std::inserter(added, added.begin()));
    ASSERT_EQ(added.size(), 1u);
    EXPECT_TRUE(::fcntl(*added.begin(), F_GETFD) & FD_CLOEXEC) << "a program run by exec must not inherit it";
    stream.reset();
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(PosixFileSystemTest, TruncateCutsAndExtends) {
    WriteFile("MV.SYS", "0123456789");
    const int fd = fs.Open(Path("MV.SYS"), host::OpenMode::ReadWrite);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(fs.Truncate(fd, 4), 0);
    EXPECT_EQ(ReadFile("MV.SYS"), "0123");
    // Growing from 4 to 6 bytes fills the gap with zeros. The expected string is given its length,
    // as it would otherwise end at the first NUL.
    EXPECT_EQ(fs.Truncate(fd, 6), 0);
    EXPECT_EQ(ReadFile("MV.SYS"), std::string("0123\0\0", 6));
    EXPECT_EQ(fs.Close(fd), 0);
    const int reader = fs.Open(Path("MV.SYS"), host::OpenMode::Read);
    // POSIX allows either EBADF or EINVAL for a descriptor not open for writing, so the sign alone
    // is checked.
    EXPECT_LT(fs.Truncate(reader, 0), 0) << "not open for writing";
    // 2^64 - 1 does not fit a signed 64-bit offset and would turn into -1 there, which the kernel
    // answers with EINVAL. EFBIG shows that the size is judged before the call.
    EXPECT_EQ(fs.Truncate(reader, ~0ull), -EFBIG);
    EXPECT_EQ(fs.Close(reader), 0);
}

TEST_F(PosixFileSystemTest, RenameReplacesTheTargetAndRemoveDeletes) {
    WriteFile("NEW.TMP", "new");
    WriteFile("EPSON.MVP", "old");
    EXPECT_EQ(fs.Rename(Path("NEW.TMP"), Path("EPSON.MVP")), 0);
    EXPECT_EQ(ReadFile("EPSON.MVP"), "new");
    host::FileStatus s;
    EXPECT_EQ(fs.Status(Path("NEW.TMP"), s), -ENOENT);
    EXPECT_EQ(fs.Rename(Path("MISSING"), Path("X")), -ENOENT);
    EXPECT_EQ(fs.Remove(Path("EPSON.MVP")), 0);
    EXPECT_EQ(fs.Status(Path("EPSON.MVP"), s), -ENOENT);
    EXPECT_EQ(fs.Remove(Path("EPSON.MVP")), -ENOENT);
}

TEST_F(PosixFileSystemTest, RenameNoReplaceTakesOnlyAFreeName) {
    WriteFile("NEW.TMP", "new");
    WriteFile("TAKEN", "another's");
    ASSERT_EQ(::symlink("nowhere", Path("DANGLING").c_str()), 0);
    // A check that followed links would take DANGLING for a free name, since its target does not
    // exist.
    for (const char* taken : {"TAKEN", "DANGLING"}) {
        EXPECT_EQ(fs.RenameNoReplace(Path("NEW.TMP"), Path(taken)), -EEXIST) << taken;
    }
    EXPECT_EQ(ReadFile("TAKEN"), "another's");
    EXPECT_EQ(ReadFile("NEW.TMP"), "new");
    EXPECT_EQ(fs.RenameNoReplace(Path("NEW.TMP"), Path("FREE")), 0);
    EXPECT_EQ(ReadFile("FREE"), "new");
    EXPECT_FALSE(temp.Exists("NEW.TMP"));
    EXPECT_NE(::access(Path("nowhere").c_str(), F_OK), 0);
}

// Whether a process other than this one may take the lock of the file at
// `path` (as another program's RemoveUnused would try).
bool AnotherProcessMayLock(const std::string& path) {
    // A flock belongs to the open file description, so the child opens the path afresh instead of
    // using a descriptor it inherited. Whatever lock it gets goes when it exits.
    const pid_t child = ::fork();
    if (child == 0) {
        // LOCK_NB makes a held lock fail at once instead of waiting. _exit keeps the child from
        // running the exit handlers and flushing the buffers it copied from the test.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // False also when the file could not be opened or the child was ended by a signal.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(PosixFileSystemTest, CreateNewMakesAFileOnlyWhereNoNameIsAndHoldsItUntilClosed) {
    // Whatever holds the name keeps it as it was: a file, a directory, a
    // link to a file, a link that leads nowhere (never made where it
    // points).
    WriteFile("FILE", "another's");
    WriteFile("real", "keep");
    temp.MakeDirectory("DIRECTORY");
    ASSERT_EQ(::symlink("real", Path("LINK").c_str()), 0);
    ASSERT_EQ(::symlink("made-where-it-points", Path("DANGLING").c_str()), 0);
    for (const char* taken : {"FILE", "DIRECTORY", "LINK", "DANGLING"}) {
        EXPECT_EQ(fs.CreateNew(Path(taken)), -EEXIST) << taken;
    }
    EXPECT_EQ(ReadFile("FILE"), "another's");
    EXPECT_EQ(ReadFile("real"), "keep");
    EXPECT_FALSE(temp.Exists("made-where-it-points"));

    const int fd = fs.CreateNew(Path("NEW.$$$"));
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
    EXPECT_EQ(fs.Write(fd, "new", 3), 3);
    EXPECT_EQ(fs.CreateNew(Path("NEW.$$$")), -EEXIST);
    // Held while open, by this process and against every other; renamed,
    // it is held still.
    EXPECT_FALSE(AnotherProcessMayLock(Path("NEW.$$$")));
    // Refused even within this process, because flock sets one open description against another,
    // not one process against another.
    EXPECT_EQ(fs.RemoveUnused(Path("NEW.$$$")), -EWOULDBLOCK);
    // The lock is on the file and not on its name, so it moves with the rename and goes when the
    // descriptor is closed.
    EXPECT_EQ(fs.Rename(Path("NEW.$$$"), Path("NEW.MVP")), 0);
    EXPECT_FALSE(AnotherProcessMayLock(Path("NEW.MVP")));
    EXPECT_EQ(fs.Close(fd), 0);
    EXPECT_TRUE(AnotherProcessMayLock(Path("NEW.MVP")));
    EXPECT_EQ(ReadFile("NEW.MVP"), "new");
}

TEST_F(PosixFileSystemTest, RemoveUnusedRemovesOnlyAPlainFileOfOneNameThatNobodyHolds) {
    WriteFile("real", "keep");
    WriteFile("LINKED", "shared");
    // A second hard link brings the link count to 2, which is what EMLINK reports for LINKED.
    ASSERT_EQ(::link(Path("LINKED").c_str(), Path("other name").c_str()), 0);
    ASSERT_EQ(::symlink("real", Path("SYMBOLIC").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", Path("DANGLING").c_str()), 0);
    temp.MakeDirectory("DIRECTORY");
    // A plain open of a pipe for reading waits for a writer, and there is none here: RemoveUnused
    // must answer without such a wait.
    ASSERT_EQ(::mkfifo(Path("PIPE").c_str(), 0644), 0);
    WriteFile("HELD", "in use");
    const int holder = ::open(Path("HELD").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    WriteFile("PLAIN", "left over");
    const struct {
        const char* name;
        int expected;
    } cases[] = {
        {"SYMBOLIC", -ELOOP}, {"DANGLING", -ELOOP},   {"LINKED", -EMLINK},  {"DIRECTORY", -EINVAL},
        {"PIPE", -EINVAL},    {"HELD", -EWOULDBLOCK}, {"MISSING", -ENOENT}, {"PLAIN", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(fs.RemoveUnused(Path(c.name)), c.expected) << c.name;
    ::close(holder);
    // PLAIN is the one name gone; each refused entry is still there.
    EXPECT_EQ(temp.Names(), (std::vector<std::string>{"DANGLING", "DIRECTORY", "HELD", "LINKED", "PIPE", "SYMBOLIC",
                                                      "other name", "real"}));
    EXPECT_EQ(ReadFile("real"), "keep");
    EXPECT_EQ(ReadFile("other name"), "shared");
}

TEST_F(PosixFileSystemTest, FinalPathIsWhereTheHostsOwnWalkThroughTheLinksEnds) {
    temp.MakeDirectory("store/deeper");
    WriteFile("store/deeper/real.mvp", "real");
    WriteFile("PLAIN.MVP", "plain");
    // A relative target counts from the directory that holds the link: CHAIN.MVP leads to
    // store/middle, whose deeper/real.mvp means store/deeper/real.mvp.
    ASSERT_EQ(::symlink("store/middle", Path("CHAIN.MVP").c_str()), 0);
    ASSERT_EQ(::symlink("deeper/real.mvp", Path("store/middle").c_str()), 0);
    ASSERT_EQ(::symlink("../elsewhere/PLANTED.TXT", Path("DANGLING.MVP").c_str()), 0);
    ASSERT_EQ(::symlink("LOOP2", Path("LOOP1").c_str()), 0);
    ASSERT_EQ(::symlink("LOOP1", Path("LOOP2").c_str()), 0);
    char real[PATH_MAX];
    // The expected end of the chain comes from realpath, so it holds even if the temporary
    // directory is itself reached through a link.
    ASSERT_NE(::realpath(Path("store/deeper/real.mvp").c_str(), real), nullptr);
    // A name that is no link comes back as it was given, even when nothing is there (NOTHING.MVP).
    // A link to nothing is an error.
    const struct {
        const char* name;
        int expected;
        std::string final;  // when found
    } cases[] = {
        {"PLAIN.MVP", 0, Path("PLAIN.MVP")},
        {"NOTHING.MVP", 0, Path("NOTHING.MVP")},
        {"CHAIN.MVP", 0, real},
        {"DANGLING.MVP", -ENOENT, ""},
        {"LOOP1", -ELOOP, ""},
    };
    for (const auto& c : cases) {
        std::string final = "unchanged";
        EXPECT_EQ(fs.FinalPath(Path(c.name), final), c.expected) << c.name;
        if (c.expected == 0) {
            EXPECT_EQ(final, c.final) << c.name;
        }
    }
}

TEST_F(PosixFileSystemTest, ReadsAndWritesLargerThanOneCall) {
    // A pipe takes at most its capacity per write: the loop must carry on.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // 200000 bytes are more than the 65536 a Linux pipe holds by default, so both the write and
    // the read need several kernel calls.
    const std::string big(200000, 'p');
    // Writer and reader must run side by side: a single process would block in Write once the pipe
    // was full.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        host::PosixFileSystem childFs;
        const long written = childFs.Write(pipeFds[1], big.data(), big.size());
        ::_exit(written == static_cast<long>(big.size()) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string received(big.size(), '\0');
    // The parent has closed its own writing end, so a child that dies early gives a short count
    // here, not an endless wait.
    EXPECT_EQ(fs.Read(pipeFds[0], received.data(), received.size()), static_cast<long>(big.size()));
    EXPECT_EQ(received, big);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(pipeFds[0]);
}

}  // namespace
}  // namespace hosttest
