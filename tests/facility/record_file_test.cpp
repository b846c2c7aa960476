// The description on disk, through the machine's DOS: the saved image, a
// load and save that keeps the reserved bytes, a short file, a file that
// cannot be read or whose read gives out before its end, a save that fails
// and leaves the old file whole, and the stored label as the list of
// printers reads it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "printer/description.h"
#include "printer/description_file.h"
#include "printer/printer_variables.h"
#include "tests/support/scenario.h"
#include "tests/support/screen_facts.h"

namespace {

pc::MachineSettings WithDrive(const mvtest::TempDirectory& directory) {
    pc::MachineSettings settings;
    settings.drives.push_back(pc::DriveMapping{'D', directory.Path()});
    return settings;
}

std::vector<uint8_t> RecordBytes() {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&mv::CurrentDescription);
    return std::vector<uint8_t>(bytes, bytes + mv::DescriptionBytes);
}

// A description as a file might hold it: every byte its own.
std::vector<uint8_t> PatternFile(std::size_t size) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

TEST(RecordFile, SavedResetImageIsTheRecordAndNoTemporaryIsLeft) {
    mvtest::TempDirectory directory;
    mvtest::InFreshProcess(WithDrive(directory), [&] {
        mv::ResetDescription();
        EXPECT_TRUE(mv::WriteDescriptionFile("D:\\RESET.MVP"));
        EXPECT_EQ(directory.Read("RESET.MVP"), RecordBytes());
    });
    EXPECT_EQ(directory.Names(), std::vector<std::string>{"RESET.MVP"});
    std::vector<uint8_t> file = directory.Read("RESET.MVP");
    ASSERT_EQ(file.size(), facts::DescriptionFileBytes);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 9), "undefined");
    EXPECT_EQ(file[9], 0);
    EXPECT_EQ(file[832], 0x80);
    EXPECT_EQ(file[959], 0xFF);
    EXPECT_EQ(file[1023], 0);
}

TEST(RecordFile, LoadAndSaveKeepEveryByteIncludingTheReserved) {
    mvtest::TempDirectory directory;
    const std::vector<uint8_t> original = PatternFile(facts::DescriptionFileBytes);
    directory.Write("PRN1.MVP", original);
    directory.Write("OLD.MVP", std::vector<uint8_t>(2000, 0x55));  // replaced whole, not overwritten in part
    mvtest::InFreshProcess(WithDrive(directory), [&] {
        EXPECT_TRUE(mv::ReadDescriptionFile("D:\\PRN1.MVP"));
        EXPECT_EQ(RecordBytes(), original);
        EXPECT_TRUE(mv::WriteDescriptionFile("D:\\OLD.MVP"));
    });
    EXPECT_EQ(directory.Read("OLD.MVP"), original);
    EXPECT_EQ(directory.Names(), (std::vector<std::string>{"OLD.MVP", "PRN1.MVP"}));
}

