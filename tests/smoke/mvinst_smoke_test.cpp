// Smoke tests of the real program in a real terminal (tmux): it starts,
// draws, takes keys, ends, and gives the terminal back, also when it is
// told to terminate.
#include <gtest/gtest.h>
#include <csignal>
#include <cstring>

#include "tests/support/facility_in_tmux.h"
#include "tests/support/screen_facts.h"

namespace mvtest {
namespace {

constexpr const char* MenuTitle = " Choose ";

// The escape sequences that tmux puts right before `text` in a capture with
// attributes: empty when the text has the attributes of what precedes it.
std::string StyleBefore(const std::string& capture, const std::string& text) {
    std::size_t at = capture.find(text);
    if (at == std::string::npos) return "?";
    std::size_t start = at;
    // Walk back over whole "ESC [ ... m" sequences.
    while (start > 0 && capture[start - 1] == 'm') {
        const std::size_t escape = capture.rfind('\x1b', start - 1);
        if (escape == std::string::npos) break;
        start = escape;
    }
    return capture.substr(start, at - start);
}

class MvinstSmoke : public FacilityInTmux {
protected:
    void ExpectTerminalGivenBack() {
        const TmuxSession::TerminalState state = tmux_.StateAfterProgram();
        EXPECT_FALSE(state.sttyBefore.empty());
        EXPECT_EQ(state.sttyAfter, state.sttyBefore) << "the terminal's settings were not restored";
        EXPECT_FALSE(state.alternateScreen) << "still on the alternate screen";
        EXPECT_TRUE(state.cursorVisible) << "the cursor is still hidden";
        EXPECT_FALSE(state.mouseReporting) << "mouse reports are still on";
        EXPECT_FALSE(state.applicationCursorKeys) << "application cursor keys are still on";
        EXPECT_FALSE(state.applicationKeypad) << "the application keypad is still on";
    }

    // For a program being ended from outside: it ends, gives the terminal
    // back and does not report success.
    void ExpectEndedWithoutSuccess(const char* how) {
        ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
        ExpectTerminalGivenBack();
        const std::optional<int> status = tmux_.Finish();
        ASSERT_TRUE(status.has_value()) << "the pane did not end";
        EXPECT_NE(*status, 0) << "a program " << how << " does not report success";
    }

