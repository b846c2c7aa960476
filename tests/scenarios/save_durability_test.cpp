// What a save leaves on the disk, whatever happens: a save through a
// symbolic link, the old file's permissions and owner, the order of the
// steps that make it durable, and a run stopped after any of those steps.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "screen/permanent_choices_block.h"
#include "tests/scenarios/workflow_fixture.h"
#include "tests/support/screen_facts.h"

namespace {

using namespace workflow;
using host::PcKey;
using mvtest::Outcome;
using mvtest::Scenario;
using mvtest::TempDirectory;

// Modify in the home, the first file chosen, its IBM-graphics answer
// turned over, saved where it came from under its own Name.
void ModifyFirstAndSave(Scenario& scenario) {
    scenario.Keys("y2\r\r").Key(PcKey::Down).Key(PcKey::Down).Keys("\r\x1b").Keys("y\r");
}

// Steps of the log that name `path` (as the file stepped on, or either side
// of a rename).
bool StepNames(const std::string& line, const std::string& path) {
    return line.size() >= path.size() && (line.compare(line.size() - path.size(), path.size(), path) == 0 ||
                                          line.find(" " + path + " to ") != std::string::npos);
}

TEST(SaveDurability, ASaveIsDurableKeepsTheOldFilesAccessAndGoesThroughALink) {
    // As a plain file, and as a symbolic link into another directory: the
    // link stays a link and the file it leads to is replaced.
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "through a link" : "a plain file");
        TempDirectory home;
        TempDirectory logs;
        const std::vector<uint8_t> image = DescriptionImage("Epson FX-80");
        const std::string stored = throughLink ? "store/real.mvp" : "EPSON.MVP";
        home.Write(stored, image);
        const std::string real = home.File(stored);
        ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
        // Only root may give a file away; others keep their own owner anyway.
        const bool root = ::geteuid() == 0;
        if (root) {
            ASSERT_EQ(::chown(real.c_str(), 1234, 5678), 0);
        }
        if (throughLink) {
            ASSERT_EQ(::symlink("store/real.mvp", home.File("EPSON.MVP").c_str()), 0);
        }
        Scenario scenario = OnDriveD(home);
        scenario.LogFileSteps(logs.File("steps"));
        ModifyFirstAndSave(scenario);
        scenario.Snapshot("saved");
        const Outcome outcome = scenario.Run();

        EXPECT_TRUE(ShowsMenu(outcome.At("saved"))) << outcome.At("saved").Dump();
        EXPECT_EQ(home.Read(stored), WithoutGraphics(image));
        EXPECT_EQ(std::filesystem::is_symlink(home.File("EPSON.MVP")), throughLink);
        if (throughLink) {
            EXPECT_EQ(std::filesystem::read_symlink(home.File("EPSON.MVP")), "store/real.mvp");
            EXPECT_EQ(home.Names(), (std::vector<std::string>{"EPSON.MVP", "store"}));
            EXPECT_EQ(home.Names("store"), std::vector<std::string>{"real.mvp"});
        } else {
            EXPECT_EQ(home.Names(), std::vector<std::string>{"EPSON.MVP"});
        }
        struct stat status {};
        ASSERT_EQ(::stat(real.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0640u);
        if (root) {
            EXPECT_EQ(status.st_uid, 1234u);
            EXPECT_EQ(status.st_gid, 5678u);
        }

        // The new bytes are flushed before any rename; the file is replaced
        // by one rename, then its directory is synced; the old file (or the
        // link) is never written in place.
        const std::vector<std::string> steps = mvtest::LinesOf(logs.File("steps"));
        ASSERT_GE(steps.size(), 3u);
        const std::string directory = throughLink ? home.File("store") : home.Path();
        EXPECT_EQ(steps.back(), "directory sync " + directory);
        const std::string& replacing = steps[steps.size() - 2];
        EXPECT_EQ(replacing.rfind("rename ", 0), 0u) << replacing;
        EXPECT_TRUE(StepNames(replacing, real)) << replacing;
        std::size_t flush = steps.size();
        std::size_t firstRename = steps.size();
        for (std::size_t k = 0; k < steps.size(); ++k) {
            if (steps[k].rfind("flush ", 0) == 0 && flush == steps.size()) flush = k;
            if (steps[k].rfind("rename ", 0) == 0 && firstRename == steps.size()) firstRename = k;
            if (k + 2 != steps.size()) {
                EXPECT_FALSE(StepNames(steps[k], real)) << steps[k];
                EXPECT_FALSE(StepNames(steps[k], home.File("EPSON.MVP"))) << steps[k];
            }
        }
        EXPECT_LT(flush, firstRename);
    }
}

// Runs stopped after each step that changes the disk, as by a power cut,
// until a run no longer stops: the first number past the save's last step.
// `run` makes a fresh disk, runs the save stopped after `step` and checks
// what is left.
uint32_t StopAfterEachStep(const std::function<Outcome(uint32_t step)>& run) {
    constexpr uint32_t Limit = 64;  // far beyond any save
    for (uint32_t step = 1; step < Limit; ++step) {
        if (run(step).end != Outcome::End::Stopped) return step;
    }
    ADD_FAILURE() << "every run stopped";
    return Limit;
}

