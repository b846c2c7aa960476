// The file services on host files: handles, names in any case, create,
// read, write (truncation and a full disk), seek, close, delete, get
// attributes and rename.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/pc/dos_kernel_fixture.h"

namespace dostest {
namespace {

using pc::DosResult;

class DosFiles : public DosKernelTest {
protected:
    // The whole content of a DOS file read through the kernel.
    std::string ReadThroughDos(const char* path) {
        // A failed open becomes text such as "<error 2>", so the caller's comparison fails and
        // shows the DOS error instead of an empty string that could pass for an empty file.
        const DosResult<uint16_t> opened = Dos().Open(path, pc::kAccessRead);
        if (!opened.ok()) return "<error " + std::to_string(opened.error) + ">";
        std::string content;
        char buffer[512];
        for (;;) {
            // A file of 600 bytes comes as 512, then 88, then 0, which ends the loop. An error in
            // the middle ends it too and leaves the content short.
            const DosResult<uint16_t> got = Dos().Read(opened.value, buffer, sizeof(buffer));
            if (!got.ok() || got.value == 0) break;
            content.append(buffer, got.value);
        }
        // Each call must give its handle back, or repeated reads in one test would use up the
        // handle table.
        EXPECT_TRUE(Dos().Close(opened.value).ok());
        return content;
    }
};

TEST_F(DosFiles, OpenReadSeekAndCloseAFile) {
    // The record is 1024 bytes with the label at 960, so a read of 128 bytes from there gets 1024
    // - 960 = 64.
    std::string record(1024, 'x');
    record.replace(960, 6, "LABEL!");
    disk.WriteText("MV/EPSON.MVP", record);

    const DosResult<uint16_t> opened = Dos().Open("c:\\mv\\epson.mvp", pc::kAccessRead);
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened.value, pc::kStandardHandles);  // the first handle after the standard devices

    EXPECT_EQ(Dos().Seek(opened.value, 960, pc::kSeekFromStart).value, 960u);
    char label[128] = {};
    const DosResult<uint16_t> got = Dos().Read(opened.value, label, sizeof(label));
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(got.value, 64u);  // what the file still holds
    EXPECT_EQ(std::string(label, 6), "LABEL!");
    EXPECT_EQ(Dos().Read(opened.value, label, sizeof(label)).value, 0u);  // at the end

    // Offsets are signed: 24 back from the end at 1024 is 1000, and 1000 back from there is 0, the
    // lowest position allowed.
    EXPECT_EQ(Dos().Seek(opened.value, -24, pc::kSeekFromEnd).value, 1000u);
    EXPECT_EQ(Dos().Seek(opened.value, -1000, pc::kSeekFromCurrent).value, 0u);
    // Before the start is refused and the pointer stays.
    EXPECT_EQ(Dos().Seek(opened.value, -1, pc::kSeekFromCurrent).error, pc::kDosInvalidFunction);
    // A move of 0 from the current position reports the pointer without changing it, which shows
    // that the refused seek left it at 0.
    EXPECT_EQ(Dos().Seek(opened.value, 0, pc::kSeekFromCurrent).value, 0u);
    // The origin 3 is none of the three that exist, so it is refused rather than taken for one of
    // them.
    EXPECT_EQ(Dos().Seek(opened.value, 0, 3).error, pc::kDosInvalidFunction);

