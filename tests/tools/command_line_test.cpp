// The command-line programs as a script calls them: exit codes, messages that name the
// file and the place, and a check that never changes what it reads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scenario.h"
#include "tests/tools/tool_run.h"

namespace {

using mvtest::TempDirectory;
using tooltest::ToolRun;

// Runs `program` with `arguments`, its standard input empty; with
// `outputTo`, standard output goes to that file and `output` holds the
// standard error alone.
ToolRun Program(const std::string& program, const std::vector<std::string>& arguments, char** environment = environ,
                const char* outputTo = nullptr) {
    // The two options are set by name, so any other option of the run keeps its default.
    return tooltest::RunProgram(program, arguments, {.environment = environment, .outputTo = outputTo});
}

// With no `outputTo`, both streams land in `output`: the tests below find check's "ok" line there
// as well as build's error messages.
ToolRun Mvp(const std::vector<std::string>& arguments) { return Program(tooltest::MvpProgram(), arguments); }

// 1024 bytes is the one length that check accepts. Callers fill a whole record with one value and
// then patch single fields.
std::vector<uint8_t> Record(uint8_t fill) { return std::vector<uint8_t>(1024, fill); }

TEST(MvpCommand, ShowThenBuildThroughFilesGivesTheSameFile) {
    TempDirectory dir;
    std::vector<uint8_t> odd = Record(0x00);
    // The factor 37 is odd, so 256 consecutive indexes give each byte value once: 0 gives 11, 1
    // gives 48, and 7 gives 270, stored as 14. The 1024 bytes hold that cycle four times, with no
    // regard for field borders, so show has to express bytes that no orderly record would contain.
    for (std::size_t i = 0; i < odd.size(); ++i) odd[i] = static_cast<uint8_t>(i * 37 + 11);
    dir.Write("ODD.MVP", odd);
    const ToolRun show = Mvp({"show", dir.File("ODD.MVP"), "-o", dir.File("odd.txt")});
    ASSERT_EQ(show.exitCode, 0) << show.output;
    const ToolRun build = Mvp({"build", dir.File("odd.txt"), "-o", dir.File("AGAIN.MVP")});
    ASSERT_EQ(build.exitCode, 0) << build.output;
    EXPECT_EQ(dir.Read("AGAIN.MVP"), odd);
    // Building over an existing file replaces it whole and leaves nothing beside it.
    ASSERT_EQ(Mvp({"build", dir.File("odd.txt"), "-o", dir.File("AGAIN.MVP")}).exitCode, 0);
    // The whole directory is compared, so a temporary file left behind would show up as an extra
    // name. The expected names stand in byte order, capitals before small letters.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"AGAIN.MVP", "ODD.MVP", "odd.txt"}));
}

TEST(MvpCommand, ANameAsLongAsADirectoryHoldsIsWrittenAndReplaced) {
    TempDirectory dir;
    dir.Write("text.txt", std::vector<uint8_t>{'l', 'a', 'b', 'e', 'l', ' ', '"', 'Y', '"', '\n'});
    // The name is exactly NAME_MAX long: where that is 255, 251 letters and the four of ".MVP". A
    // temporary file named by adding something to the target's name would go over the limit and
    // fail.
    const std::string longest = std::string(NAME_MAX - 4, 'P') + ".MVP";
    // The first pass creates the file and the second replaces it; both must cope with the long
    // name.
    for (int time = 0; time < 2; ++time) {
        const ToolRun build = Mvp({"build", dir.File("text.txt"), "-o", dir.File(longest)});
        ASSERT_EQ(build.exitCode, 0) << build.output;
    }
    // One line of text still gives a full record, because keys left out keep their reset values.
    EXPECT_EQ(dir.Read(longest).size(), 1024u);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{longest, "text.txt"}));
}

