#include "fuzz/fuzz_machine.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/check.h"
#include "pc/devices/clock_ticks.h"

namespace fuzz {

bool QuietHost::WaitForInput(const host::TimeOfDay& deadline, std::vector<host::InputEvent>& events) {
    // A deadline that has come already is a look, not a wait: nobody types.
    if (!pc::Earlier(Now(), deadline)) return false;
    if (onWait_) onWait_(typed_.empty() ? nullptr : &typed_.front());
    if (typed_.empty() && idleWaitsAllowed_) {
        now_ = deadline;
        return false;
    }
    FUZZ_CHECK(!typed_.empty() && "the code under test waited for input it was not given");
    events.push_back(typed_.front());
    typed_.pop_front();
    return true;
}

int QuietHost::Exec(const host::ExecRequest&) {
    FUZZ_CHECK(!"the code under test ran another program");
    return -1;
}

void QuietHost::Exit(int) {
    FUZZ_CHECK(!"the code under test ended the process");
    std::abort();
}

namespace {

struct RunTree {
    std::string path;
    RunTree() {
        // In memory where the system has it: a save syncs its file and its
        // directory, which on a disk would cost more than the rest of a run.
        std::error_code error;
        const std::filesystem::path memory = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
        std::string pattern = (base / "mvinst-fuzz-XXXXXX").string();
        FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
        path = pattern;
    }
    ~RunTree() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& RunDirectory() {
    static RunTree tree;
    return tree.path;
}

void WriteHostFile(const std::string& path, const uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FUZZ_CHECK(out.good());
}

std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

pc::MachineSettings DriveD(const std::string& directory) {
    pc::MachineSettings settings;
    settings.drives.push_back(pc::DriveMapping{'D', directory});
    settings.currentDrive = 'D';
    // The root, built from one character: assigning the one-character
    // literal draws a false -Wrestrict from GCC 12 at -O2.
    settings.currentDirectory.assign(1, '\\');
    return settings;
}

}  // namespace fuzz
