// Whole-program scenarios on the scripted host.
//
// A Scenario describes the machine (adapter, keyboard, drives, environment,
// command line) and a script (keys, mouse reports, clock ticks, snapshots).
// Run() starts a fresh process (fork) in which the scripted host, a
// pc::Machine and the facility's mv::main run; the child reports back what
// the screen showed at each snapshot, how the program ended, what it tried
// to exec, and the bells it rang.
//
// Keys are delivered one at a time, each when the program next waits for
// input with nothing left to do (as a person types), unless given with
// KeysAhead(), which puts them all in at once. A snapshot is the screen as it
// is presented when the program next waits after every earlier step. When the
// script runs out and the program waits again, the run ends (End::ScriptEnded).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pc/host_interface.h"
#include "pc/machine.h"
#include "tests/common/input_events.h"
#include "tests/common/temp_directory.h"
#include "tests/support/fault_file_system.h"

namespace mvtest {

// A screen as the program left it at a snapshot. Rows and columns are
// 1-based, as the program counts them.
class Screen {
public:
    Screen() = default;
    Screen(uint16_t rows, std::vector<uint8_t> cells, const host::Frame& cursor);

    uint16_t Rows() const { return rows_; }
    // Code-page-437 bytes of `length` cells from (row, column), as a string.
    std::string Text(int row, int column, int length) const;
    // The whole row, 80 characters.
    std::string Row(int row) const;
    uint8_t Character(int row, int column) const;
    uint8_t Attribute(int row, int column) const;
    // True when the `length` cells from (row, column) all have `attribute`.
    bool AttributeRun(int row, int column, int length, uint8_t attribute) const;
    // Where `text` starts on `row` (1-based column), or 0.
    int Find(int row, const std::string& text) const;

    int CursorRow() const { return cursor_.cursorRow + 1; }
    int CursorColumn() const { return cursor_.cursorColumn + 1; }
    bool CursorVisible() const { return cursor_.cursorVisible; }
    bool CursorUnderline() const { return cursor_.cursorUnderline; }

    // Every row as text with its row number, for failure messages.
    std::string Dump() const;

    // The raw cells (rows * 160 bytes: character, attribute) and the frame's
    // cursor and display settings (its cell pointer is null).
    const std::vector<uint8_t>& Cells() const { return cells_; }
    const host::Frame& Cursor() const { return cursor_; }

private:
    uint16_t rows_ = 0;
    std::vector<uint8_t> cells_;  // rows * 160 bytes: character, attribute
    host::Frame cursor_{};
};

struct Outcome {
    enum class End : uint8_t {
        Exited,       // DOS exit; exitCode holds the code
        Exec,         // the program asked to be replaced; exec holds the request
        ScriptEnded,  // the script ran out and the program waited again
        Crashed,      // the child died of a signal (signal holds it)
        Hung,         // the child did not finish within the safety limit
        Stopped,      // stopped after a file-system step (StopAfterFileStep), as by a power cut
    };
    End end = End::Crashed;
    int exitCode = -1;
    int signal = 0;
    host::ExecRequest exec;
    unsigned bells = 0;
    std::map<std::string, Screen> snapshots;
    // The host file look-ups (statuses and directories opened) made up to
    // each snapshot, and the names read from directories up to it.
    std::map<std::string, uint32_t> fileLookups;
    std::map<std::string, uint32_t> directoryNamesRead;
    // The speaker up to each snapshot: how often it came on, and the count
    // last loaded into timer channel 2 (its pitch: kTimerInputHz / count).
    struct Speaker {
        uint32_t tones = 0;
        uint16_t divisor = 0;
    };
    std::map<std::string, Speaker> speaker;
    Screen last;  // the screen as the program left it (presented once more as the run ends)

    // The named snapshot; fails the test (and returns an empty screen) if absent.
    const Screen& At(const std::string& name) const;
};

class Scenario {
public:
    Scenario();