TEST(MvpCommand, BuildWritesThroughALinkAndKeepsTheFilesPermissions) {
    TempDirectory dir;
    dir.Write("text.txt", std::vector<uint8_t>{'l', 'a', 'b', 'e', 'l', ' ', '"', 'Y', '"', '\n'});
    dir.Write("REAL.MVP", Record(0x00));
    // A new file under the common umask 022 would get 0644, so 0640 shows whether the old file's
    // permissions survived.
    ASSERT_EQ(::chmod(dir.File("REAL.MVP").c_str(), 0640), 0);
    // A relative target is resolved from the directory the link stands in, so this works whatever
    // the test's working directory is.
    ASSERT_EQ(::symlink("REAL.MVP", dir.File("LINK.MVP").c_str()), 0);
    const ToolRun build = Mvp({"build", dir.File("text.txt"), "-o", dir.File("LINK.MVP")});
    ASSERT_EQ(build.exitCode, 0) << build.output;
    struct stat link {};
    // lstat looks at the link itself. stat would follow it and report a regular file even where
    // the link was intact.
    ASSERT_EQ(::lstat(dir.File("LINK.MVP").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    struct stat real {};
    ASSERT_EQ(::stat(dir.File("REAL.MVP").c_str(), &real), 0);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(real.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"LINK.MVP", "REAL.MVP", "text.txt"}));
    ASSERT_EQ(Mvp({"build", dir.File("text.txt"), "-o", dir.File("PLAIN.MVP")}).exitCode, 0);
    // Equal bytes show that the build went through the link: REAL.MVP began as 1024 zeros, and
    // PLAIN.MVP is the same text built straight to a plain name.
    EXPECT_EQ(dir.Read("REAL.MVP"), dir.Read("PLAIN.MVP"));
}

// Root may write any file; run as root, the program is run as the user
// nobody instead (its copy and the directory given to that user), so that
// a file's permissions mean what they mean to a user.
constexpr uid_t kNobody = 65534;
// An absolute path, so that the check in Ready and the start in Run mean the same file, whatever
// PATH says.
constexpr const char* kSetPrivileges = "/usr/bin/setpriv";

// Goes one level deep: the path itself, then the entries directly inside it. What lies in a
// subdirectory keeps its owner. The first failure ends the walk, leaving the entries already done
// with their new owner.
bool GiveToNobody(const std::string& path) {
    if (::chown(path.c_str(), kNobody, kNobody) != 0) return false;
    if (!std::filesystem::is_directory(path)) return true;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        // lchown changes a symbolic link itself, not the file it points to; that file gets its
        // owner from its own entry when it lies in the same directory.
        if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) return false;
    }
    return true;
}

// Ready must be called, and must return true, before Run: as root it sets the program path that
// Run uses. The test's files must already be in the directory by then, since ownership is given
// only to what is found there.
class MvpAsAUser {
public:
    // false: root, and no way here to run as another user.
    [[nodiscard]] bool Ready(const TempDirectory& dir) {
        // Permission checks go by the effective user, so a test that is not root can run the
        // program directly, with no copy.
        if (::geteuid() != 0) return true;
        if (::access(kSetPrivileges, X_OK) != 0) return false;
        program_ = programCopy_.File("mvp");
        std::error_code error;
        // A copy is run because the build tree may lie under a directory that nobody cannot enter.
        // copy_file carries the permissions over, so the copy stays executable, and with the
        // error_code it reports a failure without throwing. It must come before GiveToNobody,
        // which would otherwise miss the copy.
        std::filesystem::copy_file(tooltest::MvpProgram(), program_, error);
        // The test directory is given away too, so that nobody may create and rename files in it.
        // A refusal then comes from the file's own permissions and not from the directory's.
        return !error && GiveToNobody(programCopy_.Path()) && GiveToNobody(dir.Path());
    }
    ToolRun Run(const std::vector<std::string>& arguments) const {
        if (::geteuid() != 0) return Mvp(arguments);
        // setpriv takes its options first, then the program and that program's arguments, as in
        // --reuid=65534 --regid=65534 --clear-groups, the copy's path, build and so on. Clearing
        // the supplementary groups matters because root's groups could still grant access that the
        // new user should lack.
        std::vector<std::string> words = {"--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody),
                                          "--clear-groups", program_};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return Program(kSetPrivileges, words);
    }

private:
    // Held as a member so that the copy's directory lasts as long as the object that runs it.
    TempDirectory programCopy_;
    // Stays empty when the test is not root; Run then goes through Mvp and does not read it.
    std::string program_;
};