    // For a program already started: N to the opening question, and what the
    // terminal shows once it has ended with 0 (its reports on standard error
    // stay there, above the screen it gave back).
    std::string ShownAfterAnsweringNo() {
        EXPECT_TRUE(tmux_.WaitForText(facts::OpeningQuestion)) << tmux_.Capture();
        tmux_.SendText("N");
        EXPECT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
        const std::string shown = tmux_.Capture();
        EXPECT_EQ(tmux_.Finish(), std::optional<int>(0)) << shown;
        return shown;
    }
};

TEST_F(MvinstSmoke, StartsTakesKeysAndEndsWithTheTerminalGivenBack) {
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(tmux_.WaitForText(facts::OpeningQuestion)) << tmux_.Capture();
    tmux_.SendText("Y");
    ASSERT_TRUE(tmux_.WaitForText(MenuTitle)) << tmux_.Capture();
    ASSERT_TRUE(tmux_.WaitForText("4) Return to Miravo")) << tmux_.Capture();

    // The highlight is on item 1; Down moves it to item 2.
    const std::string before = tmux_.Capture(true);
    const std::string highlight = StyleBefore(before, "1) Create");
    ASSERT_NE(highlight, StyleBefore(before, "2) Modify")) << "item 1 should stand out:\n" << before;
    tmux_.SendKey("Down");
    ASSERT_TRUE(tmux_.WaitUntil([&] { return StyleBefore(tmux_.Capture(true), "2) Modify") == highlight; }))
        << "the highlight did not move to item 2:\n"
        << tmux_.Capture(true);
    EXPECT_NE(StyleBefore(tmux_.Capture(true), "1) Create"), highlight);

    // Esc chooses "Return to Miravo": stand-alone, the program ends with 0.
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
    ExpectTerminalGivenBack();
    EXPECT_EQ(tmux_.Finish(), std::optional<int>(0));
    EXPECT_TRUE(files_.Names().empty()) << "a stand-alone run leaves no files behind";
}

// The keypad is in application mode while the program runs, so a keypad
// key arrives as the key it is: tmux sends keypad 2 as SS3 r, which is the
// keypad's Down (in numeric mode it would be the digit 2, choosing item 2).
TEST_F(MvinstSmoke, TheKeypadIsInApplicationModeWhileItRuns) {
    ASSERT_TRUE(StartAtMainMenu());
    ASSERT_TRUE(tmux_.WaitForText("4) Return to Miravo")) << tmux_.Capture();
    EXPECT_EQ(tmux_.Format("#{keypad_flag}"), "1");
    const std::string highlight = StyleBefore(tmux_.Capture(true), "1) Create");
    tmux_.SendKey("KP2");
    tmux_.SendKey("KP2");
    ASSERT_TRUE(tmux_.WaitUntil([&] { return StyleBefore(tmux_.Capture(true), "3) Change") == highlight; }))
        << "keypad Down twice did not reach item 3:\n"
        << tmux_.Capture(true);
    tmux_.SendKey("Escape");
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
    ExpectTerminalGivenBack();
    EXPECT_EQ(tmux_.Finish(), std::optional<int>(0));
}

TEST_F(MvinstSmoke, GivesTheTerminalBackWhenTerminated) {
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(tmux_.WaitForText(facts::OpeningQuestion)) << tmux_.Capture();
    const pid_t pid = tmux_.ProgramPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ExpectEndedWithoutSuccess("terminated");
}

// A terminal that cannot grow (tmux does not when asked): the notice names
// Ctrl+C as the way out, and it ends the program as an interrupt does,
// the terminal given back.
TEST_F(MvinstSmoke, CtrlCUnderTheTooSmallNoticeEndsTheProgram) {
    ASSERT_TRUE(StartProgramIn(80, 24, {}));
    ASSERT_TRUE(tmux_.WaitForText("Ctrl+C ends mvinst.")) << tmux_.Capture();
    tmux_.SendKey("C-c");
    ExpectEndedWithoutSuccess("interrupted");
}

// Started in a directory that has been removed (a shell still standing in
// it): the program cannot know where it is and works in the root of C:,
// which it says, rather than take the host's root for the user's place.
TEST_F(MvinstSmoke, AWorkingDirectoryThatIsGoneIsSaid) {
    ASSERT_TRUE(StartProgramThrough({"/bin/sh", "-c", "mkdir gone && cd gone && rmdir ../gone && exec \"$0\""}, {}));
    const std::string shown = ShownAfterAnsweringNo();
    EXPECT_NE(shown.find("mvinst: the working directory cannot be found"), std::string::npos) << shown;
}

// A setting's value is the user's own text, but a control character in it
// must not reach the terminal as a command when the value is reported: the
// sequence that would clear the screen and its reason is shown spelt out.
TEST_F(MvinstSmoke, ABadSettingIsReportedWithItsControlCharactersSpeltOut) {
    ASSERT_TRUE(StartProgramIn(80, 25, {"MVINST_ADAPTER=ega\x1b[2J\x1b[H"}));
    const std::string shown = ShownAfterAnsweringNo();
    EXPECT_NE(shown.find("mvinst: MVINST_ADAPTER=ega\\x1B[2J\\x1B[H is not one of"), std::string::npos) << shown;
}

// The same for C1 controls: CSI as the byte 9Bh (a terminal reading
// eight-bit controls takes it as ESC [) and as UTF-8 (C2 9B, U+009B), and a
// byte that is not UTF-8 at all.
TEST_F(MvinstSmoke, ABadSettingIsReportedWithItsC1ControlsSpeltOut) {
    ASSERT_TRUE(StartProgramIn(80, 25,
                               {"MVINST_ADAPTER=ega\x9b"
                                "2J\xc2\x9b"
                                "H\xff"}));
    const std::string shown = ShownAfterAnsweringNo();
    EXPECT_NE(shown.find("mvinst: MVINST_ADAPTER=ega\\x9B2J\\xC2\\x9BH\\xFF is not one of"), std::string::npos)
        << shown;
}

// Every signal whose default action ends a process, sent from another
// shell: the terminal is given back first and the process still ends by
// that very signal.
TEST_F(MvinstSmoke, GivesTheTerminalBackOnEverySignalThatEndsIt) {
    const int signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGXCPU, SIGXFSZ};
    for (const int signal : signals) {
        SCOPED_TRACE(::strsignal(signal));
        TmuxSession session;
        ASSERT_TRUE(session.Start(binary_, {}, Environment({}, false), files_.Path()));
        ASSERT_TRUE(session.WaitForText(facts::OpeningQuestion)) << session.Capture();
        const pid_t pid = session.ProgramPid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid, signal), 0);
        ASSERT_TRUE(session.WaitForProgramEnd()) << session.Capture();
        const TmuxSession::TerminalState state = session.StateAfterProgram();
        EXPECT_EQ(state.sttyAfter, state.sttyBefore) << "the terminal's settings were not restored";
        EXPECT_FALSE(state.alternateScreen) << "still on the alternate screen";
        EXPECT_TRUE(state.cursorVisible) << "the cursor is still hidden";
        EXPECT_FALSE(state.mouseReporting) << "mouse reports are still on";
        EXPECT_FALSE(state.applicationKeypad) << "the application keypad is still on";
        EXPECT_EQ(session.Finish(), std::optional<int>(128 + signal)) << "ended by the signal itself";
    }
}

}  // namespace
}  // namespace mvtest
