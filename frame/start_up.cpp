// What the start-up reads from the command line and the environment.
#include "frame/start_up.h"

#include <cstring>

#include "frame/frame_variables.h"
#include "pc/dos/services.h"
#include "screen/screen_variables.h"
#include "text_and_files/text_and_paths.h"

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

const char* Argument(int argc, char** argv, int index) {
    return index < argc && argv[index] != nullptr ? argv[index] : "";
}

}  // namespace

void ReadCommandLine(int argc, char** argv) {
    StandAlone = pc::DosGetEnvironmentValue(StartedByWordProcessor) == nullptr ? 1 : 0;
    // Stand-alone the arguments are ignored, whatever they hold.
    if (StandAlone != 0) return;
    CallerArgument1[0] = '\0';
    CallerArgument2[0] = '\0';
    CopyBounded(CallerPath, Argument(argc, argv, CallerPathArgument));
    CopyBounded(CallerSwitch, Argument(argc, argv, SwitchArgument));
    BlackAndWhite = std::strcmp(CallerSwitch, BlackAndWhiteSwitch) == 0 ? 1 : 0;
    if (argc > FirstHandedBack) CopyBounded(CallerArgument1, Argument(argc, argv, FirstHandedBack));
    if (argc > SecondHandedBack) CopyBounded(CallerArgument2, Argument(argc, argv, SecondHandedBack));
}

void FindHomeDirectory() {
    char home[HomeDirectoryLimit + 1] = {};
    if (const char* value = pc::DosGetEnvironmentValue(HomeVariable)) {
        CopyBounded(home, value);
        UpperCaseText(home);
    } else {
        // The current drive and directory as DOS reports them: "C:\PATH".
        char directory[DosDirectoryBytes] = {};
        if (!pc::DosGetCurrentDirectory(0, directory).ok()) directory[0] = '\0';
        directory[DosDirectoryBytes - 1] = '\0';
        home[0] = static_cast<char>('A' + pc::DosGetCurrentDrive());
        home[1] = ':';
        home[2] = '\\';
        AppendBounded(home, directory);
    }

    // The descriptions are looked for in the home directory exactly as found.
    CopyBounded(DescriptionDirectory, home);

    // A path that does not fit is cut, as every text of the start-up is.
    JoinDirectoryAndName(HelpFilePath, home, HelpFileName);
    JoinDirectoryAndName(PermanentChoicesPath, home, PermanentChoicesName);
}

}  // namespace mv