TEST(SaveDurability, ADescriptionSaveStoppedAfterAnyStepLeavesTheOldOrTheNewFile) {
    // Then the next run lists the one description (no temporary left in
    // sight), loads it and saves it again, leaving no temporary behind.
    const std::vector<uint8_t> old = DescriptionImage("Epson FX-80");
    const std::vector<uint8_t> changed = WithoutGraphics(old);
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "through a link" : "a plain file");
        const std::string stored = throughLink ? "store/real.mvp" : "EPSON.MVP";
        const uint32_t end = StopAfterEachStep([&](uint32_t step) {
            TempDirectory home;
            home.Write(stored, old);
            if (throughLink) std::filesystem::create_symlink("store/real.mvp", home.File("EPSON.MVP"));
            Scenario scenario = OnDriveD(home);
            scenario.StopAfterFileStep(step);
            ModifyFirstAndSave(scenario);
            scenario.Snapshot("saved");
            Outcome outcome = scenario.Run();
            if (outcome.end != Outcome::End::Stopped) {
                EXPECT_TRUE(ShowsMenu(outcome.At("saved"))) << outcome.At("saved").Dump();
                EXPECT_EQ(home.Read(stored), changed);
                return outcome;
            }
            SCOPED_TRACE("stopped after step " + std::to_string(step));
            const std::vector<uint8_t> left = home.Read(stored);
            EXPECT_TRUE(left == old || left == changed);
            EXPECT_EQ(std::filesystem::is_symlink(home.File("EPSON.MVP")), throughLink);

            Scenario next = OnDriveD(home);
            next.Keys("y2\r").Snapshot("list");
            next.Keys("\r").Key(PcKey::Down).Key(PcKey::Down).Keys("\r\x1b").Keys("y\r").Snapshot("saved");
            const Outcome again = next.Run();
            const mvtest::Screen& list = again.At("list");
            EXPECT_EQ(list.Text(7, 50, 28), "1 Printer Descriptions Found") << list.Dump();
            EXPECT_EQ(list.Text(9, 3, 9), "EPSON.MVP");
            EXPECT_TRUE(ShowsMenu(again.At("saved"))) << again.At("saved").Dump();
            // Turned over once more: whichever it held, it now holds the other.
            EXPECT_EQ(home.Read(stored), left == old ? changed : old);
            EXPECT_EQ(home.Names(), throughLink ? (std::vector<std::string>{"EPSON.MVP", "store"})
                                                : std::vector<std::string>{"EPSON.MVP"});
            if (throughLink) {
                EXPECT_EQ(home.Names("store"), std::vector<std::string>{"real.mvp"});
            }
            return outcome;
        });
        // create, write, flush, (the move beside the link's target and its
        // directory's sync,) copy of access, rename, directory sync; the
        // close that follows changes nothing more.
        EXPECT_EQ(end, throughLink ? 9u : 7u);
    }
}

TEST(SaveDurability, AnMvSysSaveStoppedAfterAnyStepLeavesTheOldOrTheNewFile) {
    // Started by the word processor, the mode changed from Hexadecimal to
    // Decimal, over an MV.SYS or where there was none; the next run starts
    // in the mode the disk holds and keeps a change to ASCII.
    std::vector<uint8_t> hexadecimal(mv::DefaultPermanentChoices,
                                     mv::DefaultPermanentChoices + facts::ChoicesFileBytes);
    std::vector<uint8_t> decimal = hexadecimal;
    decimal[facts::CurrentEntryModeOffset] = 2;
    std::vector<uint8_t> ascii = hexadecimal;
    ascii[facts::CurrentEntryModeOffset] = 3;
    for (const bool hadOne : {true, false}) {
        SCOPED_TRACE(hadOne ? "over an MV.SYS" : "no MV.SYS before");
        const uint32_t end = StopAfterEachStep([&](uint32_t step) {
            TempDirectory home;
            if (hadOne) home.Write("MV.SYS", hexadecimal);
            Scenario scenario = StartedByWordProcessor(home);
            scenario.StopAfterFileStep(step);
            scenario.Keys("y3").Keys("2\r").Snapshot("menu");
            Outcome outcome = scenario.Run();
            if (outcome.end != Outcome::End::Stopped) {
                EXPECT_EQ(FieldText(outcome.At("menu"), 11, 5, 60), "3) Change current entry mode from Decimal");
                EXPECT_EQ(home.Read("MV.SYS"), decimal);
                return outcome;
            }
            SCOPED_TRACE("stopped after step " + std::to_string(step));
            // No MV.SYS at all is the old state where there was none.
            const bool left = home.Exists("MV.SYS");
            const bool leftDecimal = left && home.Read("MV.SYS") == decimal;
            EXPECT_TRUE(leftDecimal || (hadOne ? left && home.Read("MV.SYS") == hexadecimal : !left));

            Scenario next = StartedByWordProcessor(home);
            next.Keys("y3").Snapshot("window").Keys("3\r").Snapshot("menu");
            const Outcome again = next.Run();
            EXPECT_EQ(again.At("window").Text(22, 36, 1), leftDecimal ? "2" : "1") << again.At("window").Dump();
            EXPECT_EQ(FieldText(again.At("menu"), 11, 5, 60), "3) Change current entry mode from ASCII");
            EXPECT_EQ(home.Read("MV.SYS"), ascii);
            EXPECT_EQ(home.Names(), std::vector<std::string>{"MV.SYS"});
            return outcome;
        });
        // create, write, flush, (copy of access over one there,) rename,
        // directory sync.
        EXPECT_EQ(end, hadOne ? 7u : 6u);
    }
}

