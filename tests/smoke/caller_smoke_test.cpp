// Started by the word processor, the program's last act is to start it
// again. When that cannot be done the user is back at the shell with the
// terminal given back, exit code 255, and a line on standard error that
// names the program and says why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/facility_in_tmux.h"
#include "tests/support/screen_facts.h"

namespace mvtest {
namespace {

class CallerSmoke : public FacilityInTmux {};

TEST_F(CallerSmoke, AWordProcessorThatCannotBeStartedIsNamedWithTheReason) {
    struct Case {
        const char* name;
        const char* contents;
        mode_t mode;
        const char* reason;
    };
    const Case cases[] = {
        {"not executable", "#!/bin/sh\necho started\n", 0644, "Permission denied"},
        {"no program format", "neither an ELF file nor a script\n", 0755, "Exec format error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TmuxSession session;
        files_.WriteText("MV.EXE", c.contents);
        ASSERT_EQ(::chmod((files_.Path() + "/MV.EXE").c_str(), c.mode), 0);
        ASSERT_TRUE(session.Start(binary_, {"C:\\MV.EXE", "/S"}, Environment({"MVPRINT=1"}, false), files_.Path()));
        ASSERT_TRUE(session.WaitForText(facts::OpeningQuestion)) << session.Capture();
        session.SendText("N");
        ASSERT_TRUE(session.WaitForProgramEnd()) << session.Capture();
        const std::string shown = session.Capture();
        EXPECT_NE(shown.find("mvinst: cannot start C:\\MV.EXE (" + files_.Path() + "/MV.EXE): " + c.reason),
                  std::string::npos)
            << shown;
        EXPECT_EQ(shown.find("started"), std::string::npos) << shown;
        const TmuxSession::TerminalState state = session.StateAfterProgram();
        EXPECT_EQ(state.sttyAfter, state.sttyBefore);
        EXPECT_FALSE(state.alternateScreen);
        EXPECT_TRUE(state.cursorVisible);
        EXPECT_FALSE(state.mouseReporting);
        EXPECT_EQ(session.Finish(), std::optional<int>(255));
    }
}

// The word processor under names beyond ASCII, the real program between:
// found at once (no Can't Find notice) and started again with its further
// arguments byte for byte, one in UTF-8 and one that is not UTF-8.
TEST_F(CallerSmoke, AWordProcessorUnderANameBeyondAsciiStartsAgainWithItsArgumentsAsTheyCame) {
    const std::string zoe = "zo\xc3\xab";
    const std::string noForm = "\xe6\x97\xa5";  // 日: not in code page 437
    struct Case {
        const char* name;
        std::string directory;  // under C:, holding MV.EXE
        std::string program;    // the first argument
        std::vector<std::string> more;
    };
    const Case cases[] = {
        {"its host path, C: the host's root",
         zoe,
         files_.Path() + "/" + zoe + "/MV.EXE",
         {"MVPRINT=1", "MVINST_DRIVES=C=/"}},
        {"DOS's form, ë having no capital", zoe, "C:\\ZO\xc3\xab\\MV.EXE", {"MVPRINT=1"}},
        {"a directory DOS cannot name", noForm, "C:\\" + noForm + "\\MV.EXE", {"MVPRINT=1"}},
    };
    const std::vector<std::string> further = {zoe, "BAD\xff"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string record = c.directory + "/arguments.txt";
        files_.WriteText(c.directory + "/MV.EXE", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + files_.File(record) +
                                                      "'\necho 'the word processor has started'\n");
        ASSERT_EQ(::chmod(files_.File(c.directory + "/MV.EXE").c_str(), 0755), 0);
        std::vector<std::string> arguments = {c.program, "/S"};
        arguments.insert(arguments.end(), further.begin(), further.end());
        TmuxSession session;
        ASSERT_TRUE(session.Start(binary_, arguments, Environment(c.more, false), files_.Path()));
        ASSERT_TRUE(session.WaitForText(facts::OpeningQuestion)) << session.Capture();
        session.SendText("N");
        ASSERT_TRUE(session.WaitForText("the word processor has started")) << session.Capture();
        EXPECT_EQ(session.Capture().find("Can't Find Miravo"), std::string::npos) << session.Capture();
        EXPECT_EQ(files_.ReadText(record), further[0] + "\n" + further[1] + "\n");
    }
}

// The word processor put back while the Can't Find notice waits, copied the
// way a shell copies (a name that appears, then its data), and under a link
// (a name that only appears): started once it is whole, in the real
// terminal's wait on the directory.
TEST_F(CallerSmoke, AWordProcessorPutBackDuringTheNoticeIsStartedOnceItIsThere) {
    files_.WriteText("STORE/MV.EXE", "#!/bin/sh\necho 'the word processor has started'\nsleep 5\n");
    ASSERT_EQ(::chmod(files_.File("STORE/MV.EXE").c_str(), 0755), 0);
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "a copy");
        const std::string put = files_.File("MV.EXE");
        ::unlink(put.c_str());
        TmuxSession session;
        ASSERT_TRUE(session.Start(binary_, {"C:\\MV.EXE", "/S"}, Environment({"MVPRINT=1"}, false), files_.Path()));
        ASSERT_TRUE(session.WaitForText(facts::OpeningQuestion)) << session.Capture();
        session.SendText("N");
        ASSERT_TRUE(session.WaitForText(" Can't Find Miravo ")) << session.Capture();
        session.SendKey("Enter");
        const std::string command = link ? "ln -s STORE/MV.EXE MV.EXE" : "cp STORE/MV.EXE MV.EXE";
        ASSERT_EQ(std::system(("cd '" + files_.Path() + "' && " + command).c_str()), 0);
        ASSERT_TRUE(session.WaitForText("the word processor has started")) << session.Capture();
    }
}

// MVPRINT left set in the shell, and the program started by hand: there is
// no word processor to start again. The user is told so at the start, and
// the end comes after the Can't Find notice instead of a wait for ever.
TEST_F(CallerSmoke, MvprintWithoutAProgramSaysSoAndEnds) {
    ASSERT_TRUE(tmux_.Start(binary_, {}, Environment({"MVPRINT=1"}, false), files_.Path()));
    ASSERT_TRUE(tmux_.WaitForText(facts::OpeningQuestion)) << tmux_.Capture();
    tmux_.SendText("N");
    ASSERT_TRUE(tmux_.WaitForText(" Can't Find Miravo ")) << tmux_.Capture();
    tmux_.SendKey("Enter");
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
    const std::string shown = tmux_.Capture();
    EXPECT_NE(shown.find("mvinst: MVPRINT is set, but no word processor program was given"), std::string::npos)
        << shown;
    EXPECT_FALSE(tmux_.StateAfterProgram().alternateScreen);
    EXPECT_EQ(tmux_.Finish(), std::optional<int>(255));
}

}  // namespace
}  // namespace mvtest
