// The environment block, the hand-over to another program and the end of
// the process.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "pc/dos/process.h"
#include "tests/pc/dos_kernel_fixture.h"

namespace dostest {
namespace {

// Checks how a program's environment is looked up, how host errors become DOS errors, and what
// happens when a program hands over to another or ends. The first two tests call the lookup and
// the error mapping directly; the others go through the fixture's Dos(), with settings and disk
// filled before the first call. The fake host records each Exec and returns execErrno, and its
// Exit throws, so a test can go on after calls that would otherwise end the program.
TEST(DosEnvironment, ValuesByExactName) {
    // A value begins after the first "=", so "EQ=a=b" gives "a=b". An entry without a name or
    // without "=" can't be found, not even by asking for "" or "NOEQUALS".
    const pc::DosEnvironment environment(
        {"MVPRINT=1", "MV=d:\\mv", "PATH=C:\\DOS;C:\\MV", "EMPTY=", "MVX=other", "=nameless", "NOEQUALS", "EQ=a=b"});
    const struct {
        const char* name;
        const char* value;  // nullptr: absent
    } cases[] = {
        {"MVPRINT", "1"}, {"MV", "d:\\mv"},  // not "MVPRINT"'s or "MVX"'s
        {"MVX", "other"}, {"PATH", "C:\\DOS;C:\\MV"}, {"EMPTY", ""}, {"EQ", "a=b"},
        {"mv", nullptr},  // case matters
        {"M", nullptr},   {"NOEQUALS", nullptr},      {"", nullptr}, {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const char* value = environment.Value(c.name);
        if (c.value == nullptr) {
            EXPECT_EQ(value, nullptr) << (c.name ? c.name : "(null)");
        } else {
            ASSERT_NE(value, nullptr) << c.name;
            EXPECT_STREQ(value, c.value) << c.name;
        }
    }
    // The block lives as long as the environment: the same pointer each time.
    EXPECT_EQ(environment.Value("MV"), environment.Value("MV"));
}

TEST(DosExec, HostErrorsBecomeDosErrors) {
    // The sign of the host error doesn't matter: ENOMEM and -ENOMEM give the same DOS error. E2BIG
    // and ETXTBSY stand for errors without a DOS code of their own.
    const struct {
        int error;
        uint16_t dos;
    } cases[] = {
        {ENOENT, pc::kDosFileNotFound},       {EACCES, pc::kDosAccessDenied},        {ENOEXEC, pc::kDosInvalidFormat},
        {ENOMEM, pc::kDosInsufficientMemory}, {-ENOMEM, pc::kDosInsufficientMemory}, {E2BIG, pc::kDosGeneralFailure},
        {ETXTBSY, pc::kDosGeneralFailure},
    };
    for (const auto& c : cases) EXPECT_EQ(pc::ExecError(c.error), c.dos) << c.error;
}

class DosProcess : public DosKernelTest {};

TEST_F(DosProcess, ExecHandsTheHostPathTheArgumentsAndTheEnvironmentUnchanged) {
    settings.environment = {"MVPRINT=1", "MV=D:\\MV", "PATH=C:\\"};
    // The spelling on disk differs in case from the DOS path below; the request must carry the
    // disk's spelling.
    disk.WriteText("Miravo/Mv.Exe", "program");
    host.execErrno = ENOEXEC;  // Exec returns only when it fails
    // The null pointer ends the list, so "never" must not reach the host.
    const char* arguments[] = {"C:\\MIRAVO\\MV.EXE", "X", "Y", nullptr, "never"};
    EXPECT_EQ(Dos().ExecReplace("C:\\MIRAVO\\MV.EXE", arguments), pc::kDosInvalidFormat);
    ASSERT_EQ(host.execs.size(), 1u);
    const host::ExecRequest& request = host.execs.front();
    EXPECT_EQ(request.hostPath, disk.Path() + "/Miravo/Mv.Exe");
    EXPECT_EQ(request.arguments, (std::vector<std::string>{"C:\\MIRAVO\\MV.EXE", "X", "Y"}));
    EXPECT_EQ(request.environment, settings.environment);

    // No list: argument 0 is the program's own path.
    EXPECT_EQ(Dos().ExecReplace("c:\\miravo\\mv.exe", nullptr), pc::kDosInvalidFormat);
    // Argument 0 keeps the caller's lower case; it is neither the host path nor folded to
    // capitals.
    EXPECT_EQ(host.execs.back().arguments, std::vector<std::string>{"c:\\miravo\\mv.exe"});
}

TEST_F(DosProcess, ExecGivesTheArgumentsBackInTheHostsForm) {
    disk.WriteText("zo\xc3\xab/MV.EXE", "program");
    host.execErrno = ENOEXEC;
    // Started with zoë (UTF-8) and an argument that is not UTF-8, which the
    // program reads as it stands.
    Dos().CommandLine().Load("C:\\MVINST.EXE", {"C:\\ZO\xc3\xab\\MV.EXE", "zo\xc3\xab", "BAD\xff\xfe"});
    ASSERT_EQ(Dos().CommandLine().Count(), 4);
    EXPECT_STREQ(Dos().CommandLine().Vector()[1], "C:\\ZO\x89\\MV.EXE");
    EXPECT_STREQ(Dos().CommandLine().Vector()[3], "BAD\xff\xfe");
    EXPECT_EQ(Dos().CommandLine().Vector()[4], nullptr);
    const char* arguments[] = {
        "C:\\ZO\x89\\MV.EXE",  // given: back as it came
        "zo\x89",              // given
        "BAD\xff\xfe",         // given as it stood: the same bytes
        "BAD\xff",             // the beginning of one given as it stood: those bytes
        "zo",                  // the beginning of one: the same either way
        "\x82\xff",            // the program's own text, é and the no-break space: UTF-8
        nullptr,
    };
    EXPECT_EQ(Dos().ExecReplace("C:\\ZO\x89\\MV.EXE", arguments), pc::kDosInvalidFormat);
    ASSERT_EQ(host.execs.size(), 1u);
    EXPECT_EQ(host.execs.front().hostPath, disk.Path() + "/zo\xc3\xab/MV.EXE");
    EXPECT_EQ(host.execs.front().arguments,
              (std::vector<std::string>{"C:\\ZO\xc3\xab\\MV.EXE", "zo\xc3\xab", "BAD\xff\xfe", "BAD\xff", "zo",
                                        "\xc3\xa9\xc2\xa0"}));
    // No list: the program's path, in the host's form too.
    EXPECT_EQ(Dos().ExecReplace("C:\\ZO\x89\\MV.EXE", nullptr), pc::kDosInvalidFormat);
    EXPECT_EQ(host.execs.back().arguments, std::vector<std::string>{"C:\\ZO\xc3\xab\\MV.EXE"});
}

TEST_F(DosProcess, ExecOfAProgramThatIsNotThereMakesNoExec) {
    disk.MakeDirectory("MIRAVO");
    // A missing file, a missing directory, a directory itself, a trailing backslash, a wildcard
    // and an absent drive all give the same error.
    for (const char* path :
         {"C:\\MIRAVO\\MV.EXE", "C:\\NODIR\\MV.EXE", "C:\\MIRAVO", "C:\\MIRAVO\\", "C:\\MIRAVO\\*.EXE", "Q:\\MV.EXE"}) {
        EXPECT_EQ(Dos().ExecReplace(path, nullptr), pc::kDosFileNotFound) << path;
    }
    EXPECT_TRUE(host.execs.empty());
}

TEST_F(DosProcess, ExitEndsWithTheCodeAfterClosingTheFiles) {
    const pc::DosResult<uint16_t> created = Dos().Create("C:\\OPEN.TXT", 0);
    ASSERT_TRUE(Dos().Write(created.value, "kept", 4).ok());
    try {
        Dos().Exit(255);
        FAIL() << "Exit returned";
    } catch (const ExitCalled& ended) {
        EXPECT_EQ(ended.code, 255);
    }
    EXPECT_EQ(files.flushes, 1);
    // The kernel outlives the thrown Exit, so the stale handle can still be tried.
    EXPECT_EQ(Dos().Close(created.value).error, pc::kDosInvalidHandle);
}

TEST_F(DosProcess, TheEnvironmentComesFromTheSettings) {
    settings.environment = {"MV=C:\\HOME"};
    ASSERT_NE(Dos().GetEnvironmentValue("MV"), nullptr);
    EXPECT_STREQ(Dos().GetEnvironmentValue("MV"), "C:\\HOME");
    EXPECT_EQ(Dos().GetEnvironmentValue("MVPRINT"), nullptr);
}

}  // namespace
}  // namespace dostest
