// What the start-up reads from the command line and the environment.
#include "frame/start_up.h"

#include <cstring>

#include "pc/dos/services.h"
#include "screen/video_setup.h"

namespace mv {

uint16_t StandAlone = 1;
char CallerPath[CallerPathBytes] = {};
char CallerSwitch[ArgumentBytes] = {};
char CallerArgument1[ArgumentBytes] = {};
char CallerArgument2[ArgumentBytes] = {};
char DescriptionDirectory[ArgumentBytes] = {};
char HelpFilePath[ArgumentBytes] = {};
char PermanentChoicesPath[ArgumentBytes] = {};

uint16_t KeptSoundEffects = 0;

namespace {

constexpr const char* StartedByWordProcessor = "MVPRINT";
constexpr const char* HomeVariable = "MV";
constexpr const char* BlackAndWhiteSwitch = "/BW";  // exactly so: "/bw" does not count
constexpr const char* HelpFileName = "MV.HLP";
constexpr const char* PermanentChoicesName = "MV.SYS";

// The program's path, its switch and the two arguments handed back.
constexpr int CallerPathArgument = 1;
constexpr int SwitchArgument = 2;
constexpr int FirstHandedBack = 3;
constexpr int SecondHandedBack = 4;

constexpr std::size_t DosDirectoryBytes = 64;

// Copies `source` into `destination` of `size` bytes, cut to size - 1
// characters: a text longer than its limit never overflows.
void CopyCut(char* destination, std::size_t size, const char* source) {
    std::size_t length = 0;
    while (length + 1 < size && source[length] != '\0') {
        destination[length] = source[length];
        ++length;
    }
    destination[length] = '\0';
}

// Appends `source` to the text in `destination`, cut in the same way.
void AppendCut(char* destination, std::size_t size, const char* source) {
    const std::size_t used = std::strlen(destination);
    if (used + 1 < size) CopyCut(destination + used, size - used, source);
}

const char* Argument(int argc, char** argv, int index) {
    return index < argc && argv[index] != nullptr ? argv[index] : "";
}

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void ReadCommandLine(int argc, char** argv) {
    StandAlone = pc::DosGetEnvironmentValue(StartedByWordProcessor) == nullptr ? 1 : 0;
    // Stand-alone the arguments are ignored, whatever they hold.
    if (StandAlone != 0) return;
    CallerArgument1[0] = '\0';
    CallerArgument2[0] = '\0';
    CopyCut(CallerPath, sizeof CallerPath, Argument(argc, argv, CallerPathArgument));
    CopyCut(CallerSwitch, sizeof CallerSwitch, Argument(argc, argv, SwitchArgument));
    BlackAndWhite = std::strcmp(CallerSwitch, BlackAndWhiteSwitch) == 0 ? 1 : 0;
    if (argc > FirstHandedBack) CopyCut(CallerArgument1, sizeof CallerArgument1, Argument(argc, argv, FirstHandedBack));
    if (argc > SecondHandedBack)
        CopyCut(CallerArgument2, sizeof CallerArgument2, Argument(argc, argv, SecondHandedBack));
}

void FindHomeDirectory() {
    // At most HomeDirectoryLimit characters, and room for the backslash.
    char home[HomeDirectoryLimit + 2] = {};
    constexpr std::size_t homeBytes = HomeDirectoryLimit + 1;
    if (const char* value = pc::DosGetEnvironmentValue(HomeVariable)) {
        CopyCut(home, homeBytes, value);
        for (char* c = home; *c != '\0'; ++c) *c = UpperCase(*c);
    } else {
        // The current drive and directory as DOS reports them: "C:\PATH".
        char directory[DosDirectoryBytes] = {};
        if (!pc::DosGetCurrentDirectory(0, directory).ok()) directory[0] = '\0';
        directory[DosDirectoryBytes - 1] = '\0';
        home[0] = static_cast<char>('A' + pc::DosGetCurrentDrive());
        home[1] = ':';
        home[2] = '\\';
        AppendCut(home, homeBytes, directory);
    }

    // The descriptions are looked for in the home directory exactly as found.
    CopyCut(DescriptionDirectory, sizeof DescriptionDirectory, home);

    const std::size_t length = std::strlen(home);
    if (length == 0 || home[length - 1] != '\\') AppendCut(home, sizeof home, "\\");
    CopyCut(HelpFilePath, sizeof HelpFilePath, home);
    AppendCut(HelpFilePath, sizeof HelpFilePath, HelpFileName);
    CopyCut(PermanentChoicesPath, sizeof PermanentChoicesPath, home);
    AppendCut(PermanentChoicesPath, sizeof PermanentChoicesPath, PermanentChoicesName);
}

}  // namespace mv
