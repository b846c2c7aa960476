// Descriptions in git as the README sets it up: with `*.MVP diff=mvp` in
// .gitattributes and `diff.mvp.textconv` set to `mvp show`, `git diff` and
// `git log -p` show a changed field of a description as a line of its text
// (git calls the textconv with a file name, which mvp show reads), where
// without it git has only "Binary files ... differ".
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/find_program.h"
#include "tests/common/temp_directory.h"
#include "tests/tools/tool_run.h"

namespace packagetest {
namespace {

using tooltest::Answer;
using tooltest::RunForOutput;

namespace fs = std::filesystem;
using mvtest::TempDirectory;

constexpr const char* kDescription = "EPSON9.MVP";

// The line of `text` that begins with `field` and a space, or "".
std::string FieldLine(const std::string& text, const std::string& field) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(field + " ")) return line;
    }
    return std::string();
}

// The lines of a diff that are taken away and added, without the file heads.
std::vector<std::string> ChangedLines(const std::string& diff) {
    std::vector<std::string> changed;
    std::istringstream lines(diff);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("---") || line.starts_with("+++")) continue;
        if (line.starts_with("-") || line.starts_with("+")) changed.push_back(line);
    }
    return changed;
}

class DescriptionsInGit : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<std::string> git = mvtest::FindProgram("git");
        if (!git) GTEST_SKIP() << "git is not installed";
        git_ = *git;
        // The user's git configuration must not reach the repository: a home
        // of the test's own, no system file, and no GIT_ variable passed on.
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string setting = *entry;
            if (setting.starts_with("HOME=") || setting.starts_with("XDG_CONFIG_HOME=") ||
                setting.starts_with("GIT_")) {
                continue;
            }
            settings_.push_back(setting);
        }
        settings_.push_back("HOME=" + home_.Path());
        settings_.push_back("GIT_CONFIG_NOSYSTEM=1");
        for (std::string& setting : settings_) environment_.push_back(setting.data());
        environment_.push_back(nullptr);

        home_.MakeDirectory("repository");
        Git({"init", "-q"});
        Git({"config", "user.name", "mvinst test"});
        Git({"config", "user.email", "test@mvinst.invalid"});
        // Quoted: git hands the command to the shell, the build's path may hold a space.
        Git({"config", "diff.mvp.textconv", "'" + tooltest::MvpProgram() + "' show"});
        home_.WriteText("repository/.gitattributes", "*.MVP diff=mvp\n");
        fs::copy_file(std::string(MVINST_BUILD_DIRECTORY) + "/printers/" + kDescription, File(kDescription));
        Git({"add", ".gitattributes", kDescription});
        Git({"commit", "-q", "-m", "The starter library's Epson 9-pin"});
    }

    std::string File(const std::string& name) const { return repository_ + "/" + name; }

    // git's standard output in the repository; the test failed when it does not end with 0.
    std::string Git(const std::vector<std::string>& arguments) {
        std::vector<std::string> words = {"-C", repository_};
        words.insert(words.end(), arguments.begin(), arguments.end());
        const Answer answer = RunForOutput(git_, words, {.environment = environment_.data()});
        EXPECT_EQ(answer.run.exitCode, 0) << "git " << arguments.front() << ": " << answer.run.output;
        return answer.standardOutput;
    }

    std::string Show(const std::string& name) {
        const Answer shown = RunForOutput(tooltest::MvpProgram(), {"show", File(name)});
        EXPECT_EQ(shown.run.exitCode, 0) << shown.run.output;
        return shown.standardOutput;
    }

    TempDirectory home_{"mvgit"};
    const std::string repository_ = home_.File("repository");
    std::string git_;
    std::vector<std::string> settings_;
    std::vector<char*> environment_;
};

TEST_F(DescriptionsInGit, DiffAndLogShowTheChangedFieldAsALineOfText) {
    struct Change {
        const char* field;
        const char* line;   // the field's new line in the text
        const char* shown;  // what the new `mvp show` line holds
    };
    const Change changes[] = {
        {"bold-on", "bold-on 1B 47", "1B 47"},
        {"label", "label \"Epson FX-80 in the office\"", "\"Epson FX-80 in the office\""},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.field);
        const std::string before = Show(kDescription);
        const std::string oldLine = FieldLine(before, change.field);
        ASSERT_FALSE(oldLine.empty()) << before;

        // The changed text built back into the description.
        std::string text;
        std::istringstream lines(before);
        for (std::string line; std::getline(lines, line);) text += (line == oldLine ? change.line : line) + "\n";
        home_.WriteText("changed.txt", text);
        const Answer built =
            RunForOutput(tooltest::MvpProgram(), {"build", home_.File("changed.txt"), "-o", File(kDescription)});
        ASSERT_EQ(built.run.exitCode, 0) << built.run.output;
        const std::string newLine = FieldLine(Show(kDescription), change.field);
        ASSERT_NE(newLine.find(change.shown), std::string::npos) << newLine;
        ASSERT_NE(newLine, oldLine);

        const std::vector<std::string> expected = {"-" + oldLine, "+" + newLine};
        const std::string diff = Git({"diff"});
        EXPECT_EQ(ChangedLines(diff), expected) << diff;
        EXPECT_EQ(diff.find("Binary files"), std::string::npos) << diff;
        // The textconv makes the difference: without it, the same change is binary.
        EXPECT_NE(Git({"diff", "--no-textconv"}).find("Binary files"), std::string::npos);

        Git({"commit", "-q", "-a", "-m", std::string("A changed ") + change.field});
        const std::string log = Git({"log", "-p", "-1"});
        EXPECT_EQ(ChangedLines(log), expected) << log;
    }
}

}  // namespace
}  // namespace packagetest
