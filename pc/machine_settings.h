// What the host says the machine has: the adapter, the rows at start, the
// keyboard BIOS, the mouse, the drives, the DOS environment and the
// program's own path. Part of pc/machine.h; a header of its own so that the
// devices can name the adapter kind without the whole machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

enum class AdapterKind : uint8_t { Vga, Ega, Cga, Mcga, Monochrome };
enum class KeyboardBiosKind : uint8_t { Enhanced, Standard };

struct DriveMapping {
    char letter = 'C';          // upper case
    std::string hostDirectory;  // absolute host path
    // The disk's write-protect tab is set: DOS refuses every change to it
    // (critical error 00h), whatever the host would allow. The drive of the
    // shipped help and library is one, so that no save can spoil it.
    bool writeProtected = false;
};

struct MachineSettings {
    AdapterKind adapter = AdapterKind::Vga;
    // Rows the screen shows at start: 25; 43 (EGA or VGA, 8x8 font on 350
    // lines); 50 (VGA, 8x8 font on 400 lines). Rows an adapter cannot show
    // fall back to the nearest it can (43 or 25).
    uint16_t startRows = 25;
    // Character height of the start mode in scan lines; 0 means the
    // adapter's own for startRows: 8 at 43 and 50 rows; at 25 rows 16 on a
    // VGA or MCGA, 14 on an EGA or monochrome adapter, 8 on a CGA. An EGA at
    // 25 rows with 8 is one driving a 200-line colour display; a VGA at 25
    // rows with 14 or 8 runs its text mode on 350 or 200 lines.
    uint8_t startCharacterHeight = 0;
    KeyboardBiosKind keyboard = KeyboardBiosKind::Enhanced;
    bool mouse = false;
    // Drives; C: is the host root unless mapped here.
    std::vector<DriveMapping> drives;
    char currentDrive = 'C';
    // The current directory of the current drive, DOS form without the
    // drive: "\\HOME\\ANA\\PRN", or "\\".
    std::string currentDirectory = "\\";
    // "NAME=value" entries, the DOS environment.
    std::vector<std::string> environment;
    // The DOS path of the running program, its argument 0.
    std::string programPath = "C:\\MVINST.EXE";
    // The DOS path of the help file shipped with the program, for when the
    // product's home holds none; "" for none.
    std::string shippedHelpFile;
};

}  // namespace pc
