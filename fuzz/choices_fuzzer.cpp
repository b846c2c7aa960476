// MV.SYS of any size and content, on any adapter, read at start-up and the
// screen set up from it; then written back as an entry-mode change does.
//
// Input: one byte choosing the adapter, its rows and /BW, then the file.
//
// Invariants: the block is the file's first 2135 bytes over the defaults;
// the screen has 25, 43 or 50 rows, no more than the adapter shows, and
// video memory where the adapter has it; a monochrome set (or /BW) draws the
// input field black on white and frames light grey; the menu's entry-mode
// line names one of the three modes; the rewritten file is the block byte
// for byte, with the sound choice that was read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "frame/frame_variables.h"
#include "frame/main_menu.h"
#include "frame/permanent_choices.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_machine.h"
#include "screen/color_set.h"
#include "screen/permanent_choices_block.h"
#include "screen/screen_variables.h"
#include "screen/video_setup.h"

namespace {

constexpr std::size_t kLargestFile = 4096;
constexpr pc::AdapterKind kAdapters[] = {pc::AdapterKind::Vga, pc::AdapterKind::Ega, pc::AdapterKind::Cga,
                                         pc::AdapterKind::Mcga, pc::AdapterKind::Monochrome};
constexpr uint16_t kStartRows[] = {25, 43, 50};
constexpr uint8_t kInputFieldMonochrome = 0x70;
constexpr uint8_t kWindowFrameMonochrome = 0x07;

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1 || size > kLargestFile) return -1;
    const uint8_t choice = data[0];
    ++data;
    --size;
    const std::string directory = fuzz::RunDirectory();
    fuzz::WriteHostFile(directory + "/MV.SYS", data, size);

    host::PosixFileSystem files;
    fuzz::QuietHost host(files);
    pc::MachineSettings settings = fuzz::DriveD(directory);
    settings.adapter = kAdapters[choice % 5];
    settings.startRows = kStartRows[(choice / 5) % 3];
    pc::Machine machine(host, settings);

    std::memcpy(&mv::PermanentChoices, mv::DefaultPermanentChoices, mv::PermanentChoicesBytes);
    mv::ReadPermanentChoices("D:\\MV.SYS");
    uint8_t expected[mv::PermanentChoicesBytes];
    std::memcpy(expected, mv::DefaultPermanentChoices, sizeof expected);
    std::memcpy(expected, data, size < sizeof expected ? size : sizeof expected);
    FUZZ_CHECK(std::memcmp(&mv::PermanentChoices, expected, sizeof expected) == 0);

    mv::BlackAndWhite = (choice / 15) % 2;
    mv::SetUpScreen();
    FUZZ_CHECK(mv::ScreenRows == 25 || mv::ScreenRows == 43 || mv::ScreenRows == 50);
    if (settings.adapter == pc::AdapterKind::Cga || settings.adapter == pc::AdapterKind::Monochrome ||
        settings.adapter == pc::AdapterKind::Mcga) {
        FUZZ_CHECK(mv::ScreenRows == 25);
    }
    if (settings.adapter == pc::AdapterKind::Ega) FUZZ_CHECK(mv::ScreenRows != 50);
    FUZZ_CHECK(mv::VideoMemory != nullptr);
    if (mv::UseMonochromeSet != 0 || mv::BlackAndWhite != 0) {
        FUZZ_CHECK(mv::ColorSet.inputField == kInputFieldMonochrome);
        FUZZ_CHECK(mv::ColorSet.windowFrame == kWindowFrameMonochrome);
    }
    if (settings.adapter == pc::AdapterKind::Monochrome) FUZZ_CHECK(mv::UseMonochromeSet != 0);

    mv::BuildEntryModeLine();
    const std::string line = mv::EntryModeLine;
    FUZZ_CHECK(EndsWith(line, "Hexadecimal") || EndsWith(line, "Decimal") || EndsWith(line, "ASCII"));

    // The write keeps every byte: the block as read, with the sound choice
    // read rather than the one in force during the run.
    std::memcpy(expected, &mv::PermanentChoices, sizeof expected);
    mv::KeptSoundEffects = mv::PermanentChoices.SoundEffects;
    mv::PermanentChoices.SoundEffects = 0;
    FUZZ_CHECK(mv::WritePermanentChoices("D:\\MV.SYS"));
    const std::string written = fuzz::ReadHostFile(directory + "/MV.SYS");
    FUZZ_CHECK(written.size() == mv::PermanentChoicesBytes);
    FUZZ_CHECK(std::memcmp(written.data(), expected, sizeof expected) == 0);
    return 0;
}
