// Names beyond ASCII on a host that names its files in UTF-8: the program
// sees them in code page 437, lists, loads and saves them under the host's
// own name, and never touches a name it cannot hold.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/scenarios/workflow_fixture.h"

namespace {

using namespace workflow;
using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::Screen;
using mvtest::TempDirectory;

constexpr char ResoHost[] = "r\xc3\xa9so.mvp";                             // réso.mvp: DOS sees RÉSO.MVP (É is 90h)
constexpr char NotUtf8[] = "BAD\xff.MVP";                                  // not UTF-8: no DOS name
const std::string NoDosForm = std::string("\xc5\x81\xc3\x93") + "DZ.MVP";  // ŁÓDZ.MVP: no Ł, no Ó in code page 437
constexpr char ZoeHost[] = "zo\xc3\xab";                        // zoë: DOS sees ZOË (ë is 89h, no capital)
const std::string NewHost = std::string("\xc3\xa9") + "2.MVP";  // é2.MVP, saved from the Name é2
const std::string NewDos = std::string("\x90") + "2.MVP";       // what the search gives for it: É2.MVP

TEST(HostNames, UnicodeNamesAreListedLoadedAndSavedUnderTheHostsOwnName) {
    TempDirectory home;
    const std::vector<uint8_t> reso = DescriptionImage("Reso");
    const std::vector<uint8_t> hidden = DescriptionImage("Hidden");
    home.Write(ResoHost, reso);
    home.Write("EPSON.MVP", DescriptionImage("Epson"));
    home.Write(NotUtf8, hidden);
    home.Write(NoDosForm, hidden);
    home.Write(std::string(ZoeHost) + "/ACE.MVP", DescriptionImage("Ace"));
    Scenario scenario = OnDriveD(home);
    // Create one named é2: taken as typed (the prompt upper-cases ASCII
    // letters), saved in the home.
    scenario.Keys("y1\r").Character(0x82).Keys("2\r").Snapshot("named").Keys("\x1b").Keys("y\r");
    // Modify in the home: RÉSO chosen, its IBM-graphics answer turned to
    // No, saved where it came from.
    scenario.Keys("2\r").Snapshot("list").Key(PcKey::Down).Keys("\r").Snapshot("loaded");
    scenario.Key(PcKey::Down).Key(PcKey::Down).Keys("\r\x1b").Keys("y\r").Snapshot("saved");
    // Modify in ZOË, typed with the code page's ë.
    scenario.Keys("2d:\\zo").Character(0x89).Keys("\r").Snapshot("zoe").Keys("\x1b");
    const Outcome outcome = scenario.Run();

    const Screen& list = outcome.At("list");
    // The search gives names in upper case, É for é; the two without a DOS
    // name are not there.
    EXPECT_EQ(list.Text(7, 50, 28), "3 Printer Descriptions Found") << list.Dump();
    EXPECT_EQ(list.Text(9, 3, 10), "EPSON.MVP ");
    EXPECT_EQ(list.Text(10, 3, 10), "R\x90SO.MVP  ");
    EXPECT_EQ(list.Text(10, 20, 4), "Reso");
    EXPECT_EQ(list.Text(11, 3, 10), NewDos + "    ");
    EXPECT_EQ(list.Text(12, 3, 10), std::string(10, ' '));

    const Screen& loaded = outcome.At("loaded");
    ASSERT_TRUE(ShowsEditor(loaded)) << loaded.Dump();
    EXPECT_EQ(loaded.Text(7, 13, 5), "R\x90SO ");
    EXPECT_TRUE(ShowsMenu(outcome.At("saved"))) << outcome.At("saved").Dump();
    EXPECT_EQ(outcome.At("named").Text(7, 13, 3), std::string("\x82") + "2 ") << outcome.At("named").Dump();

    const Screen& zoe = outcome.At("zoe");
    EXPECT_EQ(zoe.Text(7, 50, 28), "1 Printer Descriptions Found") << zoe.Dump();
    EXPECT_EQ(zoe.Text(9, 3, 7), "ACE.MVP");
    EXPECT_NE(zoe.Row(6).find("d:\\zo\x89\\*.MVP"), std::string::npos);

    // RÉSO went back into réso.mvp (no second file in upper case); é2 has
    // its UTF-8 name; the names DOS cannot hold are as they were.
    EXPECT_EQ(home.Read(ResoHost), WithoutGraphics(reso));
    EXPECT_EQ(home.Read(NewHost), ResetImage());
    EXPECT_EQ(home.Read(NotUtf8), hidden);
    EXPECT_EQ(home.Read(NoDosForm), hidden);
    std::vector<std::string> names = {"EPSON.MVP", ResoHost, NotUtf8, NoDosForm, ZoeHost, NewHost};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(home.Names(), names);
}

}  // namespace
