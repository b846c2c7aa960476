// The description record in memory: the reset image byte for byte, the
// two fillings of the high-character map and the IBM-graphics answer, and
// the Name taken from a file name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "printer/description.h"
#include "printer/printer_variables.h"

namespace {

const uint8_t* RecordBytes() { return reinterpret_cast<const uint8_t*>(&mv::CurrentDescription); }

TEST(RecordImage, ResetGivesTheEmptyDescriptionByteForByte) {
    std::memset(&mv::CurrentDescription, 0x5A, sizeof(mv::CurrentDescription));
    std::strcpy(mv::printerName, "OLDNAME");
    mv::ResetDescription();

    const uint8_t* bytes = RecordBytes();
    for (int label = 0; label < 7; ++label) {
        const uint8_t* field = bytes + label * 16;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(field), 9), "undefined") << "pc" << label + 1;
        EXPECT_EQ(field[9], 0) << "pc" << label + 1;
        for (int i = 10; i < 16; ++i) EXPECT_EQ(field[i], 0xFF) << "pc" << label + 1 << " byte " << i;
    }
    for (int offset = 112; offset < 832; ++offset) ASSERT_EQ(bytes[offset], 0xFF) << "offset " << offset;
    for (int offset = 832; offset < 960; ++offset) ASSERT_EQ(bytes[offset], offset - 832 + 0x80) << "offset " << offset;
    for (int offset = 960; offset < 1024; ++offset) ASSERT_EQ(bytes[offset], 0) << "offset " << offset;
    EXPECT_EQ(mv::printerName[0], '\0');
    EXPECT_TRUE(mv::HasIbmGraphics());
}

TEST(RecordImage, NoFillingBlanksAndDrawsBoxesWithPlusBarAndDash) {
    mv::ResetDescription();
    mv::SetIbmGraphics(false);
    const uint8_t* map = mv::CurrentDescription.highCharMap;
    for (int character = 128; character < 256; ++character) {
        uint8_t expected = ' ';
        if (character >= 0xB3 && character <= 0xDA) expected = '+';
        if (character == 0xB3 || character == 0xBA) expected = '|';
        if (character == 0xC4 || character == 0xCD) expected = '-';
        EXPECT_EQ(map[character - 128], expected) << "character " << character;
    }
    EXPECT_FALSE(mv::HasIbmGraphics());
}

TEST(RecordImage, ToggleAlwaysGivesAStandardFillingAndDiscardsALoadedMap) {
    mv::ResetDescription();
    // A loaded map whose first entry is below 80h, the rest the identity.
    mv::CurrentDescription.highCharMap[0] = 0x7F;
    EXPECT_FALSE(mv::HasIbmGraphics());
    mv::SetIbmGraphics(!mv::HasIbmGraphics());
    for (int i = 0; i < 128; ++i) ASSERT_EQ(mv::CurrentDescription.highCharMap[i], 0x80 + i);

    // A map of the printer's own: Yes, to No, and back gives the identity.
    for (int i = 0; i < 128; ++i) mv::CurrentDescription.highCharMap[i] = static_cast<uint8_t>(0xFF - i);
    EXPECT_TRUE(mv::HasIbmGraphics());
    mv::SetIbmGraphics(!mv::HasIbmGraphics());
    EXPECT_EQ(mv::CurrentDescription.highCharMap[0], 0x20);
    mv::SetIbmGraphics(!mv::HasIbmGraphics());
    for (int i = 0; i < 128; ++i) ASSERT_EQ(mv::CurrentDescription.highCharMap[i], 0x80 + i);
}

TEST(RecordImage, ToggleLeavesEveryOtherFieldAlone) {
    mv::ResetDescription();
    uint8_t before[1024];
    std::memcpy(before, RecordBytes(), sizeof(before));
    mv::SetIbmGraphics(false);
    for (int offset = 0; offset < 1024; ++offset) {
        if (offset >= 832 && offset < 960) continue;
        ASSERT_EQ(RecordBytes()[offset], before[offset]) << "offset " << offset;
    }
}

TEST(RecordImage, NameFromFileNameTakesTheBaseName) {
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"C:\\PRN\\PRN1.MVP", "PRN1"},
        {"D:\\A\\B.C\\IBMPRO.MVP", "IBMPRO"},  // a dot in a directory does not count
        {"PRN1.MVP", "PRN1"},                  // no directory at all
        {"C:EPSON.MVP", "EPSON"},              // a drive without a directory
        {"C:/HOME/ANA/LASER.MVP", "LASER"},    // "/" is taken as "\"
        {"C:\\PRN\\NOEXT", "NOEXT"},
        {"C:\\PRN\\A.B.C", "A"},  // cut at the first "."
        {"C:\\PRN\\.MVP", ""},
        {"C:\\PRN\\", ""},
        {"C:\\PRN\\MUCHTOOLONGNAME.MVP", "MUCHTOOL"},  // never more than a DOS base name
    };
    for (const Case& c : cases) {
        std::memset(mv::printerName, 'x', sizeof(mv::printerName));
        mv::NameFromFileName(c.path);
        EXPECT_STREQ(mv::printerName, c.name) << c.path;
    }
}

TEST(RecordImage, TablesReachThePcFieldsByNumber) {
    mv::BindDescriptionTables();
    for (std::size_t i = 0; i < mv::PcCodeCount; ++i) {
        EXPECT_EQ(mv::PcLabelTable[i], mv::CurrentDescription.pcLabel[i]);
        EXPECT_EQ(mv::PcCodeTable[i], &mv::CurrentDescription.pcCodes[i]);
    }
}

}  // namespace
