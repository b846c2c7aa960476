// Machine settings from the host environment, as a table of cases.
#include "host/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hosttest {
namespace {

using pc::AdapterKind;
using pc::KeyboardBiosKind;

// Host facts go in, and the machine settings, terminal settings and problems that come out of
// ReadSettings are compared with expected values. A test starts from a Given, which is already a
// complete host, changes the facts it is about, and Read copies them into a SettingsSource. A bad
// value does not stop the reading: a usable setting still comes out and an entry is added to the
// problems, so the tables count problems beside the values. The drive tables share DriveCase and
// ExpectDrives, and Drives flattens a drive list into one comparable string. No state passes from
// one test to another.
struct Given {
    std::vector<std::string> environment = {"TERM=xterm-256color"};
    std::string workingDirectory = "/home/ana/prn";
    std::string executable = "/usr/local/bin/mvinst";
    bool tty = true;
    uint16_t rows = 24;
};

// Leaves source.resolve as SettingsSource sets it up, so a test that needs links resolved has to
// fill in a source of its own.
host::Settings Read(const Given& g) {
    host::SettingsSource source;
    source.environment = g.environment;
    source.workingDirectory = g.workingDirectory;
    source.executablePath = g.executable;
    source.inputIsTerminal = g.tty;
    source.terminalRows = g.rows;
    return host::ReadSettings(source);
}

// Keeps the order of the list, so a comparison checks the order of the drives as well as their
// contents: C and D come out as "C=/ D=/srv/mv". Each piece begins as a std::string so that the
// char letter is appended as text.
std::string Drives(const pc::MachineSettings& m) {
    std::string s;
    for (const auto& d : m.drives) s += std::string(s.empty() ? "" : " ") + d.letter + "=" + d.hostDirectory;
    return s;
}

TEST(Settings, DefaultsThatServe) {
    // The empty braces still give the member defaults of Given, so this host has a terminal of 24
    // rows and an xterm TERM, not an empty environment.
    const host::Settings s = Read({});
    EXPECT_TRUE(s.problems.empty());
    EXPECT_EQ(s.machine.adapter, AdapterKind::Vga);
    EXPECT_EQ(s.machine.keyboard, KeyboardBiosKind::Enhanced);
    EXPECT_TRUE(s.machine.mouse);
    EXPECT_EQ(s.machine.startRows, 25);
    EXPECT_EQ(Drives(s.machine), "C=/");
    EXPECT_EQ(s.machine.currentDrive, 'C');
    // C: is mapped to "/", so the whole of /home/ana/prn remains as the DOS directory, upper-cased
    // and with backslashes.
    EXPECT_EQ(s.machine.currentDirectory, "\\HOME\\ANA\\PRN");
    EXPECT_EQ(s.machine.programPath, "C:\\USR\\LOCAL\\BIN\\MVINST");
    EXPECT_EQ(s.machine.environment, (std::vector<std::string>{"TERM=xterm-256color"}));
}

TEST(Settings, HowTheTerminalIsDrawnOn) {
    using host::CharsetChoice;
    struct Case {
        std::vector<std::string> environment;
        CharsetChoice charset;
        bool palette;
        bool centred;
        std::size_t problems;
        // Has a default so that rows not about the title can leave it out.
        bool title = true;
    };
    // Only the listed words count: "off" turns the palette off, while "no" is a problem and leaves
    // it on. The last row has three bad values, and each costs one problem and keeps its own
    // default.
    const Case cases[] = {
        {{}, CharsetChoice::Locale, true, true, 0},
        {{"MVINST_TITLE=off"}, CharsetChoice::Locale, true, true, 0, false},
        {{"MVINST_TITLE=none"}, CharsetChoice::Locale, true, true, 1, true},
        {{"MVINST_CHARSET=UTF-8"}, CharsetChoice::Utf8, true, true, 0},
        {{"MVINST_CHARSET=latin1"}, CharsetChoice::Latin1, true, true, 0},
        {{"MVINST_CHARSET=ascii", "MVINST_PALETTE=off"}, CharsetChoice::Ascii, false, true, 0},
        {{"MVINST_PLACE=top-left"}, CharsetChoice::Locale, true, false, 0},
        {{"MVINST_CHARSET=ebcdic", "MVINST_PALETTE=no", "MVINST_PLACE=left"}, CharsetChoice::Locale, true, true, 3},
    };
    for (const Case& c : cases) {
        Given g;
        // Replaces the whole list, so TERM is absent here and must not count as a problem.
        g.environment = c.environment;
        const host::Settings s = Read(g);
        EXPECT_EQ(s.terminal.charset, c.charset) << c.environment.size();
        EXPECT_EQ(s.terminal.palette, c.palette) << c.environment.size();
        EXPECT_EQ(s.terminal.centred, c.centred) << c.environment.size();
        EXPECT_EQ(s.terminal.terminalTitle, c.title) << c.environment.size();
        // The first problem is printed to explain a wrong count; the test for empty comes first
        // because front() on an empty vector is undefined.
        EXPECT_EQ(s.problems.size(), c.problems) << (s.problems.empty() ? "" : s.problems.front());
    }
}

TEST(Settings, AdapterKeyboardAndRows) {
    struct Case {
        std::vector<std::string> environment;
        uint16_t terminalRows;
        AdapterKind adapter;
        KeyboardBiosKind keyboard;
        uint16_t rows;
        std::size_t problems;
    };
    // Without MVINST_ROWS the terminal must hold the adapter's tall screen in full: VGA gets 50
    // rows at 50 but 25 at 49, never 43, and EGA gets 43 at 43 but 25 at 42. A valid MVINST_ROWS
    // wins even over a smaller terminal, as 43 does on 24 rows. One the adapter cannot show is a
    // problem and the terminal decides again: 30 on a VGA with 60 rows gives 50. MVINST_ROWS=50
    // stands before the EGA setting in one row, yet is judged against EGA.
    const Case cases[] = {
        {{}, 50, AdapterKind::Vga, KeyboardBiosKind::Enhanced, 50, 0},
        {{}, 49, AdapterKind::Vga, KeyboardBiosKind::Enhanced, 25, 0},
        {{"MVINST_ADAPTER=ega"}, 43, AdapterKind::Ega, KeyboardBiosKind::Enhanced, 43, 0},
        {{"MVINST_ADAPTER=EGA"}, 60, AdapterKind::Ega, KeyboardBiosKind::Enhanced, 43, 0},
        {{"MVINST_ADAPTER=ega"}, 42, AdapterKind::Ega, KeyboardBiosKind::Enhanced, 25, 0},
        {{"MVINST_ADAPTER=cga"}, 60, AdapterKind::Cga, KeyboardBiosKind::Enhanced, 25, 0},
        {{"MVINST_ADAPTER=mcga"}, 60, AdapterKind::Mcga, KeyboardBiosKind::Enhanced, 25, 0},
        {{"MVINST_ADAPTER=Mono"}, 60, AdapterKind::Monochrome, KeyboardBiosKind::Enhanced, 25, 0},
        {{"MVINST_ADAPTER=hercules"}, 24, AdapterKind::Vga, KeyboardBiosKind::Enhanced, 25, 1},
        {{"MVINST_KEYBOARD=standard"}, 24, AdapterKind::Vga, KeyboardBiosKind::Standard, 25, 0},
        {{"MVINST_KEYBOARD=84"}, 24, AdapterKind::Vga, KeyboardBiosKind::Enhanced, 25, 1},
        {{"MVINST_ROWS=43"}, 24, AdapterKind::Vga, KeyboardBiosKind::Enhanced, 43, 0},
        {{"MVINST_ROWS=25"}, 60, AdapterKind::Vga, KeyboardBiosKind::Enhanced, 25, 0},
        {{"MVINST_ROWS=50", "MVINST_ADAPTER=ega"}, 45, AdapterKind::Ega, KeyboardBiosKind::Enhanced, 43, 1},
        {{"MVINST_ROWS=43", "MVINST_ADAPTER=cga"}, 45, AdapterKind::Cga, KeyboardBiosKind::Enhanced, 25, 1},
        {{"MVINST_ROWS=30"}, 60, AdapterKind::Vga, KeyboardBiosKind::Enhanced, 50, 1},
        {{"MVINST_ROWS="}, 24, AdapterKind::Vga, KeyboardBiosKind::Enhanced, 25, 1},
    };
    for (const Case& c : cases) {
        Given g;
        g.environment = c.environment;
        g.environment.push_back("TERM=xterm");
        g.rows = c.terminalRows;
        const host::Settings s = Read(g);
        // Names the row by its input, since the same four checks serve the whole table.
        const std::string what = testing::PrintToString(c.environment) + " rows " + std::to_string(c.terminalRows);
        EXPECT_EQ(s.machine.adapter, c.adapter) << what;
        EXPECT_EQ(s.machine.keyboard, c.keyboard) << what;
        EXPECT_EQ(s.machine.startRows, c.rows) << what;
        EXPECT_EQ(s.problems.size(), c.problems) << what;
    }
}

TEST(Settings, MouseWhenTheTerminalCanReportOne) {
    struct Case {
        std::vector<std::string> environment;
        bool tty;
        bool mouse;
        std::size_t problems;
    };
    // The default needs both a terminal on input and a TERM that is known to report a mouse, so
    // xterm without a tty gives none, and neither does a missing TERM. "on" and "off" overrule
    // that in either letter case. "yes" is a problem and falls back to the default, which for
    // xterm is still a mouse.
    const Case cases[] = {
        {{"TERM=xterm"}, true, true, 0},
        {{"TERM=tmux-256color"}, true, true, 0},
        {{"TERM=linux"}, true, false, 0},
        {{"TERM=dumb"}, true, false, 0},
        {{}, true, false, 0},
        {{"TERM=xterm"}, false, false, 0},
        {{"TERM=linux", "MVINST_MOUSE=on"}, true, true, 0},
        {{"TERM=xterm", "MVINST_MOUSE=OFF"}, true, false, 0},
        {{"TERM=xterm", "MVINST_MOUSE=yes"}, true, true, 1},
    };
    for (const Case& c : cases) {
        Given g;
        g.environment = c.environment;
        g.tty = c.tty;
        const host::Settings s = Read(g);
        EXPECT_EQ(s.machine.mouse, c.mouse) << testing::PrintToString(c.environment) << " tty " << c.tty;
        EXPECT_EQ(s.problems.size(), c.problems) << testing::PrintToString(c.environment);
    }
}

// MVINST_DRIVES and the working directory, and the drives, the current
// drive and directory and the number of problems they give.
struct DriveCase {
    // Only the value: ExpectDrives puts "MVINST_DRIVES=" in front.
    std::string drives;
    std::string workingDirectory;
    // Written in the form Drives gives, with the letters in order however the setting lists them.
    std::string expectedDrives;
    char drive;
    std::string directory;
    std::size_t problems;
};

// An empty value is still passed as "MVINST_DRIVES=", so the rows with no drives also show that a
// setting without entries is no problem in itself.
void ExpectDrives(const DriveCase& c) {
    SCOPED_TRACE(c.drives + " in " + c.workingDirectory);
    Given g;
    g.environment = {"TERM=xterm", "MVINST_DRIVES=" + c.drives};
    g.workingDirectory = c.workingDirectory;
    const host::Settings s = Read(g);
    EXPECT_EQ(Drives(s.machine), c.expectedDrives);
    EXPECT_EQ(s.machine.currentDrive, c.drive);
    EXPECT_EQ(s.machine.currentDirectory, c.directory);
    EXPECT_EQ(s.problems.size(), c.problems);
}

TEST(Settings, DrivesAndTheCurrentDirectory) {
    // A drive holds a directory only at a whole path component: /srv/mvx is not under /srv/mv and
    // stays on C:. Where several drives hold it, the deepest is expected, so /srv/mv/a/b is E:\A\B
    // and not D:\MV\A\B. A letter given twice keeps the later directory and costs one problem,
    // while empty entries between commas cost nothing.
    const DriveCase cases[] = {
        {"A=/media/floppy,D=/srv/mv", "/srv/mv/epson", "A=/media/floppy C=/ D=/srv/mv", 'D', "\\EPSON", 0},
        {"A=/media/floppy,D=/srv/mv", "/srv/mv", "A=/media/floppy C=/ D=/srv/mv", 'D', "\\", 0},
        {"d=/srv/mv/", "/srv/mv/a", "C=/ D=/srv/mv", 'D', "\\A", 0},
        {"D=/srv/mv", "/srv/mvx", "C=/ D=/srv/mv", 'C', "\\SRV\\MVX", 0},
        {"D=/srv,E=/srv/mv", "/srv/mv/a/b", "C=/ D=/srv E=/srv/mv", 'E', "\\A\\B", 0},
        {"C=/home/ana", "/home/ana/prn", "C=/home/ana", 'C', "\\PRN", 0},
        // Under no drive: a drive of its own.
        {"C=/home/ana", "/tmp", "C=/home/ana D=/tmp", 'D', "\\", 0},
        {"D=/srv/../srv/./mv", "/srv/mv/x", "C=/ D=/srv/mv", 'D', "\\X", 0},
        {"1=/x,E:/y,F=relative,=/z", "/home/ana/prn", "C=/", 'C', "\\HOME\\ANA\\PRN", 4},
        {"D=/one,D=/two", "/two/x", "C=/ D=/two", 'D', "\\X", 1},
        {"A=/media/floppy,,", "/home", "A=/media/floppy C=/", 'C', "\\HOME", 0},
        // Names in code page 437, upper-cased where the code page has the capital.
        {"", "/home/zo\xc3\xab/r\xc3\xa9so", "C=/", 'C', "\\HOME\\ZO\x89\\R\x90SO", 0},
        // A name with no code-page-437 form: a drive of its own.
        {"", "/home/\xe6\x97\xa5/prn", "C=/ D=/home/\xe6\x97\xa5/prn", 'D', "\\", 0},
        // Not known (removed while a shell stood in it): the root of C:, and said.
        {"", "", "C=/", 'C', "\\", 1},
    };
    for (const DriveCase& c : cases) ExpectDrives(c);
}

TEST(Settings, AWorkingDirectoryOutOfDosReachIsADriveOfItsOwn) {
    // "C:\" and 57 characters make 60, the longest directory the prompts
    // take; one character more and it gets the first free letter from D:.
    const std::string fits = "/" + std::string(57, 'a');
    const std::string deep = "/" + std::string(58, 'a');
    // From the root this is 3 + 1 + 40 + 1 + 40 = 85 characters, over the 57 that fit. Below /srv
    // it is still 81, but below the b directory only 40 remain, so the rows can move it in and out
    // of reach by the choice of drive.
    const std::string deeper = "/srv/" + std::string(40, 'b') + "/" + std::string(40, 'c');
    const DriveCase cases[] = {
        {"", fits, "C=/", 'C', "\\" + std::string(57, 'A'), 0},
        {"", deep, "C=/ D=" + deep, 'D', "\\", 0},
        {"", deeper + "/", "C=/ D=" + deeper, 'D', "\\", 0},
        {"A=/media/floppy,D=/srv", deeper, "A=/media/floppy C=/ D=/srv E=" + deeper, 'E', "\\", 0},
        {"D=/d,E=/e,G=/g", deeper, "C=/ D=/d E=/e F=" + deeper + " G=/g", 'F', "\\", 0},
        // Below a drive the directory may be as deep as the prompts take.
        {"D=/srv/" + std::string(40, 'b'), deeper, "C=/ D=/srv/" + std::string(40, 'b'), 'D',
         "\\" + std::string(40, 'C'), 0},
    };
    for (const DriveCase& c : cases) ExpectDrives(c);

    // Every letter from D: taken: said once, and the root of C: as before.
    std::string all;
    // Builds "D=/xD,E=/xE" and so on to Z:. A: and B: stay free, yet are not expected to be used
    // for the working directory.
    for (char letter = 'D'; letter <= 'Z'; ++letter)
        all += std::string(all.empty() ? "" : ",") + letter + "=/x" + letter;
    Given g;
    g.environment = {"TERM=xterm", "MVINST_DRIVES=" + all};
    g.workingDirectory = deeper;
    const host::Settings s = Read(g);
    EXPECT_EQ(s.machine.currentDrive, 'C');
    EXPECT_EQ(s.machine.currentDirectory, "\\");
    // Stops the test on a wrong count, since the next line reads problems[0].
    ASSERT_EQ(s.problems.size(), 1u);
    EXPECT_NE(s.problems[0].find(deeper), std::string::npos) << s.problems[0];
}

TEST(Settings, TheProgramPathIsADosPath) {
    Given g;
    g.environment = {"TERM=xterm", "MVINST_DRIVES=D=/opt/miravo"};
    g.executable = "/opt/miravo/bin/mvinst";
    EXPECT_EQ(Read(g).machine.programPath, "D:\\BIN\\MVINST");
    // Mapping C: to /home takes the root away from it, so /usr/bin/mvinst lies on no drive and the
    // path of a default MachineSettings is expected.
    g.environment = {"TERM=xterm", "MVINST_DRIVES=C=/home"};
    g.executable = "/usr/bin/mvinst";
    EXPECT_EQ(Read(g).machine.programPath, pc::MachineSettings{}.programPath) << "outside every drive";
}

std::string ResolveLink(const std::string& directory) { return directory == "/link" ? "/real/place" : ""; }

// With D: taken literally as /link, /real/place/sub would lie only under C:. Comparing with the
// resolved /real/place leaves "sub", hence D:\SUB.
TEST(Settings, ADriveMappedThroughALinkHoldsTheWorkingDirectory) {
    host::SettingsSource source;
    source.environment = {"MVINST_DRIVES=D=/link"};
    source.workingDirectory = "/real/place/sub";
    source.resolve = &ResolveLink;
    const host::Settings s = host::ReadSettings(source);
    EXPECT_EQ(s.machine.currentDrive, 'D');
    EXPECT_EQ(s.machine.currentDirectory, "\\SUB");
}

TEST(Settings, EachBadValueIsReportedOnceWithTheDefaultUsed) {
    Given g;
    g.environment = {"TERM=xterm", "MVINST_ADAPTER=tandy", "MVINST_MOUSE=maybe", "MVINST_DRIVES=Q"};
    const host::Settings s = Read(g);
    // The messages are read by index below, so their order is checked too: adapter, mouse, drives.
    // For the drives only the faulty entry "Q" is looked for, as one setting can hold several.
    ASSERT_EQ(s.problems.size(), 3u);
    EXPECT_NE(s.problems[0].find("MVINST_ADAPTER=tandy"), std::string::npos) << s.problems[0];
    EXPECT_NE(s.problems[0].find("using vga"), std::string::npos) << s.problems[0];
    EXPECT_NE(s.problems[1].find("MVINST_MOUSE=maybe"), std::string::npos) << s.problems[1];
    EXPECT_NE(s.problems[2].find("\"Q\""), std::string::npos) << s.problems[2];
}

}  // namespace
}  // namespace hosttest