TEST(RecordFile, ShortFileLeavesZerosWhereNothingWasRead) {
    mvtest::TempDirectory directory;
    const std::vector<uint8_t> start = PatternFile(100);
    directory.Write("SHORT.MVP", start);
    directory.Write("EMPTY.MVP", {});
    mvtest::InFreshProcess(WithDrive(directory), [&] {
        mv::ResetDescription();
        EXPECT_TRUE(mv::ReadDescriptionFile("D:\\SHORT.MVP"));
        std::vector<uint8_t> bytes = RecordBytes();
        EXPECT_TRUE(std::equal(start.begin(), start.end(), bytes.begin()));
        for (std::size_t i = start.size(); i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << "offset " << i;
        EXPECT_FALSE(mv::HasIbmGraphics());
        EXPECT_EQ(mv::CurrentDescription.reset.codes[0], 0);  // a code 0, not an end

        mv::ResetDescription();
        EXPECT_TRUE(mv::ReadDescriptionFile("D:\\EMPTY.MVP"));
        EXPECT_EQ(RecordBytes(), std::vector<uint8_t>(facts::DescriptionFileBytes, 0));
    });
}

// A file that cannot be opened is reported and leaves the current
// description as it was: never an empty record that a save would write
// over the user's file.
TEST(RecordFile, AFileThatCannotBeReadLeavesTheDescriptionAsItWas) {
    mvtest::TempDirectory directory;
    directory.Write("PRN1.MVP", PatternFile(facts::DescriptionFileBytes));
    ASSERT_EQ(::mkdir(directory.File("DIR.MVP").c_str(), 0755), 0);
    mvtest::InFreshProcess(WithDrive(directory), [&] {
        ASSERT_TRUE(mv::ReadDescriptionFile("D:\\PRN1.MVP"));
        const std::vector<uint8_t> loaded = RecordBytes();
        for (const char* path : {"D:\\NOSUCH.MVP", "D:\\DIR.MVP", "D:\\NOSUCH\\PRN1.MVP"}) {
            EXPECT_FALSE(mv::ReadDescriptionFile(path)) << path;
            EXPECT_EQ(RecordBytes(), loaded) << path;
            char label[mv::StoredLabelBytes];
            std::memset(label, 'x', sizeof label);
            EXPECT_FALSE(mv::ReadStoredLabel(path, label)) << path;
            EXPECT_EQ(label[0], 0) << path;
        }
    });
}

// A read that gives out before the file's end is no short file: the bytes
// that did not come are not zeros in the user's description, and a save
// would cut the file to what was read.
TEST(RecordFile, AReadThatGivesOutBeforeTheEndLeavesTheDescriptionAsItWas) {
    mvtest::TempDirectory directory;
    directory.Write("PRN1.MVP", PatternFile(facts::DescriptionFileBytes));
    directory.Write("CUT.MVP", PatternFile(facts::DescriptionFileBytes));
    std::vector<uint8_t> shortFile = PatternFile(facts::DescriptionFileBytes);
    shortFile.resize(mvtest::kCutShortBytes);
    directory.Write("SHORT.MVP", shortFile);  // as long as what the cut file gives, and truly short
    mvtest::FileFaults faults;
    faults.cutShort = {directory.File("CUT.MVP"), directory.File("SHORT.MVP")};
    mvtest::InFreshProcess(WithDrive(directory), faults, [&] {
        ASSERT_TRUE(mv::ReadDescriptionFile("D:\\PRN1.MVP"));
        const std::vector<uint8_t> loaded = RecordBytes();
        EXPECT_FALSE(mv::ReadDescriptionFile("D:\\CUT.MVP"));
        EXPECT_EQ(RecordBytes(), loaded);
        EXPECT_TRUE(mv::ReadDescriptionFile("D:\\SHORT.MVP"));
        std::vector<uint8_t> zeroFilled = shortFile;
        zeroFilled.resize(facts::DescriptionFileBytes, 0);
        EXPECT_EQ(RecordBytes(), zeroFilled);
    });
}

TEST(RecordFile, FailedSaveSaysSoAndLeavesTheOldFileWhole) {
    mvtest::TempDirectory directory;
    const std::vector<uint8_t> old = PatternFile(facts::DescriptionFileBytes);
    directory.Write("KEEP.MVP", old);
    // Every name the save could give its new file is taken by a directory.
    std::vector<std::string> names{"KEEP.$$$", "KEEP.MVP", "DIR.MVP"};
    ASSERT_EQ(::mkdir(directory.File("KEEP.$$$").c_str(), 0755), 0);
    for (int number = 0; number < 100; ++number) {
        const std::string name = "KEEP.$" + std::string(1, static_cast<char>('0' + number / 10)) +
                                 std::string(1, static_cast<char>('0' + number % 10));
        ASSERT_EQ(::mkdir(directory.File(name).c_str(), 0755), 0);
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    ASSERT_EQ(::mkdir(directory.File("DIR.MVP").c_str(), 0755), 0);
    mvtest::InFreshProcess(WithDrive(directory), [&] {
        mv::ResetDescription();
        EXPECT_FALSE(mv::WriteDescriptionFile("D:\\KEEP.MVP"));
        EXPECT_FALSE(mv::WriteDescriptionFile("D:\\NOSUCH\\NEW.MVP"));  // a missing directory
        EXPECT_FALSE(mv::WriteDescriptionFile("D:\\DIR.MVP"));          // a directory of that name
    });
    EXPECT_EQ(directory.Read("KEEP.MVP"), old);
    EXPECT_EQ(directory.Names(), names);
}

TEST(RecordFile, ATakenTemporaryNameIsPassedOverAndOnlyALeftoverIsRemoved) {
    // Another save's file, a directory, or a file longer than any record
    // left under the first name keeps it, and the save takes the next one;
    // a plain file no longer than the record is what an earlier save cut
    // short left there, and gives its name up.
    const struct {
        const char* what;
        std::size_t bytes;  // of a plain file under KEEP.$$$; 0: a directory
        bool leftover;
    } cases[] = {
        {"a directory", 0, false},
        {"a file longer than a record", facts::DescriptionFileBytes + 1, false},
        {"a whole record", facts::DescriptionFileBytes, true},
        {"a record cut short", 17, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mvtest::TempDirectory directory;
        directory.Write("KEEP.MVP", PatternFile(facts::DescriptionFileBytes));
        if (c.bytes == 0) {
            ASSERT_EQ(::mkdir(directory.File("KEEP.$$$").c_str(), 0755), 0);
        } else {
            directory.Write("KEEP.$$$", std::vector<uint8_t>(c.bytes, 0x5A));
        }
        mvtest::InFreshProcess(WithDrive(directory), [&] {
            mv::ResetDescription();
            EXPECT_TRUE(mv::WriteDescriptionFile("D:\\KEEP.MVP"));
        });
        mvtest::InFreshProcess(WithDrive(directory), [&] {
            mv::ResetDescription();
            const std::vector<uint8_t> empty = RecordBytes();
            ASSERT_TRUE(mv::ReadDescriptionFile("D:\\KEEP.MVP"));
            EXPECT_EQ(RecordBytes(), empty);
        });
        if (c.leftover) {
            EXPECT_EQ(directory.Names(), std::vector<std::string>{"KEEP.MVP"});
        } else {
            EXPECT_EQ(directory.Names(), (std::vector<std::string>{"KEEP.$$$", "KEEP.MVP"}));
            if (c.bytes != 0) {
                EXPECT_EQ(directory.Read("KEEP.$$$"), std::vector<uint8_t>(c.bytes, 0x5A));
            }
        }
    }
}

TEST(RecordFile, StoredLabelIsAtMostSixtyCharactersAndAlwaysEnded) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        std::string label;
    };
    auto withLabel = [](const std::string& label, std::size_t size = facts::DescriptionFileBytes) {
        std::vector<uint8_t> bytes(size, 0xFF);
        std::copy(label.begin(), label.end(), bytes.begin() + 960);
        return bytes;
    };
    const std::string sixty(60, 'L');
    const std::string sixtyFour(64, 'M');
    std::vector<uint8_t> tail = withLabel(std::string("EPSON FX") + '\0' + "old tail of a longer label");
    const std::vector<Case> cases = {
        {"a short label; the bytes after its NUL are not shown", tail, "EPSON FX"},
        {"exactly sixty characters", withLabel(sixty + '\0'), sixty},
        {"sixty-four characters and no NUL", withLabel(sixtyFour), std::string(60, 'M')},
        {"a file that ends inside the label", withLabel("AB", 962), "AB"},
        {"a file of 960 bytes has no label", std::vector<uint8_t>(960, 'x'), ""},
        {"an empty file", {}, ""},
    };
    mvtest::TempDirectory directory;
    for (std::size_t i = 0; i < cases.size(); ++i) directory.Write("L" + std::to_string(i) + ".MVP", cases[i].file);
    mvtest::InFreshProcess(WithDrive(directory), [&] {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].what);
            char buffer[mv::StoredLabelBytes];
            std::memset(buffer, 'x', sizeof(buffer));
            std::string path = "D:\\L" + std::to_string(i) + ".MVP";
            EXPECT_TRUE(mv::ReadStoredLabel(path.c_str(), buffer));
            EXPECT_EQ(std::string(buffer), cases[i].label);
            for (std::size_t b = cases[i].label.size(); b < sizeof(buffer); ++b) ASSERT_EQ(buffer[b], 0) << b;
        }
    });
}

}  // namespace
