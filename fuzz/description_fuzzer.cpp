// A description file of any size and content: read for the list of
// printers, loaded, every editor page drawn in every entry mode, and saved.
//
// Invariants: the stored label is the file's bytes from offset 960 up to the
// first NUL and at most 60 of them, NUL-ended in its buffer; the loaded
// record is the file's first 1024 bytes with zeros for what a short file
// lacks; drawing a page changes neither the record nor the Name; the save
// writes exactly the record and leaves no temporary file.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "editor/description_editor.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_machine.h"
#include "printer/description.h"
#include "printer/description_file.h"
#include "screen/permanent_choices_block.h"
#include "screen/video_setup.h"

namespace {

constexpr std::size_t kLargestFile = 4096;
constexpr std::size_t kLabelOffset = 960;

struct Setting {
    host::PosixFileSystem files;
    fuzz::QuietHost host{files};
    pc::Machine machine{host, fuzz::DriveD(fuzz::RunDirectory())};
    Setting() {
        std::memcpy(&mv::PermanentChoices, mv::DefaultPermanentChoices, mv::PermanentChoicesBytes);
        mv::SetUpScreen();
        mv::BindDescriptionTables();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Setting setting;
    if (size > kLargestFile) return -1;
    const std::string directory = fuzz::RunDirectory();
    fuzz::WriteHostFile(directory + "/FUZZ.MVP", data, size);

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

    FUZZ_CHECK(mv::WriteDescriptionFile("D:\\SAVED.MVP"));
    const std::string saved = fuzz::ReadHostFile(directory + "/SAVED.MVP");
    FUZZ_CHECK(saved.size() == mv::DescriptionBytes);
    FUZZ_CHECK(std::memcmp(saved.data(), expected, sizeof expected) == 0);
    FUZZ_CHECK(fuzz::ReadHostFile(directory + "/SAVED.$$$").empty());
    return 0;
}
