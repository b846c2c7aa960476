// The durable replacement under DOS's rename, on real files: plain files,
// missing ones, symbolic links of every shape, a move across file systems,
// and the ways it can fail without harm.
#include "pc/dos/file_replace.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/temp_directory.h"
#include "tests/pc/dos_fake_host.h"

namespace dostest {
namespace {

namespace fs = std::filesystem;
using mvtest::TempDirectory;

constexpr char kNew[] = "new";
constexpr char kOld[] = "old";
constexpr char kTemporary[] = "EPSON.$$$";
constexpr char kTarget[] = "EPSON.MVP";

struct Link {
    std::string path;    // within the directory of the test
    std::string target;  // as stored in the link
};

void MakeLinks(const TempDirectory& disk, const std::vector<Link>& links) {
    for (const Link& link : links) fs::create_symlink(link.target, disk.File(link.path));
}

void ExpectLinks(const TempDirectory& disk, const std::vector<Link>& links) {
    for (const Link& link : links) {
        EXPECT_TRUE(fs::is_symlink(disk.File(link.path))) << link.path;
        EXPECT_EQ(fs::read_symlink(disk.File(link.path)).string(), link.target) << link.path;
    }
}

// Every file below the directory whose name ends in .$$$.
std::vector<std::string> Temporaries(const TempDirectory& disk) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(disk.Path())) {
        if (entry.path().extension() == ".$$$") found.push_back(entry.path().string());
    }
    return found;
}

