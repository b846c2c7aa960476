// The machine: a small model of an IBM PC with its BIOS, MS-DOS and a mouse
// driver, connected to a host (host/host.h). One machine exists per
// process; the pc:: service functions act on Machine::Current().
//
// There are no threads. Hardware events are delivered whenever the program
// talks to the machine (a keyboard peek or read, a clock read, a DOS call):
// interrupt 08h runs once for every tick that has passed, interrupt 09h for
// every scan code of every key the host reported, and the mouse driver calls
// the program's user routine for the events in its mask.
//
// Waiting costs nothing: every poll that finds nothing new (a keyboard peek
// with no key, a clock read with the same count, a file test that fails
// again) is an idle poll. After kIdlePollsBeforeWait of them in a row the
// machine presents the screen and blocks in the host until input arrives
// or the next tick is due.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"

namespace pc {

class DosKernel;

enum class AdapterKind : uint8_t { Vga, Ega, Cga, Mcga, Monochrome };
enum class KeyboardBiosKind : uint8_t { Enhanced, Standard };

struct DriveMapping {
    char letter = 'C';        // upper case
    std::string hostDirectory;  // absolute host path
};

struct MachineSettings {
    AdapterKind adapter = AdapterKind::Vga;
    // Rows the screen shows at start: 25; 43 (EGA or VGA, 8x8 font on 350
    // lines); 50 (VGA, 8x8 font on 400 lines).
    uint16_t startRows = 25;
    // Character height of the start mode in scan lines; 0 means the
    // adapter's own for startRows (8 for 43 and 50 rows; 16 on a VGA, 14 on
    // an EGA, 8 on a CGA or MCGA... at 25). An EGA at 25 rows with 8 is one
    // driving a 200-line colour display.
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
};

// A DOS program's entry point.
using ProgramEntry = int (*)(int argc, char** argv);

inline constexpr int kIdlePollsBeforeWait = 64;

class Machine {
public:
    Machine(host::Host& host, MachineSettings settings);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The machine the pc:: services act on: the one most recently made.
    static Machine& Current();

    // Loads and runs the program: argument 0 is settings.programPath, the
    // others are `arguments`. A program that returns ends with DOS exit.
    [[noreturn]] void Run(ProgramEntry entry, const std::vector<std::string>& arguments);

    // Delivers due hardware interrupts and the host's pending input
    // (a delivery point). Cheap when nothing is due.
    void DeliverEvents();
    // A poll that found nothing new; may present the screen and block.
    void NoteIdlePoll();
    // Something changed: the idle count starts again.
    void NoteActivity();
    // Presents the screen to the host now.
    void Present();

    host::Host& Host() { return host_; }
    const MachineSettings& Settings() const { return settings_; }
    DosKernel& Dos() { return *dos_; }

private:
    host::Host& host_;
    MachineSettings settings_;
    std::unique_ptr<DosKernel> dos_;
    // The devices follow (added by their implementation).
};

}  // namespace pc