    // Opened for reading: no writing.
    EXPECT_EQ(Dos().Write(opened.value, "y", 1).error, pc::kDosAccessDenied);
    EXPECT_TRUE(Dos().Close(opened.value).ok());
    EXPECT_EQ(Dos().Close(opened.value).error, pc::kDosInvalidHandle);
    EXPECT_EQ(Dos().Read(opened.value, label, 1).error, pc::kDosInvalidHandle);
    // Handles run below kHandleLimit, so this is the first number outside the table and must be
    // refused without a lookup beyond its end.
    EXPECT_EQ(Dos().Read(pc::kHandleLimit, label, 1).error, pc::kDosInvalidHandle);
}

TEST_F(DosFiles, OpenRefusesWhatItCannotOpen) {
    disk.WriteText("MV/EPSON.MVP", "e");
    disk.WriteText("MV/LOCKED.MVP", "l");
    disk.MakeReadOnly("MV/LOCKED.MVP");
    // The error tells which part of the path failed: a missing last name is file not found, while
    // a missing directory, a file used as a directory, a trailing backslash or a wildcard is path
    // not found. Directories and roots exist but cannot be opened, hence access denied.
    const struct {
        const char* path;
        uint8_t access;
        uint16_t error;
    } cases[] = {
        {"C:\\MV\\MISSING.MVP", pc::kAccessRead, pc::kDosFileNotFound},
        {"C:\\NODIR\\EPSON.MVP", pc::kAccessRead, pc::kDosPathNotFound},
        {"C:\\MV\\EPSON.MVP\\X", pc::kAccessRead, pc::kDosPathNotFound},  // a file is no directory
        {"C:\\MV", pc::kAccessRead, pc::kDosAccessDenied},                // a directory
        {"C:\\", pc::kAccessRead, pc::kDosAccessDenied},
        {"C:\\MV\\EPSON.MVP\\", pc::kAccessRead, pc::kDosPathNotFound},
        {"C:\\MV\\EPSON.MVP", 3, pc::kDosInvalidAccessCode},
        {"C:\\MV\\LOCKED.MVP", pc::kAccessWrite, pc::kDosAccessDenied},
        {"C:\\MV\\LOCKED.MVP", pc::kAccessReadWrite, pc::kDosAccessDenied},
        {"C:\\MV\\*.MVP", pc::kAccessRead, pc::kDosPathNotFound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Dos().Open(c.path, c.access).error, c.error) << c.path;
    }
    // The same file opens for reading, so the two refusals above come from the access asked for
    // and not from its name.
    const DosResult<uint16_t> readOnly = Dos().Open("C:\\MV\\LOCKED.MVP", pc::kAccessRead);
    EXPECT_TRUE(readOnly.ok());
    // The sharing bits above the access code change nothing.
    const DosResult<uint16_t> shared = Dos().Open("C:\\MV\\EPSON.MVP", 0x40 | pc::kAccessReadWrite);
    EXPECT_TRUE(shared.ok());
}

TEST_F(DosFiles, TwentyHandlesAtMostTheLowestFreeFirst) {
    disk.WriteText("F.TXT", "f");
    std::vector<uint16_t> handles;
    // One file is opened again and again; each open gets its own handle, counted up from the first
    // one after the standard devices until the table is full.
    for (uint16_t i = pc::kStandardHandles; i < pc::kHandleLimit; ++i) {
        const DosResult<uint16_t> opened = Dos().Open("C:\\F.TXT", pc::kAccessRead);
        ASSERT_TRUE(opened.ok());
        EXPECT_EQ(opened.value, i);
        handles.push_back(opened.value);
    }
    EXPECT_EQ(Dos().Open("C:\\F.TXT", pc::kAccessRead).error, pc::kDosTooManyOpenFiles);
    // Create has to find a free handle before it touches the disk. In the other order the call
    // would fail and still leave an empty G.TXT behind.
    EXPECT_EQ(Dos().Create("C:\\G.TXT", 0).error, pc::kDosTooManyOpenFiles);
    EXPECT_FALSE(disk.Exists("G.TXT"));
    // A gap in the middle of a full table shows that the next open searches for the free handle
    // instead of counting on from the last one.
    ASSERT_TRUE(Dos().Close(9).ok());
    EXPECT_EQ(Dos().Open("C:\\F.TXT", pc::kAccessRead).value, 9u);
    // A standard device closed gives its handle to the next file.
    ASSERT_TRUE(Dos().Close(3).ok());
    EXPECT_EQ(Dos().Open("C:\\F.TXT", pc::kAccessRead).value, 3u);
}

TEST_F(DosFiles, NamesMatchExactlyFirstThenInUpperThenLowerCaseThenAnyCase) {
    // The directories are in mixed case as well, so the match has to be made for every part of the
    // path and not just for the file name.
    disk.WriteText("home/Ana/prn/Epson.Mvp", "mixed");
    EXPECT_EQ(ReadThroughDos("C:\\HOME\\ANA\\PRN\\EPSON.MVP"), "mixed");
    // Forward slashes and a lower-case drive letter are taken as well.
    EXPECT_EQ(ReadThroughDos("c:/home/ana/prn/ePsOn.mVp"), "mixed");

    // Three names that differ only in case need a host file system that tells cases apart; the
    // differing contents show which one was opened.
    disk.WriteText("TWO/NAME.TXT", "upper");
    disk.WriteText("TWO/name.txt", "lower");
    disk.WriteText("TWO/Name.Txt", "mixed");
    EXPECT_EQ(ReadThroughDos("C:\\TWO\\NAME.TXT"), "upper");
    EXPECT_EQ(ReadThroughDos("C:\\TWO\\name.txt"), "lower");
    EXPECT_EQ(ReadThroughDos("C:\\TWO\\Name.Txt"), "mixed");
    // Not exact: the upper-case form, in whatever order the host keeps them.
    EXPECT_EQ(ReadThroughDos("C:\\TWO\\nAmE.tXt"), "upper");
    // Reversing the listing changes which name comes first. The answer must stay the same, since
    // the upper-case form wins by rule and not by its place.
    files.reverseListing = true;
    EXPECT_EQ(ReadThroughDos("C:\\TWO\\nAmE.tXt"), "upper");
    files.reverseListing = false;

    disk.WriteText("THREE/name.txt", "lower");
    disk.WriteText("THREE/Name.Txt", "mixed");
    EXPECT_EQ(ReadThroughDos("C:\\THREE\\NAME.TXT"), "lower") << "no upper-case form: the lower-case one";

    // Neither exact nor in a usual case: the first in the host's order.
    disk.WriteText("FOUR/Name.Txt", "one");
    disk.WriteText("FOUR/nAME.tXT", "other");
    // The host's order cannot be known beforehand, so the test reads it through the same file
    // system the kernel uses, with the reversal switched off, and derives the expected content
    // from it.
    const std::vector<std::string> listing = StreamedNames(files, disk.Path() + "/FOUR");
    ASSERT_FALSE(listing.empty());
    const std::string first = listing.front() == "Name.Txt" ? "one" : "other";
    EXPECT_EQ(ReadThroughDos("C:\\FOUR\\NAME.TXT"), first);
    // With two names, reversing the order makes the other one first, so the expected content must
    // change as well.
    files.reverseListing = true;
    EXPECT_EQ(ReadThroughDos("C:\\FOUR\\NAME.TXT"), first == "one" ? "other" : "one");
}

TEST_F(DosFiles, RelativePathsStartAtTheCurrentDirectory) {
    settings.currentDirectory = "\\WORK";
    disk.WriteText("WORK/MV.SYS", "here");
    disk.WriteText("OTHER.TXT", "up");
    // From \WORK, the first ".." reaches the root and further ones stay there, so "..\OTHER.TXT"
    // and "..\..\..\OTHER.TXT" name the same file.
    EXPECT_EQ(ReadThroughDos("MV.SYS"), "here");
    EXPECT_EQ(ReadThroughDos("..\\OTHER.TXT"), "up");
    EXPECT_EQ(ReadThroughDos("..\\..\\..\\OTHER.TXT"), "up");  // never above the drive's root
    EXPECT_EQ(ReadThroughDos("\\WORK\\..\\WORK\\MV.SYS"), "here");
}

TEST_F(DosFiles, CreateTruncatesTheFileOfAnyCaseAndNamesNewOnesAsGiven) {
    disk.WriteText("MV/epson.mvp", "an old and longer description");
    WriteThroughDos("C:\\MV\\EPSON.MVP", "new");
    // The match ignores case, so the existing file is reused and keeps the host's spelling of its
    // name, not the one given to Create.
    EXPECT_EQ(disk.Names("MV"), std::vector<std::string>{"epson.mvp"});  // never a second file
    // Just the 3 new bytes remain of a file that held 29, which shows that it was cut to nothing
    // before the write.
    EXPECT_EQ(disk.ReadText("MV/epson.mvp"), "new");

    WriteThroughDos("C:\\MV\\NewOne.Mvp", "n");
    EXPECT_EQ(disk.ReadText("MV/NewOne.Mvp"), "n");

    // Created for reading and writing.
    const DosResult<uint16_t> created = Dos().Create("C:\\MV\\RW.TXT", 0);
    ASSERT_TRUE(created.ok());
    ASSERT_EQ(Dos().Write(created.value, "abc", 3).value, 3u);
    ASSERT_EQ(Dos().Seek(created.value, 1, pc::kSeekFromStart).value, 1u);
    char back[2] = {};
    ASSERT_EQ(Dos().Read(created.value, back, 2).value, 2u);
    EXPECT_EQ(std::string(back, 2), "bc");
    EXPECT_TRUE(Dos().Close(created.value).ok());
}

TEST_F(DosFiles, CreateRefusesWhatDosRefuses) {
    disk.WriteText("LOCKED.TXT", "keep");
    disk.MakeReadOnly("LOCKED.TXT");
    disk.MakeDirectory("MV");
    // The lower-case locked.txt must be refused like LOCKED.TXT: the read-only check applies to
    // the file that the name matches in any case. The NEW.TXT rows are refused for the attributes
    // alone, as the name itself is valid.
    const struct {
        const char* path;
        uint8_t attributes;
        uint16_t error;
    } cases[] = {
        {"C:\\LOCKED.TXT", 0, pc::kDosAccessDenied},
        {"C:\\locked.txt", 0, pc::kDosAccessDenied},
        {"C:\\MV", 0, pc::kDosAccessDenied},
        {"C:\\", 0, pc::kDosAccessDenied},
        {"C:\\NEW.TXT", pc::kAttributeDirectory, pc::kDosAccessDenied},
        {"C:\\NEW.TXT", pc::kAttributeVolumeLabel, pc::kDosAccessDenied},
        {"C:\\A+B.TXT", 0, pc::kDosPathNotFound},
        {"C:\\A[1].TXT", 0, pc::kDosPathNotFound},
        {"C:\\NODIR\\NEW.TXT", 0, pc::kDosPathNotFound},
        {"C:\\MV\\", 0, pc::kDosPathNotFound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Dos().Create(c.path, c.attributes).error, c.error) << c.path;
    }
    // A refusal must come before any change: the locked file is not emptied, and no row leaves a
    // new file behind.
    EXPECT_EQ(disk.ReadText("LOCKED.TXT"), "keep");
    EXPECT_EQ(disk.Names(""), (std::vector<std::string>{"LOCKED.TXT", "MV"}));
}

TEST_F(DosFiles, AWriteOfNoBytesSetsTheEndAtThePointer) {
    disk.WriteText("DATA.BIN", "0123456789");
    const DosResult<uint16_t> opened = Dos().Open("C:\\DATA.BIN", pc::kAccessReadWrite);
    ASSERT_TRUE(opened.ok());
    ASSERT_EQ(Dos().Seek(opened.value, 4, pc::kSeekFromStart).value, 4u);
    // The buffer may be null when the count is 0, as nothing is read from it. The pointer stands
    // at 4, so "0123" is what remains.
    const DosResult<uint16_t> cut = Dos().Write(opened.value, nullptr, 0);
    EXPECT_TRUE(cut.ok());
    EXPECT_EQ(cut.value, 0u);
    EXPECT_EQ(disk.ReadText("DATA.BIN"), "0123");
    // Past the end it lengthens the file to the pointer.
    ASSERT_EQ(Dos().Seek(opened.value, 6, pc::kSeekFromStart).value, 6u);
    EXPECT_TRUE(Dos().Write(opened.value, "", 0).ok());
    // The file had 4 bytes and the pointer stood at 6, so two zero bytes fill the gap. The length
    // is given because a plain literal would end at the first zero.
    EXPECT_EQ(disk.ReadText("DATA.BIN"), std::string("0123\0\0", 6));
    EXPECT_TRUE(Dos().Close(opened.value).ok());

    // A file system that cannot cut says so; the write does not claim success.
    files.fault = [](FileCall call, const std::string&) { return call == FileCall::Truncate ? -ENOSYS : 0; };
    const DosResult<uint16_t> again = Dos().Open("C:\\DATA.BIN", pc::kAccessWrite);
    // A cut that works also returns a count of 0, so the error is the one thing that tells the
    // caller that the file kept its length.
    EXPECT_EQ(Dos().Write(again.value, "", 0).error, pc::kDosGeneralFailure);
}

TEST_F(DosFiles, AFullDiskTakesWhatFitsAndSaysHowMuch) {
    const DosResult<uint16_t> created = Dos().Create("C:\\BIG.BIN", 0);
    ASSERT_TRUE(created.ok());
    // The limit is set after Create. TestFiles::Write cuts the first block to 100 bytes and brings
    // the room to 0.
    files.room = 100;
    const std::string block(1024, 'b');
    const DosResult<uint16_t> written = Dos().Write(created.value, block.data(), 1024);
    EXPECT_TRUE(written.ok());
    EXPECT_EQ(written.value, 100u);
    // The host now answers -ENOSPC, yet DOS reports success with a count of 0. A program notices a
    // full disk by a count smaller than it asked for, not by an error.
    const DosResult<uint16_t> nothing = Dos().Write(created.value, block.data(), 1024);
    EXPECT_TRUE(nothing.ok());
    EXPECT_EQ(nothing.value, 0u);
    EXPECT_TRUE(Dos().Close(created.value).ok());
    EXPECT_EQ(disk.ReadText("BIG.BIN"), std::string(100, 'b'));
}

TEST_F(DosFiles, CloseMakesWrittenDataDurableAndReportsWhenItCannot) {
    WriteThroughDos("C:\\SAVED.TXT", "saved");
    // The create, write and close of one file need a single flush.
    EXPECT_EQ(files.flushes, 1);
    EXPECT_EQ(ReadThroughDos("C:\\SAVED.TXT"), "saved");
    EXPECT_EQ(files.flushes, 1);  // nothing written, nothing to flush

    const DosResult<uint16_t> created = Dos().Create("C:\\LOST.TXT", 0);
    // The fault is set after this write, so the write succeeds and the failure shows up at the
    // close. Programs learn of lost data only if they check the result of Close.
    ASSERT_TRUE(Dos().Write(created.value, "x", 1).ok());
    files.fault = [](FileCall call, const std::string&) { return call == FileCall::Flush ? -EIO : 0; };
    EXPECT_EQ(Dos().Close(created.value).error, pc::kDosGeneralFailure);
    // A failed flush must still free the handle; otherwise each failure would take one from the
    // table for good.
    EXPECT_EQ(Dos().Close(created.value).error, pc::kDosInvalidHandle);  // closed all the same
}

TEST_F(DosFiles, DeleteRemovesFilesOnly) {
    disk.WriteText("MV/EPSON.MVP", "e");
    disk.WriteText("MV/LOCKED.MVP", "l");
    disk.MakeReadOnly("MV/LOCKED.MVP");
    EXPECT_TRUE(Dos().Delete("c:\\mv\\epson.mvp").ok());
    EXPECT_FALSE(disk.Exists("MV/EPSON.MVP"));
    // The directory is still there, so the error is file not found; below, the missing NODIR gives
    // path not found instead.
    EXPECT_EQ(Dos().Delete("C:\\MV\\EPSON.MVP").error, pc::kDosFileNotFound);
    // The host would let a read-only file go, since removing a name depends on the directory's
    // permissions. The kernel has to check the attribute itself.
    EXPECT_EQ(Dos().Delete("C:\\MV\\LOCKED.MVP").error, pc::kDosAccessDenied);
    EXPECT_EQ(Dos().Delete("C:\\MV").error, pc::kDosAccessDenied);
    EXPECT_EQ(Dos().Delete("C:\\NODIR\\X").error, pc::kDosPathNotFound);
    EXPECT_TRUE(disk.Exists("MV/LOCKED.MVP"));
}

TEST_F(DosFiles, DeleteLeavesAHostLinkAndAFileInUse) {
    // Only a name that is the file's alone goes: a symbolic link (to a
    // file or to nothing), a file with a second name and a file another
    // handle made with create-new still holds stay where they are.
    disk.WriteText("real.mvp", "keep");
    disk.WriteText("MV/TWICE.MVP", "twice");
    // The second name lies outside MV, so the link count is what gives it away, not the listing of
    // the directory.
    ASSERT_EQ(::link(disk.File("MV/TWICE.MVP").c_str(), disk.File("other").c_str()), 0);
    ASSERT_EQ(::symlink("../real.mvp", disk.File("MV/LINK.MVP").c_str()), 0);
    const DosResult<uint16_t> held = Dos().CreateNew("C:\\MV\\HELD.$$$", 0);
    ASSERT_TRUE(held.ok());
    EXPECT_EQ(Dos().Delete("C:\\MV\\LINK.MVP").error, pc::kDosAccessDenied);
    EXPECT_EQ(Dos().Delete("C:\\MV\\TWICE.MVP").error, pc::kDosAccessDenied);
    // A file in use has its own error, sharing violation, so a caller can tell it from one that
    // may not be deleted at all.
    EXPECT_EQ(Dos().Delete("C:\\MV\\HELD.$$$").error, pc::kDosSharingViolation);
    EXPECT_EQ(disk.Names("MV"), (std::vector<std::string>{"HELD.$$$", "LINK.MVP", "TWICE.MVP"}));
    // Neither the link's target nor the other name of the shared file may suffer from the refused
    // calls.
    EXPECT_EQ(disk.ReadText("real.mvp"), "keep");
    EXPECT_EQ(disk.ReadText("other"), "twice");
    // Closed, the file is nobody's any more.
    EXPECT_TRUE(Dos().Close(held.value).ok());
    EXPECT_TRUE(Dos().Delete("C:\\MV\\HELD.$$$").ok());
    EXPECT_EQ(disk.Names("MV"), (std::vector<std::string>{"LINK.MVP", "TWICE.MVP"}));
}

TEST_F(DosFiles, CreateNewMakesAFileOnlyWhereNoneIs) {
    disk.WriteText("MV/epson.mvp", "old");
    disk.MakeDirectory("MV/DIR.MVP");
    ASSERT_EQ(::symlink("../PLANTED.TXT", disk.File("MV/DANGLING.MVP").c_str()), 0);
    // Whatever holds the name, in whatever case, keeps it as it was: a
    // dangling link, which DOS sees as no file, too.
    for (const char* taken : {"C:\\MV\\EPSON.MVP", "C:\\MV\\dir.mvp", "C:\\MV\\DANGLING.MVP"}) {
        // The second name differs in case from the directory DIR.MVP, so directories block a name
        // just as files do, whatever the case.
        EXPECT_EQ(Dos().CreateNew(taken, 0).error, pc::kDosFileExists) << taken;
    }
    EXPECT_EQ(disk.ReadText("MV/epson.mvp"), "old");
    // The link in MV points to this name in the root of the disk. A create that followed it would
    // have made the file here.
    EXPECT_FALSE(disk.Exists("PLANTED.TXT"));
    EXPECT_EQ(Dos().CreateNew("C:\\NODIR\\NEW.MVP", 0).error, pc::kDosPathNotFound);
    EXPECT_EQ(Dos().CreateNew("C:\\MV\\NEW.MVP", pc::kAttributeDirectory).error, pc::kDosAccessDenied);

    const DosResult<uint16_t> created = Dos().CreateNew("C:\\MV\\New.Mvp", 0);
    ASSERT_TRUE(created.ok());
    ASSERT_TRUE(Dos().Write(created.value, "new", 3).ok());
    // Committed, the file is on the disk while it stays open; the close
    // then has nothing more to make durable.
    const int flushesBefore = files.flushes;
    EXPECT_TRUE(Dos().Commit(created.value).ok());
    // The write left data to flush, so the first commit costs one flush. The second commit and the
    // close find nothing written since and add none.
    EXPECT_EQ(files.flushes, flushesBefore + 1);
    EXPECT_TRUE(Dos().Commit(created.value).ok());
    EXPECT_EQ(files.flushes, flushesBefore + 1);
    EXPECT_TRUE(Dos().Close(created.value).ok());
    EXPECT_EQ(files.flushes, flushesBefore + 1);
    EXPECT_EQ(disk.ReadText("MV/New.Mvp"), "new");
    // The handle was closed above, so a commit on it is refused like any other call.
    EXPECT_EQ(Dos().Commit(created.value).error, pc::kDosInvalidHandle);
}

TEST_F(DosFiles, CreateUniqueNamesANewFileInTheDirectory) {
    disk.MakeDirectory("MV");
    // The buffer holds the directory on entry, and the new name is appended in place, so its size
    // must leave room for the name and the closing zero.
    char first[pc::kDosPathInputLimit + 1] = "C:\\MV\\";
    char second[pc::kDosPathInputLimit + 1] = "C:\\MV\\";
    const DosResult<uint16_t> one = Dos().CreateUnique(first, sizeof first, 0);
    const DosResult<uint16_t> two = Dos().CreateUnique(second, sizeof second, 0);
    ASSERT_TRUE(one.ok());
    ASSERT_TRUE(two.ok());
    // The first file is still open and on the disk when the second name is chosen, so the second
    // call must come up with another one.
    EXPECT_NE(std::string(first), std::string(second));
    for (const char* path : {first, second}) {
        const std::string name = std::string(path).substr(std::strlen("C:\\MV\\"));
        // The name is eight upper-case hexadecimal digits without an extension, which fits the
        // eight characters DOS allows.
        EXPECT_EQ(name.size(), 8u) << path;
        EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF"), std::string::npos) << path;
        EXPECT_TRUE(disk.Exists("MV/" + name)) << path;
    }
    EXPECT_TRUE(Dos().Close(one.value).ok());
    EXPECT_TRUE(Dos().Close(two.value).ok());
    // No room for the name: nothing is made, the path stays as it was.
    char tight[] = "C:\\MV\\";
    // This array has just the 6 characters of the path and the closing zero, so the 8 of a name
    // cannot fit. The length must be checked before a file is made.
    EXPECT_EQ(Dos().CreateUnique(tight, sizeof tight, 0).error, pc::kDosPathNotFound);
    EXPECT_STREQ(tight, "C:\\MV\\");
    char missing[pc::kDosPathInputLimit + 1] = "C:\\NODIR\\";
    EXPECT_EQ(Dos().CreateUnique(missing, sizeof missing, 0).error, pc::kDosPathNotFound);
    EXPECT_STREQ(missing, "C:\\NODIR\\");
    // The two files from above are still the only ones, so neither failed call left one behind.
    EXPECT_EQ(disk.Names("MV").size(), 2u);
}

TEST_F(DosFiles, RenameMovesNoHostLinkIntoAnotherDirectory) {
    // A relative link moved away from its directory would lead nowhere: the
    // file DOS renamed would be gone. In its own directory it may take
    // another name.
    disk.WriteText("MV/real.mvp", "real");
    disk.MakeDirectory("OTHER");
    ASSERT_EQ(::symlink("real.mvp", disk.File("MV/LINK.MVP").c_str()), 0);
    // The link stores just "real.mvp", which is looked up from the directory the link is in. From
    // OTHER it would name a file that does not exist.
    EXPECT_EQ(Dos().Rename("C:\\MV\\LINK.MVP", "C:\\OTHER\\LINK.MVP").error, pc::kDosAccessDenied);
    EXPECT_TRUE(disk.Names("OTHER").empty());
    EXPECT_TRUE(Dos().Rename("C:\\MV\\LINK.MVP", "C:\\MV\\NAMED.MVP").ok());
    // Renamed within MV, the link still finds real.mvp beside it.
    EXPECT_EQ(ReadThroughDos("C:\\MV\\NAMED.MVP"), "real");
    // A plain file moves as ever.
    EXPECT_TRUE(Dos().Rename("C:\\MV\\REAL.MVP", "C:\\OTHER\\REAL.MVP").ok());
    // The file was real.mvp on the host; after the move it has the spelling of the new path.
    EXPECT_EQ(disk.Names("OTHER"), std::vector<std::string>{"REAL.MVP"});
}

TEST_F(DosFiles, RenameOntoALinkThatLeadsNowhereIsRefused) {
    // A file renamed onto a link whose target is missing would be made
    // wherever the link points, outside the drive even.
    disk.WriteText("MV/NEW.$$$", "new");
    // From MV, "../../" climbs past the disk's own directory, so the target would lie outside the
    // drive. The last check of this test looks there.
    ASSERT_EQ(::symlink("../../PLANTED.TXT", disk.File("MV/FX80.MVP").c_str()), 0);
    EXPECT_EQ(Dos().Rename("C:\\MV\\NEW.$$$", "C:\\MV\\FX80.MVP").error, pc::kDosFileNotFound);
    // The source keeps its name as well, so the program can try again with another target.
    EXPECT_EQ(disk.Names("MV"), (std::vector<std::string>{"FX80.MVP", "NEW.$$$"}));
    EXPECT_TRUE(std::filesystem::is_symlink(disk.File("MV/FX80.MVP")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(disk.Path()).parent_path() / "PLANTED.TXT"));
}

TEST_F(DosFiles, AttributesOfFilesDirectoriesAndRoots) {
    disk.WriteText("MV/EPSON.MVP", "e");
    disk.WriteText("MV/LOCKED.MVP", "l");
    disk.MakeReadOnly("MV/LOCKED.MVP");
    disk.WriteText(".hidden", "h");
    // Drive D is the MV directory of C, which gives the table a second ready drive, while E stays
    // undefined.
    settings.drives.push_back({'D', disk.Path() + "/MV"});
    // The expected bits come from the host: a plain file is archive, one without write permission
    // adds read-only, and a leading dot adds hidden. A trailing backslash is accepted after a
    // directory but not after a file.
    const struct {
        const char* path;
        uint16_t error;
        uint8_t attributes;
    } cases[] = {
        {"C:\\MV\\EPSON.MVP", 0, pc::kAttributeArchive},
        {"C:\\MV\\LOCKED.MVP", 0, pc::kAttributeArchive | pc::kAttributeReadOnly},
        {"C:\\mv", 0, pc::kAttributeDirectory},
        {"C:\\MV\\", 0, pc::kAttributeDirectory},
        {"C:\\", 0, pc::kAttributeDirectory},  // the root of a ready drive
        {"D:\\", 0, pc::kAttributeDirectory},
        {"C:", 0, pc::kAttributeDirectory},  // the current directory
        {"C:\\.hidden", 0, pc::kAttributeArchive | pc::kAttributeHidden},
        {"C:\\MV\\EPSON.MVP\\", pc::kDosPathNotFound, 0},
        {"C:\\MV\\MISSING", pc::kDosFileNotFound, 0},
        {"C:\\NODIR\\MISSING", pc::kDosPathNotFound, 0},
        {"E:\\", pc::kDosPathNotFound, 0},  // no such drive
    };
    for (const auto& c : cases) {
        const DosResult<uint8_t> result = Dos().GetFileAttributes(c.path);
        EXPECT_EQ(result.error, c.error) << c.path;
        // The value has a meaning only when the call succeeds, so failed rows compare the error
        // alone.
        if (c.error == 0) {
            EXPECT_EQ(result.value, c.attributes) << c.path;
        }
    }
}

TEST_F(DosFiles, RenameReplacesAnExistingTargetOfAnyCaseInOneStep) {
    disk.WriteText("MV/epson.mvp", "old");
    disk.WriteText("MV/MV.$$$", "new");
    EXPECT_TRUE(Dos().Rename("C:\\MV\\MV.$$$", "C:\\MV\\EPSON.MVP").ok());
    // The target is found in any case and keeps the host's spelling; the source's name is gone.
    EXPECT_EQ(disk.Names("MV"), std::vector<std::string>{"epson.mvp"});
    EXPECT_EQ(disk.ReadText("MV/epson.mvp"), "new");

    // To a name that is not there: the name as given.
    EXPECT_TRUE(Dos().Rename("C:\\MV\\EPSON.MVP", "C:\\MV\\Ibm2.Mvp").ok());
    EXPECT_EQ(disk.Names("MV"), std::vector<std::string>{"Ibm2.Mvp"});
    // A change of case only.
    EXPECT_TRUE(Dos().Rename("C:\\MV\\IBM2.MVP", "C:\\MV\\IBM2.MVP").ok());
    // Here the new name matches the source itself. Treating it as an existing target and keeping
    // its spelling would leave Ibm2.Mvp unchanged.
    EXPECT_EQ(disk.Names("MV"), std::vector<std::string>{"IBM2.MVP"});
}

TEST_F(DosFiles, RenameRefusesWhatItCannotDo) {
    disk.WriteText("MV/A.MVP", "a");
    disk.WriteText("MV/LOCKED.MVP", "l");
    disk.MakeReadOnly("MV/LOCKED.MVP");
    disk.MakeDirectory("MV/SUB");
    // A pipe, and a link to one elsewhere: no file of DOS's, and never
    // replaced by one.
    ASSERT_EQ(::mkfifo(disk.File("MV/PIPE.MVP").c_str(), 0644), 0);
    disk.MakeDirectory("ELSE");
    ASSERT_EQ(::mkfifo(disk.File("ELSE/pipe").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("../ELSE/pipe", disk.File("MV/LINKED.MVP").c_str()), 0);
    // D is the same host directory as C:\MV, so the host could do that rename. The refusal must
    // come from the drive letters and not from a failed host call.
    settings.drives.push_back({'D', disk.Path() + "/MV"});
    const struct {
        const char* from;
        const char* to;
        uint16_t error;
    } cases[] = {
        {"C:\\MV\\MISSING", "C:\\MV\\B.MVP", pc::kDosFileNotFound},
        {"C:\\MV\\A.MVP", "D:\\B.MVP", pc::kDosNotSameDevice},
        {"C:\\MV\\A.MVP", "C:\\MV\\LOCKED.MVP", pc::kDosAccessDenied},  // DOS keeps a read-only file
        {"C:\\MV\\A.MVP", "C:\\MV\\SUB", pc::kDosAccessDenied},
        {"C:\\MV\\A.MVP", "C:\\NODIR\\B.MVP", pc::kDosPathNotFound},
        {"C:\\MV\\A.MVP", "C:\\MV\\B+.MVP", pc::kDosPathNotFound},
        {"C:\\MV\\A.MVP", "C:\\", pc::kDosAccessDenied},
        {"C:\\MV\\A.MVP", "C:\\MV\\PIPE.MVP", pc::kDosAccessDenied},
        {"C:\\MV\\A.MVP", "C:\\MV\\LINKED.MVP", pc::kDosAccessDenied},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Dos().Rename(c.from, c.to).error, c.error) << c.from << " to " << c.to;
    }
    // The source of every refused rename but the missing one must still be there with its content,
    // and the read-only target must not be overwritten.
    EXPECT_EQ(disk.ReadText("MV/A.MVP"), "a");
    EXPECT_EQ(disk.ReadText("MV/LOCKED.MVP"), "l");
    struct stat special {};
    EXPECT_TRUE(::stat(disk.File("MV/PIPE.MVP").c_str(), &special) == 0 && S_ISFIFO(special.st_mode));
    // This is the pipe behind LINKED.MVP, which a rename that followed the link would have
    // replaced.
    EXPECT_TRUE(::stat(disk.File("ELSE/pipe").c_str(), &special) == 0 && S_ISFIFO(special.st_mode));
}

TEST_F(DosFiles, TheStandardHandlesAreTheConsoleAndEmptyDevices) {
    const DosResult<uint16_t> shown = Dos().Write(1, "OK", 2);
    EXPECT_EQ(shown.value, 2u);
    // The text appears at the top left, where the cursor of the link starts out.
    EXPECT_EQ(link.Character(0, 0), 'O');
    EXPECT_EQ(link.Character(0, 1), 'K');
    EXPECT_EQ(Dos().Write(4, "to the printer", 14).value, 14u);  // nothing attached: taken and dropped
    char buffer[4];
    // A count of 0 is the end of the input, so a program that reads the console here gets no
    // characters.
    EXPECT_EQ(Dos().Read(0, buffer, sizeof(buffer)).value, 0u);
    // A device has no position, so the seek to 10 answers 0.
    EXPECT_EQ(Dos().Seek(1, 10, pc::kSeekFromStart).value, 0u);
}

}  // namespace
}  // namespace dostest
