/*
 * Settles what can be decided from the arguments and the environment before the full-screen
 * program runs. Both public functions turn on whether MVPRINT exists in the environment, even with
 * an empty value: when it does, the arguments are left alone as the word processor's, and only
 * their first one is checked for presence. When it does not, a single recognised option is
 * answered on standard output, and the flush result becomes the exit code.
 */
#include "host/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/shipped_help.h"

namespace host {

namespace {

// The three pieces are printed with the two directory names between them and nothing added, so the
// text on either side must supply the separators: "else " + data directory + "/MV.HLP.", and "Z:\"
// + library name.
constexpr char kUsageHead[] =
    "Usage: mvinst            create and edit printer descriptions (*.MVP)\n"
    "       mvinst --help | --version\n"
    "\n"
    "Runs full screen in the terminal (at least 80 x 25) as on a PC under DOS.\n"
    "Ctrl+H shows help on every screen; Esc goes back.\n"
    "\n"
    "Files: MV.SYS (the permanent choices) and MV.HLP (the help) are read from\n"
    "the product's home, MV (in DOS form, e.g. MV=C:\\HOME\\ANA\\MV), or else the\n"
    "current directory. A home without MV.HLP uses the shipped one: the file\n"
    "MVINST_HELP names, else MV.HLP beside mvinst, else ../share/mvinst/MV.HLP\n"
    "from there, else ";
// Then the installed data directory, and:
constexpr char kUsageMiddle[] =
    "/MV.HLP.\n"
    "\n"
    "Descriptions are listed and saved in the directory you type, the home\n"
    "first offered. To start from the starter library, choose Modify and type\n"
    "Z:\\";
// Then the library's directory name, and:
constexpr char kUsageTail[] =
    " (on the drive mvinst gives the shipped help, normally Z:);\n"
    "that drive is write-protected: save into a directory of your own.\n"
    "\n"
    "Host settings (environment): MVINST_DRIVES, MVINST_ADAPTER, MVINST_KEYBOARD,\n"
    "MVINST_ROWS, MVINST_MOUSE, MVINST_CHARSET, MVINST_PALETTE, MVINST_PLACE,\n"
    "MVINST_TITLE, MVINST_HELP; see mvinst(1).\n"
    "\n"
    "Descriptions as text: mvp(1).\n";

// Standard output flushed: a failure to write it (a full disk, a closed
// pipe) is said on standard error and ends with 1, never with success.
int Written() {
    // Output may sit in the buffer until now, so a full disk can first show here; ferror also
    // catches a failure in an earlier write.
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    // Kept at once, since later library calls may change errno.
    const int error = errno;
    std::fprintf(stderr, "mvinst: cannot write the answer: %s\n", std::strerror(error));
    return 1;
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, char** argv) {
    // Started by the word processor, the arguments are its program and switch.
    if (std::getenv("MVPRINT") != nullptr || argc != 2) return std::nullopt;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        const std::string data = InstalledDataDirectory();
        std::printf("%s%s%s%s%s", kUsageHead, data.c_str(), kUsageMiddle, kLibraryDirectoryName, kUsageTail);
        return Written();
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("mvinst %s\n", MVINST_VERSION);
        return Written();
    }
    // Any other single argument is no error here: the facility starts, as it does for "--help"
    // followed by a second argument.
    return std::nullopt;
}

std::string CallerProblem(int argc, char** argv) {
    // An empty first argument counts as missing. The argc test must come first, as argv[1] is null
    // when argc is 1.
    if (std::getenv("MVPRINT") == nullptr || (argc >= 2 && argv[1][0] != '\0')) return std::string();
    return "mvinst: MVPRINT is set, but no word processor program was given as the first argument: there is "
           "none to start again at the end (unset MVPRINT to run on its own)";
}

}  // namespace host
