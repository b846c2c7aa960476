// The shipped permanent choices, byte for byte, and the two attribute sets.
// The expected image is written here from the published offset table, in a
// form of its own (offset and bytes), not copied from the program's table.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "screen/color_set.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_variables.h"
#include "tests/support/scenario.h"
#include "tests/support/screen_facts.h"

namespace {

// A run of bytes and the offset where it starts. Offsets that no run covers are expected to be
// zero.
struct ImageEntry {
    std::size_t offset;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Repeated(uint8_t value, std::size_t count) { return std::vector<uint8_t>(count, value); }
// The result carries no terminating zero; the zero behind each string comes from the cleared image
// it is laid over.
std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// Builds the image by laying runs over a cleared block, so the list needs only the bytes that are
// not zero. The runs do not overlap, so their order does not matter: the FAh runs, added last,
// cover parts of 567 to 1767 (1733 + 35 - 1), between the text at 162 and the bytes at 1839.
std::array<uint8_t, mv::PermanentChoicesBytes> ExpectedImage() {
    std::vector<ImageEntry> entries = {
        {0, Text("A:\\")},
        {81, Text("IBMPRO.MVP")},
        {162, Text("MVUSER")},
        {1839, {0x04, 0x0A, 0x0F, 0x06, 0x20}},
        {1845, {0x04, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}},
        {1856, Repeated(0x01, 32)},
        {1890, {0xF3}},
        {1894, {0x01}},
        {1896, {0x02}},
        {1898, {0x02}},
        {1900, {0x0F}},
        {1902, {0x12}},
        {1904, {0x0F}},
        {1906, {0x28}},
        {1908, {0x19}},
        {1910, {0x37}},
        {1912, {0x01}},
        {1914, {0x01}},
        {1916, {0x01}},
        {1918, {0x01}},
        {1920, {0x02}},
        {1922, {0x01}},
        {1932, {0x01}},
        {1934, {0x01}},
        {1936, {0x42}},
        {1938, {0x0A}},
        {1940, {0x05}},
        {1946, {0x08}},
        {2032, {0x03}},
        {2034, {0x03}},
        {2038, {0x01}},
        {2040, {0x01}},
        {2042, {0x01}},
        {2044, {0x01}},
        {2046, {0x01}},
        {2048, {0x01}},
        {2050, {0x42}},
        {2052, {0x01}},
        {2054, {0x20, 0x01}},
        {2059, {0x5F, 0x5E, 0x3F, 0x3E, 0x1E, 0x1F, 0x18, 0x0B, 0x7F, 0x75, 0x71, 0x7E, 0x07, 0x5E, 0x50, 0x75, 0x7F,
                0x70, 0x71, 0x40, 0x4F, 0x47, 0x4E, 0x4E, 0x3F, 0x3E, 0x30, 0x3F, 0x71, 0x02, 0x07, 0x07, 0x06, 0x0E}},
        {2093, {0x55, 0x85}},
        {2095, {0xA0, 0x8A, 0x82, 0x8D, 0xA1, 0x95, 0xA2, 0x97, 0xA3, 0x83, 0xA8, 0x88, 0xAB,
                0x8C, 0xAC, 0x93, 0xAE, 0x96, 0xAF, 0x84, 0x8E, 0x89, 0x91, 0x8B, 0x99, 0x94,
                0x9A, 0x81, 0x98, 0x8F, 0x80, 0x87, 0x90, 0xA4, 0xA5, 0x9B, 0x9C, 0x9D, 0x9F}},
    };
    // The twelve runs of FAh, 106 bytes apart.
    for (std::size_t offset = 567; offset <= 1733; offset += 106) entries.push_back({offset, Repeated(0xFA, 35)});

    // The braces clear the array; without them the offsets between the runs would hold
    // indeterminate values and the comparison would mean nothing.
    std::array<uint8_t, mv::PermanentChoicesBytes> image{};
    for (const ImageEntry& entry : entries) {
        EXPECT_LE(entry.offset + entry.bytes.size(), image.size());
        std::memcpy(image.data() + entry.offset, entry.bytes.data(), entry.bytes.size());
    }
    return image;
}

// Views the block as raw bytes, which can match the image only while the struct has the image's
// own layout, with no padding added.
const uint8_t* BlockBytes(const mv::PermanentChoicesBlock& block) { return reinterpret_cast<const uint8_t*>(&block); }

// EXPECT_EQ lets the loop go on, so one run reports every offset that differs, not just the first.
TEST(ChoicesImage, BuiltInImageMatchesTheTableAtEveryOffset) {
    const auto expected = ExpectedImage();
    for (std::size_t offset = 0; offset < mv::PermanentChoicesBytes; ++offset) {
        EXPECT_EQ(mv::DefaultPermanentChoices[offset], expected[offset]) << "offset " << offset;
    }
}

// Runs in a process of its own because the block is a global that other tests change. No choices
// file is read here, so what is compared is the block's starting value.
TEST(ChoicesImage, BlockStartsAsTheBuiltInImageAndNamesItsFields) {
    mvtest::InFreshProcess({}, [] {
        EXPECT_EQ(std::memcmp(BlockBytes(mv::PermanentChoices), mv::DefaultPermanentChoices, mv::PermanentChoicesBytes),
                  0);
        // The comparison above proves the bytes; these checks prove that the named fields lie over
        // the right ones, since a misplaced member would read a neighbour's bytes.
        const mv::PermanentChoicesBlock& block = mv::PermanentChoices;
        EXPECT_EQ(block.MouseRowStep, 4);
        EXPECT_EQ(block.MouseColumnStep, 10);
        EXPECT_EQ(block.MouseRowDivisor, 15);
        EXPECT_EQ(block.MouseColumnDivisor, 6);
        EXPECT_EQ(block.SoundEffects, 2);
        EXPECT_EQ(block.HighResolution, 0);
        EXPECT_EQ(block.SnowControl, 0);
        EXPECT_EQ(block.CurrentEntryMode, 1);
        EXPECT_EQ(block.SaverDelay, 5);
        EXPECT_EQ(block.DoubleClickTicks, 8);
        // The first and last of the 34 colour slots: the run at 2059 starts with 5Fh and ends at
        // 2059 + 33 = 2092 with 0Eh.
        EXPECT_EQ(block.ColorChoices[0], 0x5F);
        EXPECT_EQ(block.ColorChoices[33], 0x0E);
    });
}

// Slot by slot: the name, its colour default (from the stored choices) and
// its monochrome value.
struct SlotCase {
    const char* name;
    // Counted from 0, and the same index in the stored colours and in the monochrome set.
    std::size_t slot;
    // A pointer to member, so that a slot written by number can be read back by name.
    uint8_t mv::ColorSetSlots::*member;
    uint8_t colour;
    uint8_t monochrome;
};

// Covers slots 15 to 33. The colour of messageFrame, slot 15, is the byte at 2059 + 15 = 2074 of
// the image, 75h.
const SlotCase Slots[] = {
    {"messageFrame", 15, &mv::ColorSetSlots::messageFrame, 0x75, 0x07},
    {"messageTitle", 16, &mv::ColorSetSlots::messageTitle, 0x7F, 0x0F},
    {"messagePrompt", 17, &mv::ColorSetSlots::messagePrompt, 0x70, 0x07},
    {"messageText", 18, &mv::ColorSetSlots::messageText, 0x71, 0x0F},
    {"errorFrame", 19, &mv::ColorSetSlots::errorFrame, 0x40, 0x07},
    {"errorTitle", 20, &mv::ColorSetSlots::errorTitle, 0x4F, 0x0F},
    {"errorPrompt", 21, &mv::ColorSetSlots::errorPrompt, 0x47, 0x07},
    {"errorText", 22, &mv::ColorSetSlots::errorText, 0x4E, 0x07},
    {"errorDetail", 23, &mv::ColorSetSlots::errorDetail, 0x4E, 0x0F},
    {"windowFrame", 24, &mv::ColorSetSlots::windowFrame, 0x3F, 0x07},
    {"windowTitle", 25, &mv::ColorSetSlots::windowTitle, 0x3E, 0x0F},
    {"windowEmphasis", 26, &mv::ColorSetSlots::windowEmphasis, 0x30, 0x07},
    {"windowText", 27, &mv::ColorSetSlots::windowText, 0x3F, 0x07},
    {"inputField", 28, &mv::ColorSetSlots::inputField, 0x71, 0x70},
    {"helpFrame", 29, &mv::ColorSetSlots::helpFrame, 0x02, 0x07},
    {"helpTitle", 30, &mv::ColorSetSlots::helpTitle, 0x07, 0x0F},
    {"helpPrompt", 31, &mv::ColorSetSlots::helpPrompt, 0x07, 0x07},
    {"helpText", 32, &mv::ColorSetSlots::helpText, 0x06, 0x07},
    {"helpHighlight", 33, &mv::ColorSetSlots::helpHighlight, 0x0E, 0x70},
};

TEST(ChoicesImage, NamedSlotsSitAtTheirNumbersWithTheirTwoValues) {
    for (const SlotCase& slot : Slots) {
        SCOPED_TRACE(slot.name);
        mv::ColorSetSlots set{};
        // The set starts cleared and the mark is written by number, so a member lying at another
        // offset reads 0 and fails.
        reinterpret_cast<uint8_t*>(&set)[slot.slot] = 0xA5;
        EXPECT_EQ(set.*slot.member, 0xA5);
        EXPECT_EQ(mv::DefaultPermanentChoices[facts::ColorChoicesOffset + slot.slot], slot.colour);
        EXPECT_EQ(mv::MonochromeColorSet[slot.slot], slot.monochrome);
    }
}

// Together with the named slots this covers 0 to 33 of the monochrome set. The colours of these 15
// need no check of their own: the comparison of the whole image includes them.
TEST(ChoicesImage, MonochromeSetForTheUnnamedSlots) {
    const uint8_t unnamed[15] = {0x70, 0x7F, 0x70, 0x7F, 0x0F, 0x07, 0x07, 0x07,
                                 0x0F, 0x07, 0x07, 0x0F, 0x07, 0x7F, 0x70};
    for (std::size_t slot = 0; slot < 15; ++slot)
        EXPECT_EQ(mv::MonochromeColorSet[slot], unnamed[slot]) << "slot " << slot;
}

}  // namespace
