// A description file of any size and content: read for the list of
// printers, loaded, every editor page drawn in every entry mode, and saved
// beside whatever the input plants under the save's temporary names and its
// file's name, with one host call of the save failing if the input says so.
//
// The input: three control bytes, then the file. The first two plant, under
// SAVED.$$$, SAVED.$00 and SAVED.$01 (three bits each), nothing, a
// leftover of a save cut short, another's longer file, a directory, a link
// to a file outside the drive, a link that leads nowhere outside it, a hard
// link to a file outside, or a leftover another save still holds; and
// under SAVED.MVP (bits 9 and 10) an old record, a link to a record outside
// the drive or a link that leads nowhere. The third names the save's host
// call that fails (low five bits, counted from 1; 0: none) and how (the
// high three).
//
// Invariants: the stored label is the file's bytes from offset 960 up to the
// first NUL and at most 60 of them, NUL-ended in its buffer; the loaded
// record is the file's first 1024 bytes with zeros for what a short file
// lacks; drawing a page changes neither the record nor the Name. The save
// says true for what it did: saved, the file (or the file a link leads to)
// holds exactly the record; not saved, it holds what it held (or, where
// the fault came after the new file took its place but before that was
// made durable, the record whole). Without a
// fault nothing but a link that leads nowhere stops it. Whatever was
// planted that is no leftover is as it was (no link followed, written or
// removed, nothing made where a link points, no other file of the drive or
// outside it changed), and the save leaves nothing of its own behind but,
// after a fault, a file a later save takes for a leftover.
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "editor/description_editor.h"
#include "editor/editor_variables.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_machine.h"
#include "fuzz/host_tree.h"
#include "host/forwarding_file_system.h"
#include "printer/description.h"
#include "printer/description_file.h"
#include "printer/printer_variables.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_variables.h"
#include "screen/video_setup.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kControlBytes = 3;
constexpr std::size_t kLargestFile = 4096;
constexpr std::size_t kLabelOffset = 960;
constexpr std::size_t kLeftoverBytes = 17;    // a save cut short after its first write
constexpr std::size_t kAnothersBytes = 2000;  // longer than any record: no leftover of a save
constexpr uint8_t kOldRecordByte = 0x55;

enum class Plant : uint8_t {
    Nothing,
    Leftover,
    Anothers,
    Directory,
    LinkOutward,
    DanglingLink,
    HardLinkOutward,
    HeldLeftover,
};
constexpr unsigned kPlantBits = 3;
constexpr std::array<const char*, 3> kTemporaryNames = {"SAVED.$$$", "SAVED.$00", "SAVED.$01"};

enum class Target : uint8_t { Nothing, OldRecord, LinkOutward, DanglingLink };
constexpr unsigned kTargetShift = 9;

// The save's failing call: its number in the low bits, the error above.
constexpr uint8_t kCallNumberMask = 0x1F;
constexpr unsigned kErrorShift = 5;
constexpr std::array<int, 8> kInjectedErrors = {ENOSPC, EACCES, EIO, EROFS, ENOENT, EEXIST, EXDEV, EPERM};

// The host files, one call of them failing once when asked.
class InjectedFault final : public host::ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;
    // From now, the `number`th call fails with `error` (0: none fails).
    void Arm(uint32_t number, int error) {
        calls_ = 0;
        failing_ = number;
        error_ = error;
    }
    bool Struck() const { return struck_; }
    void Disarm() {
        failing_ = 0;
        struck_ = false;
    }

protected:
    int Refusal(const host::FileCallMade&) override {
        if (failing_ == 0 || ++calls_ != failing_) return 0;
        struck_ = true;
        return -error_;
    }

private:
    uint32_t calls_ = 0;
    uint32_t failing_ = 0;
    int error_ = 0;
    bool struck_ = false;
};

struct Setting {
    host::PosixFileSystem files;
    InjectedFault faulty{files};
    fuzz::QuietHost host{faulty};
    std::string drive = fuzz::RunDirectory() + "/drive";
    std::string outside = fuzz::RunDirectory() + "/outside";
    pc::Machine machine{host, fuzz::DriveD(drive)};
    Setting() {
        std::error_code ignored;
        fs::create_directories(drive, ignored);
        fs::create_directories(outside, ignored);
        std::memcpy(&mv::PermanentChoices, mv::DefaultPermanentChoices, mv::PermanentChoicesBytes);
        mv::SetUpScreen();
        mv::BindDescriptionTables();
    }
};

void Empty(const std::string& directory) {
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, ignored)) {
        fs::remove_all(entry.path(), ignored);
    }
}

