// Building a scenario and running it: the script as the test writes it.
#include <gtest/gtest.h>
#include <cctype>

#include "host/deep_paths.h"
#include "host/shipped_help.h"
#include "tests/common/input_events.h"
#include "tests/support/script_run.h"
#include "tests/support/typed_keys.h"

namespace mvtest {

// Builds up a test's machine settings, faults and script through chained calls, then turns them
// into one run in a child process. Each builder method records into the Scenario and returns it,
// so calls can be strung together; script methods append to steps_, whose order is the order the
// host plays them in. RunProgram copies everything into a ScriptRun and resolves the faults' drive
// letters to host directories only then. Mistakes in the script are reported as test failures
// while it is being built, without stopping the test.
struct Scenario::Step {
    ScriptStep step;
};

namespace {

// The cast to unsigned char matters: toupper is undefined for a negative value other than EOF,
// which a plain char above 127 may be.
char Upper(char letter) { return static_cast<char>(std::toupper(static_cast<unsigned char>(letter))); }

// All the events of one step are handed over at a single wait, so the caller decides by grouping
// whether keys arrive singly or together.
ScriptStep InputStep(std::vector<host::InputEvent> events) {
    ScriptStep step;
    step.kind = ScriptStep::Kind::Input;
    step.events = std::move(events);
    return step;
}

}  // namespace

Scenario::Scenario() = default;

Scenario& Scenario::Adapter(pc::AdapterKind kind, uint16_t startRows, uint8_t characterHeight) {
    settings_.adapter = kind;
    settings_.startRows = startRows;
    settings_.startCharacterHeight = characterHeight;
    return *this;
}

Scenario& Scenario::Keyboard(pc::KeyboardBiosKind kind) {
    settings_.keyboard = kind;
    return *this;
}

Scenario& Scenario::Mouse(bool present) {
    settings_.mouse = present;
    return *this;
}

// A letter holds one mapping: Drive('d', "/a") and then Drive('D', "/b") leaves D: on "/b" alone,
// in its first place in the list.
Scenario& Scenario::Drive(char letter, const std::string& hostDirectory) {
    const char drive = Upper(letter);
    for (pc::DriveMapping& mapping : settings_.drives) {
        if (mapping.letter == drive) {
            mapping.hostDirectory = hostDirectory;
            return *this;
        }
    }
    settings_.drives.push_back(pc::DriveMapping{drive, hostDirectory});
    return *this;
}

Scenario& Scenario::CurrentDirectory(char drive, const std::string& directory) {
    settings_.currentDrive = Upper(drive);
    settings_.currentDirectory = directory;
    return *this;
}

Scenario& Scenario::Environment(const std::string& nameValue) {
    settings_.environment.push_back(nameValue);
    return *this;
}

Scenario& Scenario::ShippedHelpFile(const std::string& dosPath) {
    settings_.shippedHelpFile = dosPath;
    return *this;
}

// Replaces the whole list, where Environment() adds to what is there.
Scenario& Scenario::Arguments(const std::vector<std::string>& arguments) {
    arguments_ = arguments;
    return *this;
}

Scenario& Scenario::CallerMadeReachable() {
    callerMadeReachable_ = true;
    return *this;
}

// Works at once on the settings as they stand, unlike the drive faults, which wait for the run.
Scenario& Scenario::ShippedFrom(const std::string& executablePath) {
    std::vector<std::string> problems;
    // No installed data directory: only the one beside the executable serves.
    const std::string found =
        host::FindShippedHelp({}, executablePath, executablePath + ".none", host::IsRegularFile, problems);
    // Does not end the call: the sharing below still runs with an empty path, and whatever both
    // steps put in problems becomes a failure of its own.
    EXPECT_FALSE(found.empty()) << "no MV.HLP beside " << executablePath;
    host::ShareShippedHelp(found, settings_, problems);
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
    return *this;
}

// Only the letter is kept, so a fault may be given before or after the Drive() it refers to.
Scenario& Scenario::WriteProtect(char letter) {
    writeProtected_.push_back(Upper(letter));
    return *this;
}

Scenario& Scenario::ReverseDirectoryOrder(char letter) {
    reversedListing_.push_back(Upper(letter));
    return *this;
}

Scenario& Scenario::Unwatchable(char letter) {
    unwatchable_.push_back(Upper(letter));
    return *this;
}

Scenario& Scenario::FailingDisk(char letter) {
    failing_.push_back(Upper(letter));
    return *this;
}

Scenario& Scenario::FullDisk(char letter) {
    full_.push_back(Upper(letter));
    return *this;
}

// Takes a host path, not a drive letter, and reaches the faults without translation.
Scenario& Scenario::Unreadable(const std::string& hostFile) {
    unreadable_.push_back(hostFile);
    return *this;
}

Scenario& Scenario::StopAfterFileStep(uint32_t step) {
    stopAfterStep_ = step;
    return *this;
}

Scenario& Scenario::LogFileSteps(const std::string& hostFile) {
    stepLog_ = hostFile;
    return *this;
}

// Each character becomes a step of its own, so "ab" takes two waits of the program, where
// KeysAhead() with the same two keys takes one.
Scenario& Scenario::Keys(const std::string& text) {
    for (const char character : text) {
        const std::optional<host::InputEvent> key = TypedKey(character);
        if (!key) {
            // The byte is printed as an unsigned number, so 0xE9 shows as 233. It is left out of
            // the script and the rest of the text is still typed.
            ADD_FAILURE() << "Keys(): no US key types the byte "
                          << static_cast<int>(static_cast<unsigned char>(character)) << "; use Key() or Character()";
            continue;
        }
        steps_.push_back(std::make_shared<Step>(Step{InputStep({*key})}));
    }
    return *this;
}

Scenario& Scenario::Key(host::PcKey key, uint8_t modifiers) {
    steps_.push_back(std::make_shared<Step>(Step{InputStep({input::Key(key, modifiers)})}));
    return *this;
}

Scenario& Scenario::Character(uint8_t cp437) {
    steps_.push_back(std::make_shared<Step>(Step{InputStep({input::Character(cp437)})}));
    return *this;
}

Scenario& Scenario::KeysAhead(const std::vector<host::InputEvent>& events) {
    steps_.push_back(std::make_shared<Step>(Step{InputStep(events)}));
    return *this;
}

Scenario& Scenario::MouseReport(int16_t columns, int16_t rows, uint8_t released, uint8_t held) {
    steps_.push_back(std::make_shared<Step>(Step{InputStep({input::Mouse(columns, rows, released, held)})}));
    return *this;
}

// A count of 0 is accepted, and the host passes over such a step without waiting.
Scenario& Scenario::Ticks(uint32_t count) {
    auto step = std::make_shared<Step>();
    step->step.kind = ScriptStep::Kind::Ticks;
    step->step.ticks = count;
    steps_.push_back(step);
    return *this;
}

Scenario& Scenario::Snapshot(const std::string& name) {
    // The outcome files its screens and counters by name, so a second snapshot of the same name
    // would overwrite the first.
    for (const auto& step : steps_) {
        if (step->step.kind == ScriptStep::Kind::Snapshot && step->step.name == name) {
            ADD_FAILURE() << "Snapshot(\"" << name << "\") is taken twice in one script";
        }
    }
    auto step = std::make_shared<Step>();
    step->step.kind = ScriptStep::Kind::Snapshot;
    step->step.name = name;
    steps_.push_back(step);
    return *this;
}

// The action runs in the forked child, so what it changes in memory never reaches the test's own
// variables; changes to files do.
Scenario& Scenario::Do(std::function<void()> action) {
    auto step = std::make_shared<Step>();
    step->step.kind = ScriptStep::Kind::Action;
    step->step.action = std::move(action);
    steps_.push_back(step);
    return *this;
}

Scenario& Scenario::LiftFaults() {
    auto step = std::make_shared<Step>();
    step->step.kind = ScriptStep::Kind::LiftFaults;
    steps_.push_back(step);
    return *this;
}

// Works on copies, which leaves the Scenario as it was, so it can be run again with the same
// script.
Outcome Scenario::RunProgram(pc::ProgramEntry entry) const {
    ScriptRun run;
    run.settings = settings_;
    run.arguments = arguments_;
    // Changes only the run's copies. The fault look-up below reads settings_, so a drive added
    // here cannot be named by a fault.
    if (callerMadeReachable_) host::MakeCallerReachable(run.arguments, run.settings);
    // A fault names a drive; it applies to the host directory behind it.
    const auto hostDirectoryOf = [this](char letter) -> std::string {
        // The mappings come first, so a mapped C: wins over the "/" fallback.
        for (const pc::DriveMapping& mapping : settings_.drives) {
            if (mapping.letter == letter) return mapping.hostDirectory;
        }
        if (letter == 'C') return "/";
        ADD_FAILURE() << "drive " << letter << ": has a fault but no host directory (Drive())";
        // An empty string tells the loops below to leave this fault out; the run still goes ahead,
        // with the failure already recorded.
        return std::string();
    };
    for (const char letter : writeProtected_) {
        const std::string directory = hostDirectoryOf(letter);
        if (!directory.empty()) run.faults.writeProtected.push_back(directory);
    }
    for (const char letter : reversedListing_) {
        const std::string directory = hostDirectoryOf(letter);
        if (!directory.empty()) run.faults.reversedListing.push_back(directory);
    }
    for (const char letter : failing_) {
        const std::string directory = hostDirectoryOf(letter);
        if (!directory.empty()) run.faults.failing.push_back(directory);
    }
    for (const char letter : full_) {
        const std::string directory = hostDirectoryOf(letter);
        if (!directory.empty()) run.faults.full.push_back(directory);
    }
    for (const char letter : unwatchable_) {
        const std::string directory = hostDirectoryOf(letter);
        if (!directory.empty()) run.faults.unwatchable.push_back(directory);
    }
    run.faults.unreadable = unreadable_;
    run.faults.stopAfterStep = stopAfterStep_;
    run.faults.stepLog = stepLog_;
    // Copies each step out of its shared holder, because copies of a Scenario share the same Step
    // objects.
    for (const auto& step : steps_) run.script.push_back(step->step);
    return RunScript(entry, run);
}

}  // namespace mvtest
