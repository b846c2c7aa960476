// The forwarding file system's faults on a directory stream: on opening it,
// and on any one of its names, the others going through untouched.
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
    int Refusal(host::FileCall made, const std::string& path) override {
        if (made != call) return 0;
        asked.push_back(path);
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

}  // namespace
}  // namespace hosttest