// A file DOS sees as what a save cut short leaves: a plain file of one name
// no longer than a record.
bool LeftoverShaped(const fuzz::TreeEntry& entry) {
    return entry.kind == fuzz::EntryKind::File && entry.names == 1 && entry.content.size() <= mv::DescriptionBytes;
}

// As it was: the same kind, link target, content and permissions, and the
// same count of names (a hard link the save broke would show there).
bool Unchanged(const fuzz::TreeEntry& now, const fuzz::TreeEntry& before) {
    return now.SameAs(before) && now.names == before.names;
}

// Plants `plant` under `name` in the drive; the descriptor of a held file
// (the harness holds its lock, as a save under way would), else -1.
int PlantUnder(const Setting& setting, const std::string& name, Plant plant) {
    const std::string path = setting.drive + "/" + name;
    const std::string outside = setting.outside + "/" + name + ".outside";
    switch (plant) {
        case Plant::Nothing:
            return -1;
        case Plant::Leftover:
        case Plant::HeldLeftover: {
            const std::string bytes(kLeftoverBytes, 'L');
            fuzz::WriteHostFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            if (plant == Plant::Leftover) return -1;
            const int held = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            FUZZ_CHECK(held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0);
            return held;
        }
        case Plant::Anothers: {
            const std::string bytes(kAnothersBytes, 'A');
            fuzz::WriteHostFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            return -1;
        }
        case Plant::Directory:
            FUZZ_CHECK(::mkdir(path.c_str(), 0755) == 0);
            return -1;
        case Plant::LinkOutward:
            fuzz::WriteHostFile(outside, reinterpret_cast<const uint8_t*>("keep"), 4);
            FUZZ_CHECK(::symlink(outside.c_str(), path.c_str()) == 0);
            return -1;
        case Plant::DanglingLink:
            FUZZ_CHECK(::symlink(outside.c_str(), path.c_str()) == 0);
            return -1;
        case Plant::HardLinkOutward:
            fuzz::WriteHostFile(outside, reinterpret_cast<const uint8_t*>("shared"), 6);
            FUZZ_CHECK(::link(outside.c_str(), path.c_str()) == 0);
            return -1;
    }
    return -1;
}

// SAVED.MVP as the input wants it; the host path where its content lives.
std::string PlantTarget(const Setting& setting, Target target) {
    const std::string path = setting.drive + "/SAVED.MVP";
    const std::string outside = setting.outside + "/real.mvp";
    const std::string old(mv::DescriptionBytes, static_cast<char>(kOldRecordByte));
    switch (target) {
        case Target::Nothing:
            return path;
        case Target::OldRecord:
            fuzz::WriteHostFile(path, reinterpret_cast<const uint8_t*>(old.data()), old.size());
            return path;
        case Target::LinkOutward:
            fuzz::WriteHostFile(outside, reinterpret_cast<const uint8_t*>(old.data()), old.size());
            FUZZ_CHECK(::symlink(outside.c_str(), path.c_str()) == 0);
            return outside;
        case Target::DanglingLink:
            FUZZ_CHECK(::symlink(outside.c_str(), path.c_str()) == 0);
            return outside;
    }
    return path;
}

