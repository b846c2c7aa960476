// MV.SYS read over the block and written back: short, long and exact
// files, a rewrite that keeps the word processor's bytes and the sound
// choice that was read, and a write that fails without harming the old file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/frame_variables.h"
#include "frame/permanent_choices.h"
#include "screen/screen_variables.h"
#include "tests/support/scenario.h"
#include "tests/support/screen_facts.h"

namespace {

constexpr char ChoicesPath[] = "D:\\MV.SYS";

pc::MachineSettings WithDriveD(const mvtest::TempDirectory& directory) {
    pc::MachineSettings settings;
    settings.drives.push_back({'D', directory.Path()});
    return settings;
}

// A file whose every byte differs from the defaults' neighbourhood: a
// pattern no range of the default image has.
std::vector<uint8_t> Pattern(std::size_t size) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    return bytes;
}

const uint8_t* BlockBytes() { return reinterpret_cast<const uint8_t*>(&mv::PermanentChoices); }

void PutWord(std::vector<uint8_t>& bytes, std::size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

TEST(ChoicesFile, ReadsWhatThereIsOverTheStartOfTheBlock) {
    const std::size_t sizes[] = {100, mv::PermanentChoicesBytes, 3000};
    for (std::size_t size : sizes) {
        SCOPED_TRACE("MV.SYS of " + std::to_string(size) + " bytes");
        mvtest::TempDirectory directory;
        const std::vector<uint8_t> file = Pattern(size);
        directory.Write("MV.SYS", file);
        mvtest::InFreshProcess(WithDriveD(directory), [&file] {
            mv::ReadPermanentChoices(ChoicesPath);
            for (std::size_t offset = 0; offset < mv::PermanentChoicesBytes; ++offset) {
                const uint8_t expected = offset < file.size() ? file[offset] : mv::DefaultPermanentChoices[offset];
                ASSERT_EQ(BlockBytes()[offset], expected) << "offset " << offset;
            }
        });
    }
}

TEST(ChoicesFile, NoFileLeavesTheDefaults) {
    mvtest::TempDirectory directory;
    mvtest::InFreshProcess(WithDriveD(directory), [] {
        mv::ReadPermanentChoices(ChoicesPath);
        EXPECT_EQ(std::memcmp(BlockBytes(), mv::DefaultPermanentChoices, mv::PermanentChoicesBytes), 0);
    });
}

TEST(ChoicesFile, RewriteKeepsEveryByteAndTheSoundChoiceThatWasRead) {
    mvtest::TempDirectory directory;
    std::vector<uint8_t> original = Pattern(mv::PermanentChoicesBytes);
    PutWord(original, facts::SoundEffectsOffset, 1);
    PutWord(original, facts::CurrentEntryModeOffset, 1);
    directory.Write("MV.SYS", original);
    mvtest::InFreshProcess(WithDriveD(directory), [] {
        mv::ReadPermanentChoices(ChoicesPath);
        // As the start-up and the set-up leave the block, then a new mode.
        mv::KeptSoundEffects = mv::PermanentChoices.SoundEffects;
        mv::PermanentChoices.SoundEffects = 0;
        mv::PermanentChoices.HighResolution = 1;
        mv::PermanentChoices.CurrentEntryMode = 2;
        EXPECT_TRUE(mv::WritePermanentChoices(ChoicesPath));
    });
    std::vector<uint8_t> expected = original;
    PutWord(expected, facts::HighResolutionOffset, 1);
    PutWord(expected, facts::CurrentEntryModeOffset, 2);
    const std::vector<uint8_t> written = directory.Read("MV.SYS");
    ASSERT_EQ(written.size(), mv::PermanentChoicesBytes);
    for (std::size_t offset = 0; offset < written.size(); ++offset) {
        EXPECT_EQ(written[offset], expected[offset]) << "offset " << offset;
    }
    EXPECT_EQ(directory.Names(), std::vector<std::string>{"MV.SYS"});
}

TEST(ChoicesFile, NewFileIsTheDefaultImageWithTheNewMode) {
    mvtest::TempDirectory directory;
    // A temporary file left by an earlier write that was cut short.
    directory.Write("MV.$$$", Pattern(17));
    mvtest::InFreshProcess(WithDriveD(directory), [] {
        mv::KeptSoundEffects = mv::PermanentChoices.SoundEffects;
        mv::PermanentChoices.SoundEffects = 0;
        mv::PermanentChoices.CurrentEntryMode = 3;
        EXPECT_TRUE(mv::WritePermanentChoices(ChoicesPath));
    });
    std::vector<uint8_t> expected(mv::DefaultPermanentChoices, mv::DefaultPermanentChoices + mv::PermanentChoicesBytes);
    PutWord(expected, facts::CurrentEntryModeOffset, 3);
    EXPECT_EQ(directory.Read("MV.SYS"), expected);
    EXPECT_EQ(directory.Names(), std::vector<std::string>{"MV.SYS"});
}

TEST(ChoicesFile, FailedWriteReportsItAndLeavesTheOldFile) {
    mvtest::TempDirectory directory;
    const std::vector<uint8_t> original = Pattern(mv::PermanentChoicesBytes);
    directory.Write("MV.SYS", original);
    // The new block cannot be created: the directory is write-protected.
    mvtest::FileFaults faults;
    faults.writeProtected = {directory.Path()};
    mvtest::InFreshProcess(WithDriveD(directory), faults, [] {
        mv::PermanentChoices.CurrentEntryMode = 2;
        EXPECT_FALSE(mv::WritePermanentChoices(ChoicesPath));
        // Nor into a directory that is not there.
        EXPECT_FALSE(mv::WritePermanentChoices("D:\\NOWHERE\\MV.SYS"));
    });
    EXPECT_EQ(directory.Read("MV.SYS"), original);
    EXPECT_EQ(directory.Names(), std::vector<std::string>{"MV.SYS"});
}

}  // namespace
