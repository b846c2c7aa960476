// The Debian package of this build, made by cpack from the build's
// CPackConfig.cmake as `cmake --build build --target package` makes it, but
// into a directory of the test's own, so that the build tree never holds a
// second .deb. It holds what `cmake --install` puts in place, under the
// configured prefix, the manual pages gzip-compressed; its control fields
// name the project, its version and the libraries the programs load; and
// unpacked, its programs run and name the package's own data directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/shipped_help.h"
#include "tests/common/find_program.h"
#include "tests/common/temp_directory.h"
#include "tests/tools/tool_run.h"

namespace packagetest {
namespace {

using tooltest::Answer;
using tooltest::RunForOutput;

namespace fs = std::filesystem;
using mvtest::TempDirectory;

const std::string kBuild = MVINST_BUILD_DIRECTORY;
// GNUInstallDirs' manual directory under the prefix: the pages there are
// packed gzip-compressed (cmake/compress_manual_pages.cmake).
constexpr const char* kManualDirectory = "share/man/";
constexpr const char* kCompressed = ".gz";
constexpr const char* kProgramDirectory = "bin/";
constexpr const char* kLibraryDirectory = "share/mvinst/printers";

// The configured prefix as a path inside the package ("usr" for /usr).
std::string PrefixInPackage() {
    std::string prefix = MVINST_INSTALL_PREFIX;
    while (prefix.starts_with("/")) prefix.erase(0, 1);
    return prefix;
}

// Where a file installed at `relative` under the prefix is in the package.
std::string PackagedPath(const std::string& relative) {
    return PrefixInPackage() + "/" + relative + (relative.starts_with(kManualDirectory) ? kCompressed : "");
}

// The regular files under `root`, by path relative to it.
std::set<std::string> FilesUnder(const std::string& root) {
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).string());
    }
    return files;
}

// A regular file as `dpkg-deb -c` lists it: "-rw-r--r-- root/root 1024
// 2027-01-02 00:40 ./usr/share/...".
struct Listed {
    std::string mode;
    std::string owner;
    std::uintmax_t size = 0;
};

std::map<std::string, Listed> RegularFilesListed(const std::string& listing) {
    std::map<std::string, Listed> files;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        Listed listed;
        std::string date;
        std::string time;
        std::string path;
        if (!(words >> listed.mode >> listed.owner >> listed.size >> date >> time >> path)) {
            ADD_FAILURE() << "a line dpkg-deb -c was not expected to write: " << line;
            continue;
        }
        if (listed.mode.front() != '-') continue;  // directories
        if (path.starts_with("./")) path.erase(0, 2);
        files[path] = listed;
    }
    return files;
}

// `dpkg-deb -f`: each "Field: value", a continued value's lines joined by
// newlines (without the leading space).
std::map<std::string, std::string> ControlFields(const std::string& control) {
    std::map<std::string, std::string> fields;
    std::string last;
    std::istringstream lines(control);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(" ") && !last.empty()) {
            fields[last] += "\n" + line.substr(1);
            continue;
        }
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        last = line.substr(0, colon);
        fields[last] = line.substr(colon + 2);
    }
    return fields;
}

class Package : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<std::string> dpkgDeb = mvtest::FindProgram("dpkg-deb");
        if (!dpkgDeb) GTEST_SKIP() << "dpkg-deb is not installed: a Debian package cannot be looked into";
        if (::access(MVINST_CPACK_COMMAND, X_OK) != 0) GTEST_SKIP() << "no cpack at " << MVINST_CPACK_COMMAND;
        dpkgDeb_ = *dpkgDeb;

        const Answer made =
            RunForOutput(MVINST_CPACK_COMMAND, {"-B", out_.Path(), "--config", kBuild + "/CPackConfig.cmake"});
        ASSERT_EQ(made.run.exitCode, 0) << made.standardOutput << made.run.output;
        // What `--target package` leaves in the build tree: one file, the .deb.
        std::vector<std::string> madeFiles;
        for (const std::string& name : out_.Names()) {
            if (fs::is_regular_file(out_.File(name))) madeFiles.push_back(name);
        }
        ASSERT_EQ(madeFiles.size(), 1u) << made.standardOutput;
        name_ = madeFiles.front();
        ASSERT_TRUE(name_.ends_with(".deb")) << name_;
        deb_ = out_.File(name_);

        // What the package must hold: the install of the same build.
        const Answer installed =
            RunForOutput(MVINST_CMAKE_COMMAND, {"--install", kBuild, "--prefix", installed_.Path()});
        ASSERT_EQ(installed.run.exitCode, 0) << installed.standardOutput << installed.run.output;
        installedFiles_ = FilesUnder(installed_.Path());
        ASSERT_FALSE(installedFiles_.empty());
    }

    // dpkg-deb's standard output; the test failed when it does not end well.
    std::string DpkgDeb(const std::vector<std::string>& arguments) const {
        const Answer answer = RunForOutput(dpkgDeb_, arguments);
        EXPECT_EQ(answer.run.exitCode, 0) << "dpkg-deb " << arguments.front() << ": " << answer.run.output;
        return answer.standardOutput;
    }

    TempDirectory out_{"mvpackage"};
    TempDirectory installed_{"mvinstall"};
    std::string dpkgDeb_;
    std::string name_;
    std::string deb_;
    std::set<std::string> installedFiles_;
};