TEST(MvpCommand, AFileItsUserMayNotWriteIsKept) {
    TempDirectory dir;
    dir.Write("text.txt", std::vector<uint8_t>{'l', 'a', 'b', 'e', 'l', ' ', '"', 'Y', '"', '\n'});
    // Three bytes, far from a record's 1024, so a replaced or partly written file cannot pass for
    // the old one.
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    dir.Write("KEPT.MVP", old);
    dir.MakeReadOnly("KEPT.MVP");
    ASSERT_EQ(::symlink("KEPT.MVP", dir.File("LINK.MVP").c_str()), 0);
    MvpAsAUser user;
    // Called after the files, the read-only mode and the link are in place. A change of owner
    // leaves the read-only mode as it is, so it then binds nobody as the file's owner.
    if (!user.Ready(dir)) GTEST_SKIP() << "run as root, with no " << kSetPrivileges << " to run as a user";
    // Through the link the write must be refused as well, and the message must give the name as
    // typed, LINK.MVP, not the file behind it.
    for (const char* name : {"KEPT.MVP", "LINK.MVP"}) {
        SCOPED_TRACE(name);
        const ToolRun build = user.Run({"build", dir.File("text.txt"), "-o", dir.File(name)});
        EXPECT_EQ(build.exitCode, 1);
        EXPECT_NE(build.output.find(std::string(name) + ": cannot be written: Permission denied"), std::string::npos)
            << build.output;
    }
    EXPECT_EQ(dir.Read("KEPT.MVP"), old);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"KEPT.MVP", "LINK.MVP", "text.txt"}));
}

TEST(MvpCommand, OutputToAPipeGoesIntoItAndLeavesThePipe) {
    // As for any program of the shell: a pipe (or a device, such as
    // /dev/null) named as the output takes the bytes; it is not replaced by
    // a file.
    TempDirectory dir;
    dir.Write("text.txt", std::vector<uint8_t>{'l', 'a', 'b', 'e', 'l', ' ', '"', 'Y', '"', '\n'});
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0644), 0);
    // A reader first, so that opening the pipe for writing does not wait.
    const int reader = ::open(dir.File("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const ToolRun build = Mvp({"build", dir.File("text.txt"), "-o", dir.File("pipe")});
    // EXPECT and not ASSERT, because ASSERT would leave the test at once and skip closing the
    // reader.
    EXPECT_EQ(build.exitCode, 0) << build.output;
    // Twice a record's size, so surplus bytes would show as a length above 1024. A single record
    // fits into the pipe's own buffer, which lets the program finish before anything is read here.
    std::vector<uint8_t> got(2048);
    // The bytes outlast the writer because the reader is still open. Being non-blocking, the read
    // returns at once even if nothing was written.
    const ssize_t length = ::read(reader, got.data(), got.size());
    ::close(reader);
    EXPECT_EQ(length, 1024);
    ASSERT_EQ(Mvp({"build", dir.File("text.txt"), "-o", dir.File("PLAIN.MVP")}).exitCode, 0);
    // A failed read returns -1, which as a size would be enormous; it becomes an empty vector, and
    // the comparison then fails in the ordinary way.
    got.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    EXPECT_EQ(got, dir.Read("PLAIN.MVP"));
    struct stat pipeStatus {};
    ASSERT_EQ(::lstat(dir.File("pipe").c_str(), &pipeStatus), 0);
    EXPECT_TRUE(S_ISFIFO(pipeStatus.st_mode));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"PLAIN.MVP", "pipe", "text.txt"}));
}