    // The machine.
    Scenario& Adapter(pc::AdapterKind kind, uint16_t startRows = 25, uint8_t characterHeight = 0);
    Scenario& Keyboard(pc::KeyboardBiosKind kind);
    Scenario& Mouse(bool present);
    // Maps a drive letter to a host directory (C: is "/" unless mapped).
    Scenario& Drive(char letter, const std::string& hostDirectory);
    // The current drive and its current directory, DOS form ("\\WORK").
    Scenario& CurrentDirectory(char drive, const std::string& directory);
    // Adds "NAME=value" to the DOS environment (which starts empty).
    Scenario& Environment(const std::string& nameValue);
    // The DOS path of the help file shipped with the program (none unless given).
    Scenario& ShippedHelpFile(const std::string& dosPath);
    // The help file shipped with the program found from `executablePath` and
    // given to the machine as host/main.cpp gives it (host::FindShippedHelp,
    // host::ShareShippedHelp): MV.HLP beside it, its directory a
    // write-protected drive of the last free letter, with the starter
    // library in PRINTERS. After the drives are mapped.
    Scenario& ShippedFrom(const std::string& executablePath);
    // The command line after argument 0.
    Scenario& Arguments(const std::vector<std::string>& arguments);
    // The word processor's program (the first argument, with MVPRINT set)
    // made reachable before the machine starts, as host/main.cpp makes it
    // (host::MakeCallerReachable): a directory that DOS cannot hold or name
    // becomes a drive of its own, the first free letter from D:.
    Scenario& CallerMadeReachable();
    // Host file faults: the drive's files act as a read-only file system
    // (EROFS); directory listings of the drive come in reverse order.
    Scenario& WriteProtect(char letter);
    Scenario& ReverseDirectoryOrder(char letter);
    // The drive's file data fails to read and write (EIO), as a disk with
    // bad sectors; its names and directories still work.
    Scenario& FailingDisk(char letter);
    // The drive has no room left: writing file data fails with ENOSPC.
    Scenario& FullDisk(char letter);
    // The host is not told of changes in the drive's directories (as on a
    // network file system): they cannot be watched.
    Scenario& Unwatchable(char letter);
    // Opening this host file for reading is refused (EACCES), as for a file
    // the user may not read; tests run as root could not make one otherwise.
    // A directory so named cannot be listed (and the files in it not opened).
    Scenario& Unreadable(const std::string& hostFile);
    // The run stops right after the `step`th step that changes the disk
    // (create, write, flush, close of a file written since its last flush, copy of access,
    // rename, removal, directory sync), counted from 1: nothing more is
    // written and the run ends as Outcome::End::Stopped.
    Scenario& StopAfterFileStep(uint32_t step);
    // Each of those steps is added to this host file (outside every drive)
    // as a line "<step> <host path>" as it is done.
    Scenario& LogFileSteps(const std::string& hostFile);

    // The script.
    // Each character as typed on the US keyboard (Shift where needed).
    Scenario& Keys(const std::string& text);
    Scenario& Key(host::PcKey key, uint8_t modifiers = 0);
    // A code-page-437 character that is not on the US keyboard.
    Scenario& Character(uint8_t cp437);
    // Keys typed ahead: all delivered in one go at the next wait.
    Scenario& KeysAhead(const std::vector<host::InputEvent>& events);
    Scenario& MouseReport(int16_t columns, int16_t rows, uint8_t released = 0, uint8_t held = 0);
    // Lets `count` clock ticks pass while the program waits.
    Scenario& Ticks(uint32_t count);
    Scenario& Snapshot(const std::string& name);
    // Runs `action` in the child at this point of the script, when the
    // program waits (to change files behind the program's back, say).
    Scenario& Do(std::function<void()> action);
    // At this point of the script the drives' write protection and failing
    // disks are gone (remounted read-write, mended), for files already
    // open as well.
    Scenario& LiftFaults();

    Outcome Run() const;
    // Runs `entry` in place of the facility, for tests of the harness itself.
    Outcome RunProgram(pc::ProgramEntry entry) const;

private:
    struct Step;
    pc::MachineSettings settings_;
    std::vector<std::string> arguments_;
    bool callerMadeReachable_ = false;
    std::vector<char> writeProtected_;
    std::vector<char> reversedListing_;
    std::vector<char> failing_;
    std::vector<std::string> unreadable_;
    uint32_t stopAfterStep_ = 0;
    std::string stepLog_;
    std::vector<char> full_;
    std::vector<char> unwatchable_;
    std::vector<std::shared_ptr<Step>> steps_;
};

// Runs `body` in a fresh child process with a scripted host and a fresh
// pc::Machine made from `settings` as Machine::Current(); gtest failures in
// the child fail the calling test. For unit tests of facility code that
// keeps static state.
void InFreshProcess(const pc::MachineSettings& settings, const std::function<void()>& body);
// The same on host files with these faults.
void InFreshProcess(const pc::MachineSettings& settings, const FileFaults& faults, const std::function<void()>& body);
// The same for a body that must end the run (a DOS exit, an exec): `atEnd`
// runs in the child at that moment, with the machine as the end found it.
// A body that returns instead fails the test.
void InFreshProcessToTheEnd(const pc::MachineSettings& settings, const std::function<void()>& body,
                            const std::function<void(const Outcome&)>& atEnd);

}  // namespace mvtest
