// Disk errors from the host's real faults, on the real program in tmux: a
// save into a directory on a read-only mount (the program runs in a mount
// namespace of its own where the directory is bound read-only), and a save
// onto a drive whose host directory is not there until the test makes it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/find_program.h"
#include "tests/support/facility_in_tmux.h"
#include "tests/support/help_source.h"
#include "tests/support/screen_facts.h"
#include "tests/support/tmux_steps.h"

extern char** environ;

namespace mvtest {
namespace {

constexpr const char* WindowTitle = " DOS Critical Error ";
constexpr const char* KeyLine = " Press Esc to cancel, R to retry ";
constexpr const char* MessageTitle = " Message To You ";
constexpr const char* HelpTitle = " Miravo Help ";

// Runs `argv` with its output thrown away; its exit status, -1 when it
// could not run or did not exit.
int RunQuietly(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Makes the directory given as $1 read-only in a mount namespace of its
// own, then runs the rest of the arguments there. The commands by full
// path: the program's environment holds no PATH.
std::string ReadOnlyScript(const std::string& mount, const std::string& tail) {
    return mount + " --bind \"$1\" \"$1\" && " + mount + " -o remount,ro,bind \"$1\" && " + tail;
}

class CriticalErrorSmoke : public FacilityInTmux {
protected:
    bool ownUserNamespace_ = false;  // the launcher made a user namespace too (unshare -r)
    std::string mount_;              // the mount program, by its full path

    // The launcher that runs the program with `directory` read-only, or a
    // reason why this machine cannot make one.
    std::vector<std::string> ReadOnlyLauncher(const std::string& directory, std::string& whyNot) {
        const std::optional<std::string> unshare = FindProgram("unshare");
        const std::optional<std::string> mount = FindProgram("mount");
        if (!unshare || !mount) {
            whyNot = "unshare or mount is not installed";
            return {};
        }
        // The probe: the mount is made and a write in it is refused with
        // EROFS (not merely by a permission, which root would pass).
        const std::string probe = ReadOnlyScript(*mount, "! (: > \"$1/probe\")");
        // A user namespace first (no privilege needed where they are
        // allowed), then a mount namespace alone (root).
        for (const char* flags : {"-rm", "-m"}) {
            if (RunQuietly({*unshare, flags, "/bin/sh", "-c", probe, "sh", directory}) == 0 &&
                !std::filesystem::exists(directory + "/probe")) {
                ownUserNamespace_ = std::string(flags) == "-rm";
                mount_ = *mount;
                return {*unshare, flags,    "/bin/sh", "-c", ReadOnlyScript(*mount, "shift && exec \"$@\""),
                        "sh",     directory};
            }
        }
        whyNot = "this machine allows no private read-only mount (unshare -rm and unshare -m both refused)";
        return {};
    }

    // Creates EPSON from the menu and leaves the editor to the directory
    // prompt of the save dialog, then gives `directory` as the answer.
    void SaveEpsonInto(const std::string& directory) {
        ASSERT_TRUE(RunSteps(
            tmux_, Joined({CreateNamed("epson"), LeaveToTheSaveDirectory(), {Type(directory), Press("Enter")}})));
    }

    void ExpectWindow(const std::string& deviceLine, const std::string& errorLine) {
        ASSERT_TRUE(tmux_.WaitForText(WindowTitle)) << tmux_.Capture();
        const std::string screen = tmux_.Capture();
        EXPECT_NE(screen.find(deviceLine), std::string::npos) << screen;
        EXPECT_NE(screen.find(errorLine), std::string::npos) << screen;
        EXPECT_NE(screen.find(KeyLine), std::string::npos) << screen;
    }

    // Remounts `directory` read-write inside the running program's mount
    // namespace, as a user would with "mount -o remount,rw"; false when
    // nsenter is missing or refused.
    bool MakeWritableAgain(const std::string& directory) {
        const std::optional<std::string> nsenter = FindProgram("nsenter");
        const pid_t pid = tmux_.ProgramPid();
        if (!nsenter || pid <= 0) return false;
        std::vector<std::string> command = {*nsenter, "-t", std::to_string(pid)};
        if (ownUserNamespace_) command.push_back("-U");
        command.insert(command.end(), {"-m", mount_, "-o", "remount,rw,bind", directory});
        return RunQuietly(command) == 0;
    }

    void EndAtTheMenu() {
        tmux_.SendKey("Escape");
        ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
        EXPECT_EQ(tmux_.Finish(), std::optional<int>(0));
    }
};

TEST_F(CriticalErrorSmoke, AReadOnlyMountShowsTheWindowAndEscLeavesTheOldFileWhole) {
    const std::vector<uint8_t> old(1024, 0x5A);
    files_.Write("ro/EPSON.MVP", old);
    std::string whyNot;
    const std::vector<std::string> launcher = ReadOnlyLauncher(files_.File("ro"), whyNot);
    if (launcher.empty()) GTEST_SKIP() << whyNot;

    ASSERT_TRUE(StartProgramThrough(launcher, {}, /*asHome=*/true));
    ASSERT_TRUE(AnswerOpeningQuestion());
    SaveEpsonInto("C:\\RO");
    ExpectWindow("DOS Reports A Disk Error On Drive C:", "Disk is write protected");

    // Esc: the save fails back to the directory prompt without a message.
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitUntil([&] { return tmux_.Capture().find(WindowTitle) == std::string::npos; }))
        << tmux_.Capture();
    ASSERT_TRUE(tmux_.WaitForText(facts::SaveDirectoryQuestion)) << tmux_.Capture();
    EXPECT_EQ(tmux_.Capture().find(MessageTitle), std::string::npos) << tmux_.Capture();
    EXPECT_EQ(files_.Read("ro/EPSON.MVP"), old);
    EXPECT_EQ(files_.Names("ro"), std::vector<std::string>{"EPSON.MVP"});

    // Esc leaves the prompt for the menu, Esc there ends the program.
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitForText(" Choose ")) << tmux_.Capture();
    EndAtTheMenu();
}

TEST_F(CriticalErrorSmoke, AMissingDriveDirectoryShowsHelpOnCtrlHAndTakesTheSaveOnROnceMade) {
    const std::string floppy = files_.File("floppy");
    ASSERT_TRUE(StartProgramIn(80, 25, {"MVINST_DRIVES=C=" + files_.Path() + ",A=" + floppy}, /*asHome=*/true));
    ASSERT_TRUE(AnswerOpeningQuestion());
    SaveEpsonInto("A:\\");
    ExpectWindow("DOS Reports A Disk Error On Drive A:", "Drive not ready");

    // Ctrl+H, the terminal's byte 08h, is the help key here: the help
    // window over the critical-error window, which is back after Esc. The
    // text is the shipped help 308's, kept in memory at start-up.
    const std::string windowHelp = FirstHelpLine(308);
    ASSERT_FALSE(windowHelp.empty()) << "data/help/308.txt";
    tmux_.SendKey("C-h");
    ASSERT_TRUE(tmux_.WaitForText(HelpTitle)) << tmux_.Capture();
    ASSERT_TRUE(tmux_.WaitForText(windowHelp)) << "help 308:\n" << tmux_.Capture();
    EXPECT_EQ(tmux_.Capture().find("Unknown Help Request"), std::string::npos);
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitUntil([&] { return tmux_.Capture().find(HelpTitle) == std::string::npos; }))
        << tmux_.Capture();
    ExpectWindow("DOS Reports A Disk Error On Drive A:", "Drive not ready");