// Every name below the directory but the temporary file's, sorted.
std::vector<std::string> NamesBesideTheTemporary(const TempDirectory& disk) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(disk.Path())) {
        if (entry.path() != disk.File(kTemporary)) names.push_back(entry.path().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DosFileReplace, TheNewFileTakesThePlaceOfTheFinalTargetAndItsAccess) {
    const struct {
        const char* name;
        std::vector<Link> links;  // made after the files; "" as a target: the absolute store/real.mvp
        const char* oldFile;      // the file there before (nullptr: none)
        const char* replaced;     // where the new bytes must be
    } cases[] = {
        {"a plain file", {}, kTarget, kTarget},
        {"nothing there yet", {}, nullptr, kTarget},
        {"a relative link into a directory", {{kTarget, "store/real.mvp"}}, "store/real.mvp", "store/real.mvp"},
        {"a link to an absolute path", {{kTarget, ""}}, "store/real.mvp", "store/real.mvp"},
        {"a chain, each link relative to its own directory",
         {{kTarget, "store/middle"}, {"store/middle", "deeper/real.mvp"}},
         "store/deeper/real.mvp",
         "store/deeper/real.mvp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory disk{"mvinst-replace"};
        TestFiles files;
        disk.MakeDirectory("store/deeper");
        if (c.oldFile != nullptr) {
            disk.WriteText(c.oldFile, kOld);
            ASSERT_EQ(::chmod(disk.File(c.oldFile).c_str(), 0604), 0);
        }
        std::vector<Link> links = c.links;
        for (Link& link : links) {
            if (link.target.empty()) link.target = disk.File("store/real.mvp");
        }
        MakeLinks(disk, links);
        disk.WriteText(kTemporary, kNew);

        EXPECT_EQ(pc::ReplaceFile(files, disk.File(kTemporary), disk.File(kTarget)), 0);
        EXPECT_EQ(disk.ReadText(c.replaced), kNew);
        ExpectLinks(disk, links);
        EXPECT_TRUE(Temporaries(disk).empty());
        struct stat status {};
        ASSERT_EQ(::stat(disk.File(c.replaced).c_str(), &status), 0);
        if (c.oldFile != nullptr) {
            EXPECT_EQ(status.st_mode & 07777, 0604u);
        }
        EXPECT_GE(files.directorySyncs, 1);
    }
}

TEST(DosFileReplace, AcrossFileSystemsTheNewFileIsCopiedBesideTheTarget) {
    // The link leads where no rename reaches (EXDEV): the new file is copied
    // beside the target, the copy renamed over it, the original removed.
    TempDirectory disk{"mvinst-replace"};
    TestFiles files;
    disk.MakeDirectory("store");
    disk.WriteText("store/real.mvp", kOld);
    MakeLinks(disk, {{kTarget, "store/real.mvp"}});
    disk.WriteText(kTemporary, kNew);
    const std::string temporary = disk.File(kTemporary);
    files.fault = [&](FileCall call, const std::string& path) {
        return call == FileCall::Rename && path == temporary ? -EXDEV : 0;
    };

    EXPECT_EQ(pc::ReplaceFile(files, temporary, disk.File(kTarget)), 0);
    EXPECT_EQ(disk.ReadText("store/real.mvp"), kNew);
    ExpectLinks(disk, {{kTarget, "store/real.mvp"}});
    EXPECT_TRUE(Temporaries(disk).empty());
    EXPECT_GE(files.flushes, 1);  // the copy made durable before it is renamed
}

TEST(DosFileReplace, BesideALinksTargetNoNameIsTakenFromAnother) {
    // The new file moves beside the target under its own name marked as a
    // replacement's, which no DOS program can give. A file there under the
    // file's plain name is another's and stays, however small; under the
    // marked name one that is no leftover of a replacement (longer than the
    // new file, or a hard link to another file) stays too, and the next
    // marked name is taken. A leftover (no longer than the new file, one
    // name, held by nobody) gives its name up.
    const struct {
        const char* name;
        const char* markedText;  // the file under the marked name there; nullptr: none
        bool hardLinked;         // it is also another file of the directory
        bool givesWay;
    } cases[] = {
        {"nothing under the marked name", nullptr, false, false},
        {"another's, longer than the new file", "another's", false, false},
        {"a hard link to another file", "ab", true, false},
        {"a leftover", "ne", false, true},
    };
    const std::string marked = std::string(kTemporary) + "~replacing";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory disk{"mvinst-replace"};
        TestFiles files;
        disk.WriteText("store/real.mvp", kOld);
        disk.WriteText(std::string("store/") + kTemporary, "a");  // another's, smaller than the new file
        std::vector<std::string> expected{kTemporary, "real.mvp"};
        if (c.markedText != nullptr) {
            disk.WriteText("store/" + marked, c.markedText);
            disk.WriteText("store/" + marked + "-1", "another's too");
            expected.push_back(marked + "-1");
            if (!c.givesWay) expected.push_back(marked);
        }
        if (c.hardLinked) {
            ASSERT_EQ(::link(disk.File("store/" + marked).c_str(), disk.File("store/other").c_str()), 0);
            expected.push_back("other");
        }
        MakeLinks(disk, {{kTarget, "store/real.mvp"}});
        disk.WriteText(kTemporary, kNew);

        EXPECT_EQ(pc::ReplaceFile(files, disk.File(kTemporary), disk.File(kTarget)), 0);
        EXPECT_EQ(disk.ReadText("store/real.mvp"), kNew);
        EXPECT_EQ(disk.ReadText(std::string("store/") + kTemporary), "a");
        if (c.markedText != nullptr) {
            EXPECT_EQ(disk.ReadText("store/" + marked + "-1"), "another's too");
            if (!c.givesWay) {
                EXPECT_EQ(disk.ReadText("store/" + marked), c.markedText);
            }
        }
        if (c.hardLinked) {
            EXPECT_EQ(disk.ReadText("store/other"), c.markedText);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(disk.Names("store"), expected);
        EXPECT_FALSE(disk.Exists(kTemporary));
    }
}

TEST(DosFileReplace, AFailureLeavesTheOldFileAndTheLinksAsTheyWere) {
    const struct {
        const char* name;
        std::vector<Link> links;
        FileCall failing;  // the call made to fail with `error` (Open: none)
        int error;
        int expected;
    } cases[] = {
        {"links in a loop", {{kTarget, "LOOP.MVP"}, {"LOOP.MVP", kTarget}}, FileCall::Open, 0, -ELOOP},
        {"a link into a missing directory", {{kTarget, "nowhere/real.mvp"}}, FileCall::Open, 0, -ENOENT},
        // What the link names is not made: it may lie anywhere.
        {"a dangling link", {{kTarget, "gone.mvp"}}, FileCall::Open, 0, -ENOENT},
        {"a chain that ends nowhere", {{kTarget, "LINK.MVP"}, {"LINK.MVP", "../gone.mvp"}}, FileCall::Open, 0, -ENOENT},
        {"the access cannot be copied", {}, FileCall::CopyAccess, -EPERM, -EPERM},
        {"the rename is refused", {}, FileCall::Rename, -EACCES, -EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory disk{"mvinst-replace"};
        TestFiles files;
        if (c.links.empty()) disk.WriteText(kTarget, kOld);
        MakeLinks(disk, c.links);
        disk.WriteText(kTemporary, kNew);
        files.fault = [&](FileCall call, const std::string&) { return call == c.failing ? c.error : 0; };
        const std::vector<std::string> before = NamesBesideTheTemporary(disk);

        EXPECT_EQ(pc::ReplaceFile(files, disk.File(kTemporary), disk.File(kTarget)), c.expected);
        EXPECT_EQ(NamesBesideTheTemporary(disk), before);
        EXPECT_FALSE(fs::exists(fs::path(disk.Path()).parent_path() / "gone.mvp"));
        if (c.links.empty()) {
            EXPECT_EQ(disk.ReadText(kTarget), kOld);
        }
        ExpectLinks(disk, c.links);
        // The new file is where it was or gone, never anywhere else.
        const std::vector<std::string> left = Temporaries(disk);
        EXPECT_TRUE(left.empty() || left == std::vector<std::string>{disk.File(kTemporary)});
    }
}

TEST(DosFileReplace, APipeOrADirectoryIsNeverReplacedByAFile) {
    // Only a plain file gives way to the new one; whatever else stands at
    // the final target, directly or behind a link, stays as it was.
    const struct {
        const char* name;
        bool directory;  // else a pipe
        bool linked;     // EPSON.MVP a link to store/special
    } cases[] = {
        {"a pipe", false, false},
        {"a link to a pipe", false, true},
        {"a link to a directory", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory disk{"mvinst-replace"};
        TestFiles files;
        disk.MakeDirectory("store");
        const std::string special = disk.File(c.linked ? "store/special" : kTarget);
        if (c.directory) {
            disk.MakeDirectory(c.linked ? "store/special" : kTarget);
        } else {
            ASSERT_EQ(::mkfifo(special.c_str(), 0644), 0);
        }
        if (c.linked) MakeLinks(disk, {{kTarget, "store/special"}});
        disk.WriteText(kTemporary, kNew);

        EXPECT_LT(pc::ReplaceFile(files, disk.File(kTemporary), disk.File(kTarget)), 0);
        struct stat status {};
        ASSERT_EQ(::stat(special.c_str(), &status), 0);
        EXPECT_TRUE(c.directory ? S_ISDIR(status.st_mode) : S_ISFIFO(status.st_mode));
        if (c.linked) ExpectLinks(disk, {{kTarget, "store/special"}});
        EXPECT_EQ(disk.Names("store"), c.linked ? std::vector<std::string>{"special"} : std::vector<std::string>{});
        const std::vector<std::string> left = Temporaries(disk);
        EXPECT_TRUE(left.empty() || left == std::vector<std::string>{disk.File(kTemporary)});
    }
}

}  // namespace
}  // namespace dostest
