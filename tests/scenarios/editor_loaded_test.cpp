// Descriptions loaded from files as the editor shows them: a read-only
// disk still lists the label, a map whose first entry is below 80h answers
// No, and texts without their NUL never show more than their field.
#include <gtest/gtest.h>

#include "tests/scenarios/editor_fixture.h"

namespace {

using namespace editor;
using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;

// The record after a reset, with `label`.
std::vector<uint8_t> Image(const std::string& label) {
    std::vector<uint8_t> image(1024, 0xFF);
    for (int pc = 0; pc < 7; ++pc) {
        std::string undefined = "undefined";
        std::copy(undefined.begin(), undefined.end(), image.begin() + pc * 16);
        image[pc * 16 + 9] = 0;
    }
    for (int i = 0; i < 128; ++i) image[832 + i] = static_cast<uint8_t>(0x80 + i);
    std::fill(image.begin() + 960, image.end(), 0);
    std::copy(label.begin(), label.end(), image.begin() + 960);
    return image;
}

// Modify from the menu: the home offered, the first file chosen.
void ModifyFirst(Scenario& scenario) { scenario.Keys("y2\r").Snapshot("list").Keys("\r"); }

TEST(EditorLoaded, AWriteProtectedDescriptionIsListedWithItsLabelAndEdited) {
    TempDirectory home;
    std::vector<uint8_t> image = Image("Read-only laser");
    image[832] = 0x7F;  // the first entry below 80h, every other the identity
    home.Write("LASER.MVP", image);
    Scenario scenario = AtHome(home);
    scenario.WriteProtect('D');
    ModifyFirst(scenario);
    scenario.Snapshot("page");
    Press(scenario, PcKey::Down, 2);
    scenario.Keys("\r").Snapshot("toggled");
    const Outcome outcome = scenario.Run();

    const Screen& list = outcome.At("list");
    EXPECT_EQ(list.Text(9, 3, 9), "LASER.MVP") << list.Dump();
    EXPECT_EQ(list.Text(9, 20, 15), "Read-only laser");
    const Screen& page = outcome.At("page");
    EXPECT_EQ(Trimmed(page, 7, 13), "LASER") << page.Dump();
    EXPECT_EQ(Trimmed(page, 8, 13), "Read-only laser");
    EXPECT_EQ(page.Text(9, 56, 3), "No ");
    EXPECT_EQ(outcome.At("toggled").Text(9, 56, 3), "Yes");
}

TEST(EditorLoaded, TextsWithoutTheirEndShowNoMoreThanTheirField) {
    TempDirectory home;
    std::vector<uint8_t> image = Image(std::string(64, 'L'));               // no NUL in the label's 64 bytes
    for (int i = 0; i < 16; ++i) image[i] = static_cast<uint8_t>('a' + i);  // nor in pc1's 16
    home.Write("BROKEN.MVP", image);
    Scenario scenario = AtHome(home);
    ModifyFirst(scenario);
    scenario.Snapshot("page 1").Key(PcKey::GreyPgDn).Key(PcKey::GreyPgDn).Snapshot("page 3");
    scenario.Key(PcKey::GreyPgUp).Key(PcKey::GreyPgUp).Key(PcKey::Down).Keys("\r").Snapshot("label prompt");
    const Outcome outcome = scenario.Run();

    EXPECT_EQ(outcome.At("list").Text(9, 20, 60), std::string(60, 'L')) << outcome.At("list").Dump();
    EXPECT_EQ(outcome.At("list").Character(9, 80), 0xBA);  // the frame, not a 61st character
    const Screen& first = outcome.At("page 1");
    EXPECT_EQ(first.Text(8, 13, 61), std::string(60, 'L') + " ") << first.Dump();
    EXPECT_EQ(first.Text(9, 56, 3), "Yes");
    EXPECT_EQ(Trimmed(outcome.At("page 3"), 7, ValueColumn), "abcdefghijklmno");
    // The label prompt starts from the sixty characters.
    EXPECT_EQ(outcome.At("label prompt").Text(14, 11, 60), std::string(60, 'L'));
}

}  // namespace