TEST(SaveDurability, ALinkUnderTheTemporaryNameIsPassedOverAndNeverWrittenThrough) {
    // The new bytes go only to a file of the save's own. A symbolic link
    // left under the first temporary name, to a file elsewhere or to none,
    // and a hard link there to another file are never followed, written or
    // removed: the save takes the next name and succeeds, and the other
    // file is neither changed nor linked to the description.
    enum class Planted : uint8_t { LinkToAFile, DanglingLink, HardLink };
    const struct {
        const char* name;
        Planted planted;
    } cases[] = {
        {"a link to a file", Planted::LinkToAFile},
        {"a dangling link", Planted::DanglingLink},
        {"a hard link to another file", Planted::HardLink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory home;
        TempDirectory elsewhere;
        const std::vector<uint8_t> precious{'k', 'e', 'e', 'p'};
        if (c.planted != Planted::DanglingLink) elsewhere.Write("precious", precious);
        if (c.planted == Planted::HardLink) {
            ASSERT_EQ(::link(elsewhere.File("precious").c_str(), home.File("EPSON.$$$").c_str()), 0);
        } else {
            ASSERT_EQ(::symlink(elsewhere.File("precious").c_str(), home.File("EPSON.$$$").c_str()), 0);
        }
        Scenario scenario = OnDriveD(home);
        CreateFromMenu(scenario);
        NameAndLeave(scenario, "epson");
        scenario.Keys("y\r").Snapshot("after");
        const Outcome outcome = scenario.Run();

        EXPECT_TRUE(ShowsMenu(outcome.At("after"))) << outcome.At("after").Dump();
        EXPECT_EQ(home.Read("EPSON.MVP").size(), facts::DescriptionFileBytes);
        if (c.planted == Planted::DanglingLink) {
            EXPECT_FALSE(elsewhere.Exists("precious"));
        } else {
            EXPECT_EQ(elsewhere.Read("precious"), precious);
        }
        EXPECT_EQ(elsewhere.Names().size(), c.planted == Planted::DanglingLink ? 0u : 1u);
        struct stat description {};
        ASSERT_EQ(::stat(home.File("EPSON.MVP").c_str(), &description), 0);
        EXPECT_EQ(description.st_nlink, 1u);
        // The planted name is left as it was, and no temporary is left.
        EXPECT_EQ(home.Names(), (std::vector<std::string>{"EPSON.$$$", "EPSON.MVP"}));
        EXPECT_EQ(std::filesystem::is_symlink(home.File("EPSON.$$$")), c.planted != Planted::HardLink);
    }
}

TEST(SaveDurability, ALinkThatLeadsNowhereIsRefusedAndNothingIsMadeWhereItPoints) {
    // FX80.MVP, or MV.SYS, a symbolic link to a file that is not there, in
    // a directory outside the one the user chose: the save is refused with
    // its own message, and nothing is made there or here.
    const struct {
        const char* what;
        const char* linkName;
        const char* message;
    } cases[] = {
        {"a description", "FX80.MVP", "The printer description could not be saved"},
        {"the permanent choices", "MV.SYS", "The new entry mode could not be written to MV.SYS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDirectory home;
        TempDirectory elsewhere;
        const std::string planted = elsewhere.File("PLANTED.TXT");
        ASSERT_EQ(::symlink(planted.c_str(), home.File(c.linkName).c_str()), 0);
        const bool description = std::string(c.linkName) == "FX80.MVP";
        Scenario scenario = description ? OnDriveD(home) : StartedByWordProcessor(home);
        if (description) {
            CreateFromMenu(scenario);
            NameAndLeave(scenario, "fx80");
            scenario.Keys("y\r");
        } else {
            scenario.Keys("y3").Keys("2\r");
        }
        scenario.Snapshot("after");
        const Outcome outcome = scenario.Run();

        EXPECT_TRUE(ShowsMessage(outcome.At("after"), c.message)) << outcome.At("after").Dump();
        EXPECT_FALSE(elsewhere.Exists("PLANTED.TXT"));
        EXPECT_TRUE(elsewhere.Names().empty());
        EXPECT_EQ(home.Names(), std::vector<std::string>{c.linkName});
        EXPECT_TRUE(std::filesystem::is_symlink(home.File(c.linkName)));
        EXPECT_EQ(std::filesystem::read_symlink(home.File(c.linkName)), planted);
    }
}

}  // namespace
