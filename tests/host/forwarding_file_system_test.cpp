// The forwarding file system: what its refusal hook is told of each call,
// and its faults on a directory stream (on opening it, and on any one of
// its names, the others going through untouched).
#include "host/forwarding_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "host/posix_file_system.h"
#include "tests/common/temp_directory.h"

namespace hosttest {
namespace {

// Refuses the `failing`th call of kind `call` (from 1) with `error`.
class OneRefusal final : public host::ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;
    host::FileCall call = host::FileCall::ReadDirectory;
    int failing = 0;
    int error = EIO;
    std::vector<std::string> asked;  // the paths of the calls of that kind

protected:
    int Refusal(const host::FileCallMade& made) override {
        if (made.call != call) return 0;
        asked.emplace_back(made.path);
        return static_cast<int>(asked.size()) == failing ? -error : 0;
    }
};

class ForwardedStreams : public testing::Test {
protected:
    ForwardedStreams() {
        for (const char* name : {"A.MVP", "B.MVP", "C.MVP"}) temp.WriteText(name, "");
    }
    // Each answer of the stream's Next until the end: a name, or the error
    // as "-errno".
    std::vector<std::string> Answers() {
        std::vector<std::string> answers;
        std::unique_ptr<host::DirectoryStream> stream;
        const int opened = forwarding.OpenDirectory(temp.Path(), stream);
        if (opened != 0) return {std::to_string(opened)};
        std::string name;
        for (int read = stream->Next(name); read != 0; read = stream->Next(name)) {
            answers.push_back(read > 0 ? name : std::to_string(read));
        }
        return answers;
    }

    mvtest::TempDirectory temp{"mvinst-forward"};
    host::PosixFileSystem files;
    OneRefusal forwarding{files};
};

TEST_F(ForwardedStreams, ARefusedNameIsAnErrorAndTheStreamGoesOnAfterIt) {
    forwarding.failing = 2;
    const std::vector<std::string> answers = Answers();
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[1], std::to_string(-EIO));
    std::vector<std::string> names = {answers[0], answers[2], answers[3]};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.MVP", "B.MVP", "C.MVP"})) << "no name lost to the refusal";
    EXPECT_EQ(forwarding.asked, std::vector<std::string>(5, temp.Path())) << "asked at each name and at the end";
}

TEST_F(ForwardedStreams, ARefusedOpeningGivesNoStream) {
    forwarding.call = host::FileCall::OpenDirectory;
    forwarding.failing = 1;
    forwarding.error = EACCES;
    EXPECT_EQ(Answers(), std::vector<std::string>{std::to_string(-EACCES)});
    forwarding.failing = 0;
    EXPECT_EQ(Answers().size(), 3u);
}

// Keeps what the hook is told of every call, refusing none.
class Recorder final : public host::ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;
    struct Seen {
        host::FileCall call = host::FileCall::Open;
        std::string path{};
        std::string otherPath{};
        int descriptor = -1;
        host::OpenMode mode = host::OpenMode::Read;
    };
    std::vector<Seen> seen;

protected:
    int Refusal(const host::FileCallMade& made) override {
        seen.push_back({made.call, std::string(made.path), std::string(made.otherPath), made.descriptor, made.mode});
        return 0;
    }
};

// The doubles and the fuzzers decide by these: a write fault by the
// descriptor's file, a rename by both its names, an open by its mode.
TEST(ForwardingFileSystem, TheHookSeesEachCallWithWhatItIsMadeOn) {
    mvtest::TempDirectory temp{"mvinst-forward"};
    host::PosixFileSystem files;
    Recorder recorder{files};
    const std::string a = temp.File("A.MVP");
    const std::string b = temp.File("B.MVP");
    using host::FileCall;
    using host::OpenMode;

    const int created = recorder.Create(a);
    ASSERT_GE(created, 0);
    ASSERT_EQ(recorder.Write(created, "xy", 2), 2);
    ASSERT_EQ(recorder.Flush(created), 0);
    ASSERT_EQ(recorder.Close(created), 0);
    const int opened = recorder.Open(a, OpenMode::ReadWrite);
    ASSERT_GE(opened, 0);
    char byte = 0;
    ASSERT_EQ(recorder.Read(opened, &byte, 1), 1);
    ASSERT_EQ(recorder.Truncate(opened, 1), 0);
    ASSERT_EQ(recorder.Close(opened), 0);
    ASSERT_EQ(recorder.Rename(a, b), 0);
    ASSERT_EQ(recorder.CopyAccess(temp.Path(), b), 0);
    ASSERT_EQ(recorder.Remove(b), 0);

    const std::vector<Recorder::Seen> expected = {
        {.call = FileCall::Create, .path = a},
        {.call = FileCall::Write, .descriptor = created},
        {.call = FileCall::Flush, .descriptor = created},
        {.call = FileCall::Close, .descriptor = created},
        {.call = FileCall::Open, .path = a, .mode = OpenMode::ReadWrite},
        {.call = FileCall::Read, .descriptor = opened},
        {.call = FileCall::Truncate, .descriptor = opened},
        {.call = FileCall::Close, .descriptor = opened},
        {.call = FileCall::Rename, .path = a, .otherPath = b},
        {.call = FileCall::CopyAccess, .path = b, .otherPath = temp.Path()},
        {.call = FileCall::Remove, .path = b},
    };
    ASSERT_EQ(recorder.seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Recorder::Seen& got = recorder.seen[i];
        const Recorder::Seen& want = expected[i];
        EXPECT_EQ(got.call, want.call) << "call " << i;
        EXPECT_EQ(got.path, want.path) << "call " << i;
        EXPECT_EQ(got.otherPath, want.otherPath) << "call " << i;
        EXPECT_EQ(got.descriptor, want.descriptor) << "call " << i;
        EXPECT_EQ(got.mode, want.mode) << "call " << i;
    }
}

}  // namespace
}  // namespace hosttest