// The save among the plants, and everything it must leave as it was.
void SaveAmongPlants(Setting& setting, uint16_t plan, uint8_t fault, const uint8_t* record) {
    Empty(setting.drive);
    Empty(setting.outside);
    std::array<int, kTemporaryNames.size()> held{};
    std::array<Plant, kTemporaryNames.size()> plants{};
    for (std::size_t i = 0; i < kTemporaryNames.size(); ++i) {
        plants[i] = static_cast<Plant>((plan >> (kPlantBits * i)) & ((1u << kPlantBits) - 1));
        held[i] = PlantUnder(setting, kTemporaryNames[i], plants[i]);
    }
    const auto target = static_cast<Target>((plan >> kTargetShift) & 0x3);
    const std::string content = PlantTarget(setting, target);
    // The drive and the directory outside it, both below the run directory.
    const fuzz::TreeSnapshot before = fuzz::SnapshotTree(fuzz::RunDirectory(), {});
    const std::string savedName = setting.drive + "/SAVED.MVP";
    const std::string contentBefore = fuzz::ReadHostFile(content);
    const bool contentExisted = fs::exists(fs::symlink_status(content));

    const uint32_t failingCall = fault & kCallNumberMask;
    setting.faulty.Arm(failingCall, kInjectedErrors[fault >> kErrorShift]);
    const bool saved = mv::WriteDescriptionFile("D:\\SAVED.MVP");
    const bool struck = setting.faulty.Struck();
    setting.faulty.Disarm();
    for (int descriptor : held) {
        if (descriptor >= 0) ::close(descriptor);
    }

    // What the save says is what it did.
    const std::string after = fuzz::ReadHostFile(content);
    if (saved) {
        FUZZ_CHECK(after.size() == mv::DescriptionBytes && std::memcmp(after.data(), record, after.size()) == 0);
    } else if (struck && after.size() == mv::DescriptionBytes && std::memcmp(after.data(), record, after.size()) == 0) {
        // The new file took the old one's place, but the fault came before
        // its directory was made durable: not saved for good, and said so.
    } else {
        FUZZ_CHECK(after == contentBefore);
        FUZZ_CHECK(fs::exists(fs::symlink_status(content)) == contentExisted);
        // Only a fault, or a link that leads nowhere, stops a save.
        FUZZ_CHECK(struck || target == Target::DanglingLink);
    }

    // The drive and the world outside it, as they were but for the saved
    // file, leftovers the save cleared, and after a fault one it left.
    const fuzz::TreeSnapshot now = fuzz::SnapshotTree(fuzz::RunDirectory(), {});
    for (const auto& [path, entry] : before) {
        if (path == content || path == savedName) continue;
        const auto found = now.find(path);
        if (found == now.end()) {
            // Gone: only a leftover nobody held.
            FUZZ_CHECK(LeftoverShaped(entry));
            for (std::size_t i = 0; i < kTemporaryNames.size(); ++i) {
                FUZZ_CHECK(path != setting.drive + "/" + kTemporaryNames[i] || plants[i] != Plant::HeldLeftover);
            }
            continue;
        }
        FUZZ_CHECK(Unchanged(found->second, entry));
    }
    for (const auto& [path, entry] : now) {
        if (before.count(path) != 0 || path == content || path == savedName) continue;
        // New: the save's own file, left only after a fault, and only as a
        // leftover the next save clears.
        FUZZ_CHECK(struck && LeftoverShaped(entry));
    }
    // A link under the file's name stays the link it was.
    if (target == Target::LinkOutward || target == Target::DanglingLink) {
        FUZZ_CHECK(now.count(savedName) != 0 && Unchanged(now.at(savedName), before.at(savedName)));
    }
    if (target == Target::DanglingLink) FUZZ_CHECK(!fs::exists(fs::symlink_status(content)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, std::size_t inputSize) {
    static Setting setting;
    if (inputSize < kControlBytes || inputSize - kControlBytes > kLargestFile) return -1;
    const uint16_t plan = static_cast<uint16_t>(input[0] | (input[1] << 8));
    const uint8_t fault = input[2];
    const uint8_t* data = input + kControlBytes;
    const std::size_t size = inputSize - kControlBytes;
    Empty(setting.drive);
    fuzz::WriteHostFile(setting.drive + "/FUZZ.MVP", data, size);

    char label[mv::StoredLabelBytes];
    std::memset(label, 'x', sizeof label);
    FUZZ_CHECK(mv::ReadStoredLabel("D:\\FUZZ.MVP", label));
    std::size_t expectedLength = 0;
    while (kLabelOffset + expectedLength < size && expectedLength < mv::LabelLength &&
           data[kLabelOffset + expectedLength] != 0) {
        ++expectedLength;
    }
    FUZZ_CHECK(std::strlen(label) == expectedLength);
    FUZZ_CHECK(expectedLength == 0 || std::memcmp(label, data + kLabelOffset, expectedLength) == 0);
    for (std::size_t i = expectedLength; i < sizeof label; ++i) FUZZ_CHECK(label[i] == 0);

    FUZZ_CHECK(mv::ReadDescriptionFile("D:\\FUZZ.MVP"));
    uint8_t expected[mv::DescriptionBytes] = {};
    std::memcpy(expected, data, size < sizeof expected ? size : sizeof expected);
    FUZZ_CHECK(std::memcmp(&mv::CurrentDescription, expected, sizeof expected) == 0);
    mv::NameFromFileName("D:\\FUZZ.MVP");
    FUZZ_CHECK(std::strcmp(mv::printerName, "FUZZ") == 0);

    for (uint16_t mode = 1; mode <= 3; ++mode) {
        mv::PermanentChoices.CurrentEntryMode = mode;
        for (uint16_t page = 1; page <= mv::EditorPages; ++page) {
            mv::editorPage = page;
            mv::DrawEditorPage();
            FUZZ_CHECK(std::memcmp(&mv::CurrentDescription, expected, sizeof expected) == 0);
            FUZZ_CHECK(std::strcmp(mv::printerName, "FUZZ") == 0);
        }
    }

    SaveAmongPlants(setting, plan, fault, expected);
    return 0;
}