TEST(MvpCommand, CheckSaysPerFileWhatIsBrokenAndChangesNothing) {
    TempDirectory dir;
    std::vector<uint8_t> sound = Record(0xFF);
    // The last 64 bytes, 960 to 1023, are the record's label; zeros make it empty and properly
    // ended.
    std::fill(sound.begin() + 960, sound.end(), 0);
    for (std::size_t label = 0; label < 7; ++label) sound[label * 16] = 0;  // seven empty pc labels
    std::vector<uint8_t> broken = sound;
    // Initialize starts at 592 with FFh, its end mark, so the field is empty and the 41h at 595
    // stands after the end.
    broken[592 + 3] = 0x41;  // after Initialize's end
    dir.Write("SOUND.MVP", sound);
    dir.Write("BROKEN.MVP", broken);
    dir.Write("SHORT.MVP", std::vector<uint8_t>(sound.begin(), sound.begin() + 10));

    const ToolRun good = Mvp({"check", dir.File("SOUND.MVP")});
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_EQ(good.output, dir.File("SOUND.MVP") + ": ok\n");

    // The sound file comes first and the missing one last: a finding in one file must not stop the
    // files after it from being checked.
    const ToolRun bad =
        Mvp({"check", dir.File("SOUND.MVP"), dir.File("BROKEN.MVP"), dir.File("SHORT.MVP"), dir.File("MISSING.MVP")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find(dir.File("BROKEN.MVP") + ": initialize has bytes other than FFh after its end"),
              std::string::npos)
        << bad.output;
    EXPECT_NE(bad.output.find(dir.File("SHORT.MVP") + ": is 10 bytes long, not 1024"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find(dir.File("MISSING.MVP") + ": cannot be read: No such file or directory"),
              std::string::npos)
        << bad.output;
    EXPECT_EQ(dir.Read("BROKEN.MVP"), broken);
    EXPECT_EQ(dir.Read("SHORT.MVP").size(), 10u);
}

TEST(MvpCommand, ABadTextNamesItsFileLineAndColumnAndWritesNothing) {
    TempDirectory dir;
    dir.Write("bad.txt",
              std::vector<uint8_t>{'l', 'a', 'b', 'e', 'l', ' ', '"', 'x', '"', '\n', 'b', 'o', 'l', 'd', '\n'});
    const ToolRun build = Mvp({"build", dir.File("bad.txt"), "-o", dir.File("BAD.MVP")});
    EXPECT_EQ(build.exitCode, 1);
    // The whole output is compared, so this one message must be all that is printed. "bold" opens
    // the second line, hence 2:1.
    EXPECT_EQ(build.output, "mvp: " + dir.File("bad.txt") + ":2:1: unknown key \"bold\"\n");
    EXPECT_FALSE(dir.Exists("BAD.MVP"));
}

TEST(MvpCommand, UsageAndVersion) {
    const ToolRun help = Mvp({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // rfind with start position 0 can match only at the beginning, so this asks whether the text
    // starts with the words.
    EXPECT_EQ(help.output.rfind("Usage: mvp show", 0), 0u) << help.output;
    const ToolRun version = Mvp({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output.rfind("mvp ", 0), 0u) << version.output;
    // Status 2 means a wrong command line, as against 1 for a problem with a file, so a script can
    // tell them apart.
    EXPECT_EQ(Mvp({}).exitCode, 2);
    EXPECT_EQ(Mvp({"frobnicate"}).exitCode, 2);
    EXPECT_EQ(Mvp({"build", "x.txt"}).exitCode, 2);  // no -o
}

// What a run wrote where, and how it ended.
struct Streams {
    // No program can exit with -1, so a value never filled in cannot pass for a real status.
    int status = -1;
    std::string out;
    std::string err;
};

// Unlike Program, this keeps both streams: standard output is captured apart, which leaves
// standard error alone in `run.output`.
Streams RunSplit(const std::string& program, const std::vector<std::string>& arguments) {
    const tooltest::Answer answer = tooltest::RunForOutput(program, arguments);
    return {answer.run.exitCode, answer.standardOutput, answer.run.output};
}

// Both tools in one manner: --help on standard output with status 0; a wrong
// command line as "program: what is wrong" and the usage on standard error
// with status 2; every problem, a file that cannot be read or written or a
// finding in one, on standard error as "program: file:line:column: message"
// (or "program: file: message" where no place in it is known) with status 1;
// success 0, with nothing on standard error.
TEST(ToolCommands, BothToolsReportInOneManner) {
    TempDirectory dir;
    const std::string mvp = tooltest::MvpProgram();
    const std::string mvhelp = tooltest::MvhelpProgram();
    std::vector<uint8_t> sound = Record(0xFF);
    std::fill(sound.begin() + 960, sound.end(), 0);
    for (std::size_t label = 0; label < 7; ++label) sound[label * 16] = 0;  // seven empty pc labels
    std::vector<uint8_t> broken = sound;
    broken[592 + 3] = 0x41;  // after Initialize's end
    dir.Write("SOUND.MVP", sound);
    dir.Write("BROKEN.MVP", broken);
    // This text is 10 bytes long with its newline, the length testpage reports when it is given
    // the text in place of a record.
    dir.WriteText("good.txt", "label \"Y\"\n");
    dir.WriteText("bad.txt", "label \"Y\"\n  bold 1B\n");
    dir.WriteText("help/800.txt", "fine\n");
    // The second line has 40 characters where 39 are allowed, and the place reported, 2:40, is the
    // first one too many.
    dir.WriteText("badhelp/800.txt", "fine\n" + std::string(40, 'x') + "\n");
    // The failing builds whose output could be created name a file in here, so anything they leave
    // behind is found at the end.
    dir.MakeDirectory("out");
    const std::string missing = dir.File("MISSING");
    const std::string helpFile = dir.File("MV.HLP");
    ASSERT_EQ(RunSplit(mvhelp, {"build", dir.File("help"), "-o", helpFile}).status, 0);

    std::string usage[2];
    const std::string programs[2] = {mvp, mvhelp};
    // The usage texts are taken from the programs themselves, so that the misuse cases can expect
    // them in full without repeating their wording here. The ASSERTs stop the test if there is
    // none to compare with.
    for (int tool = 0; tool < 2; ++tool) {
        const Streams help = RunSplit(programs[tool], {"--help"});
        const std::string name = tool == 0 ? "mvp" : "mvhelp";
        ASSERT_EQ(help.status, 0);
        ASSERT_EQ(help.out.rfind("Usage: " + name + " ", 0), 0u) << help.out;
        EXPECT_EQ(help.err, "");
        usage[tool] = help.out;
    }
    const std::string& mvpUsage = usage[0];
    const std::string& mvhelpUsage = usage[1];

    struct Case {
        const char* what;
        std::string program;
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err;
    };
    // Both streams are compared in full. In the check of two files they part: the "ok" line goes
    // to standard output and the finding to standard error, with offset 0253h, which is 592 + 3 =
    // 595.
    const std::vector<Case> cases = {
        {"help", mvp, {"-h"}, 0, mvpUsage, ""},
        {"misuse", mvp, {}, 2, "", "mvp: a command is needed\n" + mvpUsage},
        {"misuse", mvp, {"frobnicate"}, 2, "", "mvp: unknown command \"frobnicate\"\n" + mvpUsage},
        {"misuse", mvp, {"build", "x.txt"}, 2, "", "mvp: build takes one text and -o FILE\n" + mvpUsage},
        {"misuse", mvp, {"check"}, 2, "", "mvp: check takes one or more files\n" + mvpUsage},
        {"misuse", mvp, {"--help", "show"}, 2, "", "mvp: --help takes nothing after it\n" + mvpUsage},
        {"misuse",
         mvp,
         {"testpage", dir.File("SOUND.MVP"), dir.File("BROKEN.MVP")},
         2,
         "",
         "mvp: testpage takes one file, an optional --text and an optional -o OUT\n" + mvpUsage},
        {"unreadable",
         mvp,
         {"testpage", "--text", missing},
         1,
         "",
         "mvp: " + missing + ": cannot be read: No such file or directory\n"},
        {"finding",
         mvp,
         {"testpage", dir.File("good.txt")},
         1,
         "",
         "mvp: " + dir.File("good.txt") + ": is 10 bytes long, not 1024: not a printer description\n"},
        {"unwritable",
         mvp,
         {"testpage", dir.File("SOUND.MVP"), "-o", missing + "/PAGE"},
         1,
         "",
         "mvp: " + missing + "/PAGE: cannot be written: No such file or directory\n"},
        {"unreadable",
         mvp,
         {"show", missing},
         1,
         "",
         "mvp: " + missing + ": cannot be read: No such file or directory\n"},
        {"unreadable",
         mvp,
         {"check", missing},
         1,
         "",
         "mvp: " + missing + ": cannot be read: No such file or directory\n"},
        {"unreadable",
         mvp,
         {"build", missing, "-o", dir.File("out/X.MVP")},
         1,
         "",
         "mvp: " + missing + ": cannot be read: No such file or directory\n"},
        {"unwritable",
         mvp,
         {"build", dir.File("good.txt"), "-o", missing + "/X.MVP"},
         1,
         "",
         "mvp: " + missing + "/X.MVP: cannot be written: No such file or directory\n"},
        {"finding",
         mvp,
         {"build", dir.File("bad.txt"), "-o", dir.File("out/X.MVP")},
         1,
         "",
         "mvp: " + dir.File("bad.txt") + ":2:3: unknown key \"bold\"\n"},
        {"finding",
         mvp,
         {"check", dir.File("SOUND.MVP"), dir.File("BROKEN.MVP")},
         1,
         dir.File("SOUND.MVP") + ": ok\n",
         "mvp: " + dir.File("BROKEN.MVP") +
             ": initialize has bytes other than FFh after its end (first at offset 0253h)\n"},
        {"success", mvp, {"check", dir.File("SOUND.MVP")}, 0, dir.File("SOUND.MVP") + ": ok\n", ""},
        {"success", mvp, {"build", dir.File("good.txt"), "-o", dir.File("GOOD.MVP")}, 0, "", ""},
        {"help", mvhelp, {"-h"}, 0, mvhelpUsage, ""},
        {"misuse", mvhelp, {}, 2, "", "mvhelp: a command is needed\n" + mvhelpUsage},
        {"misuse", mvhelp, {"show", helpFile}, 2, "", "mvhelp: unknown command \"show\"\n" + mvhelpUsage},
        {"misuse", mvhelp, {"list"}, 2, "", "mvhelp: list takes one help file\n" + mvhelpUsage},
        {"misuse",
         mvhelp,
         {"build", dir.File("help")},
         2,
         "",
         "mvhelp: build takes a directory and -o FILE\n" + mvhelpUsage},
        {"misuse", mvhelp, {"dump", helpFile, "8x"}, 2, "", "mvhelp: 8x: not a help number\n" + mvhelpUsage},
        {"unreadable",
         mvhelp,
         {"list", missing},
         1,
         "",
         "mvhelp: " + missing + ": cannot be read: No such file or directory\n"},
        {"unreadable",
         mvhelp,
         {"dump", missing, "800"},
         1,
         "",
         "mvhelp: " + missing + ": cannot be read: No such file or directory\n"},
        {"unwritable",
         mvhelp,
         {"build", dir.File("help"), "-o", missing + "/MV.HLP"},
         1,
         "",
         "mvhelp: " + missing + "/MV.HLP: cannot be written: No such file or directory\n"},
        {"finding",
         mvhelp,
         {"build", dir.File("badhelp"), "-o", dir.File("out/MV.HLP")},
         1,
         "",
         "mvhelp: " + dir.File("badhelp/800.txt") + ":2:40: 40 characters; a help line holds at most 39\n"},
        {"finding", mvhelp, {"dump", helpFile, "801"}, 1, "", "mvhelp: " + helpFile + ": no text for 801\n"},
        {"success", mvhelp, {"dump", helpFile, "800"}, 0, "fine\n", ""},
        {"success", mvhelp, {"build", dir.File("help"), "-o", dir.File("AGAIN.HLP")}, 0, "", ""},
    };
    for (const Case& c : cases) {
        // Only the part after the last slash is kept. Without a slash rfind gives npos, and adding
        // 1 wraps to 0, which keeps the whole name.
        std::string called = c.program.substr(c.program.rfind('/') + 1);
        for (const std::string& argument : c.arguments) called += " " + argument;
        SCOPED_TRACE(std::string(c.what) + ": " + called);
        const Streams run = RunSplit(c.program, c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_EQ(dir.Names("out"), std::vector<std::string>{}) << "a run that fails writes nothing";
}

TEST(ToolCommands, AnAnswerThatCannotBeWrittenIsAFailure) {
    // Standard output on a full disk: every answer is lost, so the program
    // says so and ends in failure, whatever the command.
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    // The inputs come from the build directory and are not made here, so the printers and the help
    // file must be built before this test runs.
    const std::string build = MVINST_BUILD_DIRECTORY;
    const std::string mvp = tooltest::MvpProgram();
    const std::string mvhelp = tooltest::MvhelpProgram();
    const std::string description = build + "/printers/PLAIN.MVP";
    const std::string helpFile = build + "/MV.HLP";
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        std::string message;
    };
    // show names its output "-" in the message, where the other commands say "standard output".
    const std::vector<Case> cases = {
        {mvp, {"--help"}, "mvp: standard output: cannot be written"},
        {mvp, {"--version"}, "mvp: standard output: cannot be written"},
        {mvp, {"check", description}, "mvp: standard output: cannot be written"},
        {mvp, {"show", description}, "mvp: -: cannot be written"},
        {mvhelp, {"--help"}, "mvhelp: standard output: cannot be written"},
        {mvhelp, {"--version"}, "mvhelp: standard output: cannot be written"},
        {mvhelp, {"list", helpFile}, "mvhelp: standard output: cannot be written"},
        {mvhelp, {"dump", helpFile, "800"}, "mvhelp: standard output: cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.arguments[0]);
        // Writes to /dev/full fail as on a full disk. A program that buffers a short answer meets
        // the error only when it flushes, so it must not settle on success before that.
        const ToolRun full = Program(c.program, c.arguments, environ, "/dev/full");
        EXPECT_EQ(full.exitCode, 1) << full.output;
        EXPECT_NE(full.output.find(c.message + ": No space left on device"), std::string::npos) << full.output;
    }
    // Written where it can be, the same answers succeed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.arguments[0] + " to /dev/null");
        // The counterpart of the first loop: with only the destination changed the runs succeed,
        // so the failures above came from the writing and not from the arguments or the inputs.
        EXPECT_EQ(Program(c.program, c.arguments, environ, "/dev/null").exitCode, 0);
    }
}

TEST(MvinstCommand, HelpAndVersionOnItsOwnButNeverForTheWordProcessor) {
    const char* binary = std::getenv("MVINST_BINARY");
    // Stops here when the variable is not set, since a null pointer must not be turned into the
    // std::string that Program takes.
    ASSERT_NE(binary, nullptr);
    const ToolRun help = Program(binary, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.output.rfind("Usage: mvinst", 0), 0u) << help.output;
    EXPECT_NE(help.output.find("Ctrl+H"), std::string::npos);
    EXPECT_NE(help.output.find("MV.HLP"), std::string::npos);
    // Where the shipped help and the starter library are looked for.
    EXPECT_NE(help.output.find("MVINST_HELP"), std::string::npos) << help.output;
    // The library as the user types it, a DOS path, never a host one.
    EXPECT_NE(help.output.find("type\nZ:\\PRINTERS (on the drive mvinst gives the shipped help, normally Z:)"),
              std::string::npos)
        << help.output;
    // The DOS path above has a capital PRINTERS and a backslash, so this search can match only a
    // host path.
    EXPECT_EQ(help.output.find("/printers"), std::string::npos) << help.output;
    const ToolRun version = Program(binary, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output.rfind("mvinst ", 0), 0u) << version.output;
    // Started by the word processor the arguments are its own: the facility
    // starts (and, without a terminal here, says it needs one).
    std::string mvprint = "MVPRINT=1";
    // This replaces the whole environment: the program sees MVPRINT and nothing else. The null
    // pointer ends the list, and the string must live until the run is over because only its
    // address is stored here.
    char* withCaller[] = {mvprint.data(), nullptr};
    const ToolRun called = Program(binary, {"--help"}, withCaller);
    // The same --help gave status 0 above; only the environment differs.
    EXPECT_EQ(called.exitCode, 1);
    EXPECT_NE(called.output.find("needs a terminal"), std::string::npos) << called.output;
}

TEST(MvinstCommand, HelpOrVersionThatCannotBeWrittenIsAFailure) {
    const char* binary = std::getenv("MVINST_BINARY");
    ASSERT_NE(binary, nullptr);
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        const ToolRun full = Program(binary, {option}, environ, "/dev/full");
        EXPECT_EQ(full.exitCode, 1) << "nothing was written, yet it ended as if it had been";
        EXPECT_NE(full.output.find("mvinst: cannot write"), std::string::npos) << full.output;
        // The system's reason is searched for on its own, so the wording between it and "cannot
        // write" is left open.
        EXPECT_NE(full.output.find("No space left on device"), std::string::npos) << full.output;
    }
}

}  // namespace