    // The user makes the drive's directory; R retries and the save goes
    // through.
    EXPECT_FALSE(std::filesystem::exists(floppy));
    std::filesystem::create_directory(floppy);
    tmux_.SendText("R");
    ASSERT_TRUE(tmux_.WaitForText(" Choose ")) << tmux_.Capture();
    EXPECT_EQ(tmux_.Capture().find(WindowTitle), std::string::npos) << tmux_.Capture();
    EXPECT_EQ(files_.Names("floppy"), std::vector<std::string>{"EPSON.MVP"});
    EXPECT_EQ(files_.Read("floppy/EPSON.MVP").size(), facts::DescriptionFileBytes);
    EndAtTheMenu();
}

TEST_F(CriticalErrorSmoke, AReadOnlyMountMadeWritableAgainTakesTheSaveOnR) {
    const std::vector<uint8_t> old(1024, 0x5A);
    files_.Write("ro/EPSON.MVP", old);
    std::string whyNot;
    const std::vector<std::string> launcher = ReadOnlyLauncher(files_.File("ro"), whyNot);
    if (launcher.empty()) GTEST_SKIP() << whyNot;
    if (!FindProgram("nsenter")) GTEST_SKIP() << "nsenter is not installed";

    ASSERT_TRUE(StartProgramThrough(launcher, {}, /*asHome=*/true));
    ASSERT_TRUE(AnswerOpeningQuestion());
    SaveEpsonInto("C:\\RO");
    ExpectWindow("DOS Reports A Disk Error On Drive C:", "Disk is write protected");
    EXPECT_EQ(files_.Read("ro/EPSON.MVP"), old);

    // The user remounts the directory read-write and presses R: the very
    // request runs again and the save goes through, the old file replaced
    // whole and no temporary file left.
    ASSERT_TRUE(MakeWritableAgain(files_.File("ro"))) << "nsenter could not remount the directory read-write";
    tmux_.SendText("R");
    ASSERT_TRUE(tmux_.WaitForText(" Choose ")) << tmux_.Capture();
    EXPECT_EQ(tmux_.Capture().find(WindowTitle), std::string::npos) << tmux_.Capture();
    const std::vector<uint8_t> saved = files_.Read("ro/EPSON.MVP");
    EXPECT_EQ(saved.size(), facts::DescriptionFileBytes);
    EXPECT_NE(saved, old);
    EXPECT_EQ(files_.Names("ro"), std::vector<std::string>{"EPSON.MVP"});
    EndAtTheMenu();
}

}  // namespace
}  // namespace mvtest
