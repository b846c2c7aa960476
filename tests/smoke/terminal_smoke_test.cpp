// Smoke tests of what the program does with the terminal it is given: a
// window too small at the first start, and how it leaves the terminal.
#include <gtest/gtest.h>
#include <signal.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/facility_in_tmux.h"
#include "tests/support/screen_facts.h"

namespace mvtest {
namespace {

std::vector<std::string> Lines(const std::string& capture) {
    std::vector<std::string> lines;
    std::istringstream in(capture);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The column where `text` starts in a captured UTF-8 line, or -1.
int ColumnOf(const std::string& line, const std::string& text) {
    const std::size_t at = line.find(text);
    if (at == std::string::npos) return -1;
    int column = 0;
    for (std::size_t i = 0; i < at; ++i) column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return column;
}

class TerminalSmoke : public FacilityInTmux {};

// tmux does not grow its window when asked, as many terminals do not: the
// notice shows in the middle, and a key typed meanwhile (N ends the
// program at the opening question) waits until the screen can be seen.
TEST_F(TerminalSmoke, AWindowTooSmallShowsTheNoticeAndHoldsTheKeys) {
    ASSERT_TRUE(StartProgramIn(80, 24, {}));
    const std::string notice = "Please make the terminal at least 80 x 25 (now 80 x 24).";
    ASSERT_TRUE(tmux_.WaitForText(notice)) << tmux_.Capture();
    const std::vector<std::string> lines = Lines(tmux_.Capture());
    ASSERT_GT(lines.size(), 11u);
    EXPECT_EQ(ColumnOf(lines[11], notice), 12) << "row 12, column 13 of 80 x 24 centre it:\n" << tmux_.Capture();
    const pid_t pid = tmux_.ProgramPid();
    ASSERT_GT(pid, 0);

    tmux_.SendText("N");
    // Still too small: the notice follows the size. The key came before
    // the resize, so it has been read by the time the new notice shows.
    ASSERT_TRUE(tmux_.Resize(79, 24));
    ASSERT_TRUE(tmux_.WaitForText("(now 79 x 24)")) << tmux_.Capture();
    EXPECT_EQ(::kill(pid, 0), 0) << "the key acted while the notice showed";
    EXPECT_EQ(tmux_.Capture().find(TmuxSession::kEndMarker), std::string::npos);

    ASSERT_TRUE(tmux_.Resize(80, 25));
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << "the held N did not act once the screen showed:\n" << tmux_.Capture();
    EXPECT_EQ(tmux_.Finish(), std::optional<int>(0));
}

// Without a key typed, the screen simply appears when the window is big enough.
TEST_F(TerminalSmoke, TheScreenShowsOnceTheWindowIsLargeEnough) {
    ASSERT_TRUE(StartProgramIn(70, 30, {}));
    ASSERT_TRUE(tmux_.WaitForText("80 x 25 (now 70 x 30)")) << tmux_.Capture();
    ASSERT_TRUE(tmux_.Resize(90, 30));
    ASSERT_TRUE(tmux_.WaitForText(facts::OpeningQuestion)) << tmux_.Capture();
    // 90 x 30 around 80 x 25: 5 columns and 2 rows of border; the question
    // stands in the PC's row 23 from column 24.
    const std::vector<std::string> lines = Lines(tmux_.Capture());
    ASSERT_GT(lines.size(), 24u);
    EXPECT_EQ(ColumnOf(lines[24], facts::OpeningQuestion), 28) << tmux_.Capture();
    tmux_.SendText("N");
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
    EXPECT_EQ(tmux_.Finish(), std::optional<int>(0));
}

// The window is named for the program and its help key while it runs, and
// the shell's own title comes back however the program ends; with
// MVINST_TITLE=off the title is never touched.
enum class TitleEnd { Answered, Terminated };
struct TitleCase {
    const char* what;
    std::vector<std::string> environment;
    TitleEnd end;
    const char* titleWhileRunning;
    int status;
};

class TerminalTitle : public FacilityInTmux, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TerminalTitle, NamesTheHelpKeyAndIsGivenBack) {
    const TitleCase& c = GetParam();
    ASSERT_TRUE(StartProgramIn(80, 25, c.environment));
    ASSERT_TRUE(tmux_.WaitForText(facts::OpeningQuestion)) << tmux_.Capture();
    EXPECT_EQ(tmux_.Format("#{pane_title}"), c.titleWhileRunning);
    if (c.end == TitleEnd::Answered) {
        tmux_.SendText("N");
    } else {
        const pid_t pid = tmux_.ProgramPid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid, SIGTERM), 0);
    }
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
    EXPECT_EQ(tmux_.Format("#{pane_title}"), TmuxSession::kShellTitle);
    EXPECT_EQ(tmux_.Finish(), std::optional<int>(c.status));
}

INSTANTIATE_TEST_SUITE_P(
    EveryEnd, TerminalTitle,
    ::testing::Values(TitleCase{"answered", {}, TitleEnd::Answered, "mvinst (Ctrl+H: help)", 0},
                      TitleCase{"terminated", {}, TitleEnd::Terminated, "mvinst (Ctrl+H: help)", 128 + SIGTERM},
                      TitleCase{"off", {"MVINST_TITLE=off"}, TitleEnd::Answered, TmuxSession::kShellTitle, 0}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.what); });

// The locale decides how the screen is written, and MVINST_CHARSET
// overrides it. tmux keeps a cell drawn in the DEC line set as its DEC
// letter (l q k for the corners and line), so the capture shows which form
// went out: nothing but ASCII outside UTF-8, the code page's own double
// lines in UTF-8.
struct LocaleCase {
    std::vector<std::string> environment;
    std::string topLeft;  // the first three cells of the title frame
    bool asciiOnly;
};

class TerminalLocale : public FacilityInTmux, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(TerminalLocale, DecidesHowTheLinesAreWritten) {
    const LocaleCase& c = GetParam();
    ASSERT_TRUE(StartProgramIn(80, 25, c.environment));
    ASSERT_TRUE(tmux_.WaitForText(facts::OpeningQuestion)) << tmux_.Capture();
    const std::string screen = tmux_.Capture();
    const std::vector<std::string> lines = Lines(screen);
    ASSERT_GT(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind(c.topLeft, 0), 0u) << screen;
    EXPECT_NE(lines[1].find("Miravo Printer Description Facility"), std::string::npos) << screen;
    bool ascii = true;
    for (const char ch : screen) ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
    EXPECT_EQ(ascii, c.asciiOnly) << screen;
    tmux_.SendText("N");
    ASSERT_TRUE(tmux_.WaitForProgramEnd()) << tmux_.Capture();
    EXPECT_EQ(tmux_.Finish(), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(LocalesAndSettings, TerminalLocale,
                         ::testing::Values(LocaleCase{{"LANG=C"}, "lqq", true},
                                           LocaleCase{{"LANG=C", "MVINST_CHARSET=utf-8"}, "\u2554\u2550\u2550", false},
                                           LocaleCase{{"MVINST_CHARSET=ascii"}, "lqq", true},
                                           LocaleCase{{"LANG=C.UTF-8"}, "\u2554\u2550\u2550", false}));

}  // namespace
}  // namespace mvtest