TEST_F(Package, HoldsWhatTheInstallPutsUnderThePrefixOwnedByRoot) {
    const std::map<std::string, Listed> packed = RegularFilesListed(DpkgDeb({"-c", deb_}));
    std::set<std::string> expected;
    for (const std::string& relative : installedFiles_) expected.insert(PackagedPath(relative));
    std::set<std::string> paths;
    for (const auto& [path, listed] : packed) paths.insert(path);
    EXPECT_EQ(paths, expected);

    for (const std::string& relative : installedFiles_) {
        const auto found = packed.find(PackagedPath(relative));
        if (found == packed.end()) continue;  // said above
        const Listed& listed = found->second;
        EXPECT_EQ(listed.owner, "root/root") << relative;
        if (relative.starts_with(kProgramDirectory)) {
            EXPECT_EQ(listed.mode, "-rwxr-xr-x") << relative;
        } else {
            EXPECT_EQ(listed.mode, "-rw-r--r--") << relative;
        }
    }
    // The help, the library and the pages, each named by the test: a rule
    // that installs nothing would otherwise leave both sides alike.
    for (const char* relative :
         {"bin/mvinst", "bin/mvp", "bin/mvhelp", "share/mvinst/MV.HLP", "share/mvinst/printers/EPSON9.MVP",
          "share/man/man1/mvinst.1", "share/man/man1/mvp.1", "share/man/man1/mvhelp.1"}) {
        EXPECT_EQ(packed.count(PackagedPath(relative)), 1u) << relative;
    }
}

TEST_F(Package, ControlFieldsNameTheProjectItsVersionAndTheLibrariesTheProgramsLoad) {
    std::map<std::string, std::string> fields = ControlFields(DpkgDeb({"-f", deb_}));
    EXPECT_EQ(fields["Package"], "mvinst");
    EXPECT_EQ(fields["Version"], MVINST_VERSION);
    EXPECT_NE(fields["Depends"].find("libc6 ("), std::string::npos) << "Depends: " << fields["Depends"];
    const std::string& description = fields["Description"];
    const std::size_t firstLineEnd = description.find('\n');
    ASSERT_NE(firstLineEnd, std::string::npos) << "a summary and no description: " << description;
    EXPECT_GT(firstLineEnd, 0u) << "no summary";
    EXPECT_NE(description.find("mvp"), std::string::npos) << description;
    EXPECT_NE(fields["Maintainer"].find('<'), std::string::npos) << "Maintainer: " << fields["Maintainer"];
    EXPECT_FALSE(fields["Section"].empty());
    EXPECT_FALSE(fields["Priority"].empty());
    // Debian's file name from the fields, which the README's
    // `sudo apt install ./mvinst_*.deb` takes.
    EXPECT_EQ(name_, fields["Package"] + "_" + fields["Version"] + "_" + fields["Architecture"] + ".deb");
}

TEST_F(Package, UnpackedItsProgramsRunAndNameThePackagesDataDirectory) {
    const TempDirectory root("mvunpacked");
    DpkgDeb({"-x", deb_, root.Path()});
    const std::string programs = root.File(PrefixInPackage() + "/" + kProgramDirectory);

    const Answer version = RunForOutput(programs + "mvinst", {"--version"});
    EXPECT_EQ(version.run.exitCode, 0) << version.run.output;
    EXPECT_EQ(version.standardOutput, std::string("mvinst ") + MVINST_VERSION + "\n");
    const Answer helperVersion = RunForOutput(programs + "mvhelp", {"--version"});
    EXPECT_EQ(helperVersion.standardOutput, std::string("mvhelp ") + MVINST_VERSION + "\n") << helperVersion.run.output;

    // The help file `--help` names is the one the package installs.
    const std::string helpFile = host::InstalledDataDirectory() + "/MV.HLP";
    const Answer help = RunForOutput(programs + "mvinst", {"--help"});
    EXPECT_EQ(help.run.exitCode, 0) << help.run.output;
    EXPECT_NE(help.standardOutput.find(" " + helpFile + "."), std::string::npos) << help.standardOutput;
    EXPECT_TRUE(fs::is_regular_file(root.Path() + helpFile)) << helpFile << " is not in the package";

    // The library passes the package's own mvp check.
    const std::vector<std::string> library = root.Names(PrefixInPackage() + "/" + kLibraryDirectory);
    ASSERT_FALSE(library.empty());
    std::vector<std::string> descriptions;
    std::string allOk;
    for (const std::string& name : library) {
        descriptions.push_back(root.File(PrefixInPackage() + "/" + kLibraryDirectory + "/" + name));
        allOk += descriptions.back() + ": ok\n";
    }
    std::vector<std::string> arguments = {"check"};
    arguments.insert(arguments.end(), descriptions.begin(), descriptions.end());
    const Answer check = RunForOutput(programs + "mvp", arguments);
    EXPECT_EQ(check.run.exitCode, 0) << check.run.output;
    EXPECT_EQ(check.standardOutput, allOk);

    // Every file but the (stripped) programs has the installed bytes; the
    // pages once uncompressed.
    const std::optional<std::string> gzip = mvtest::FindProgram("gzip");
    ASSERT_TRUE(gzip) << "gzip is not installed";
    for (const std::string& relative : installedFiles_) {
        if (relative.starts_with(kProgramDirectory)) continue;
        const std::string packed = root.File(PackagedPath(relative));
        std::string bytes;
        if (relative.starts_with(kManualDirectory)) {
            const Answer uncompressed = RunForOutput(*gzip, {"-dc", packed});
            EXPECT_EQ(uncompressed.run.exitCode, 0) << relative << ": " << uncompressed.run.output;
            bytes = uncompressed.standardOutput;
        } else {
            bytes = root.ReadText(PrefixInPackage() + "/" + relative);
        }
        EXPECT_TRUE(bytes == installed_.ReadText(relative)) << relative << " differs from the one installed";
    }
}

}  // namespace
}  // namespace packagetest
