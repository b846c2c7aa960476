// The machine's settings from the host: the environment variables with the
// prefix MVINST_ (their values and defaults are tabled once, in the top
// README under "Host settings"), and the drive, directory and program path
// the DOS model starts with. A bad value is reported once and the default
// used.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/machine_settings.h"

namespace host {

// What the settings are made from, so that tests can give their own.
struct SettingsSource {
    std::vector<std::string> environment;  // "NAME=value", the host environment
    std::string workingDirectory;          // absolute host path; empty when not known
    std::string executablePath;            // absolute host path of this program
    bool inputIsTerminal = false;
    uint16_t terminalRows = 0;  // 0 when unknown
    // The host directory with symbolic links resolved (or "" when it cannot
    // be), so that a drive mapped through a link still contains the working
    // directory; nullptr compares paths as written.
    std::string (*resolve)(const std::string& directory) = nullptr;
};

// How the host draws on the terminal; the machine knows nothing of it.
enum class CharsetChoice : uint8_t {
    Locale,  // as the locale's character set says (LC_ALL, LC_CTYPE, LANG)
    Utf8,
    Latin1,  // ISO-8859-1, the lines through the terminal's DEC graphics set
    Ascii,   // ASCII, the lines through the terminal's DEC graphics set
};
struct TerminalSettings {
    CharsetChoice charset = CharsetChoice::Locale;  // MVINST_CHARSET
    bool palette = true;        // MVINST_PALETTE: the PC's colours where true colour is not announced
    bool centred = true;        // MVINST_PLACE: centre, or the top left corner
    bool terminalTitle = true;  // MVINST_TITLE: the window named, with the help key, while the program runs
};

struct Settings {
    pc::MachineSettings machine;
    std::vector<std::string> problems;  // one line per bad value
    TerminalSettings terminal{};
};

[[nodiscard]] Settings ReadSettings(const SettingsSource& source);

// The source for this process: its environment, working directory and
// /proc/self/exe, whether stdin is a terminal, and the terminal's rows.
SettingsSource ProcessSettingsSource(uint16_t terminalRows);

// A host path as a DOS path under the drive whose directory holds it (the
// deepest wins), in code page 437 and upper-cased: "/home/zoë/prn" ->
// "C:\HOME\ZOË\PRN"; nothing when no drive holds it or a name on the way
// has no DOS form.
[[nodiscard]] std::optional<std::string> DosPathOf(const std::string& hostPath,
                                                   const std::vector<pc::DriveMapping>& drives,
                                                   std::string (*resolve)(const std::string&) = nullptr);

}  // namespace host
