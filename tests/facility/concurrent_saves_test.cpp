// Two programs saving the same file at once, their file-system calls
// interleaved in every way one pause each can give: the first run is held
// before its i-th call, the second runs up to its j-th call and is held
// there, then one of them finishes, then the other, for every i, j and
// both orders. Whatever the interleaving, the file holds exactly one of
// the two new records whole (the one renamed into place last), both runs
// say they saved, which is true, and no file of theirs is left behind.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "frame/frame_variables.h"
#include "frame/permanent_choices.h"
#include "printer/description.h"
#include "printer/description_file.h"
#include "printer/printer_variables.h"
#include "screen/screen_variables.h"
#include "tests/support/child_process.h"
#include "tests/support/scenario.h"
#include "tests/support/screen_facts.h"
#include "tests/support/scripted_host.h"

namespace {

using mvtest::FileFaults;
using mvtest::TempDirectory;

// What a run writes on its pause line when its save has ended.
constexpr char kSaved = 'S';
constexpr char kNotSaved = 'N';
// How long the test waits for a run's word before it gives up on it: a
// safety net against a run that never speaks, no timing assertion.
constexpr int kWordWaitMs = 60'000;

// Built with the sanitizers, a fork costs some ten times more, and what
// that build looks for (a read out of bounds, undefined behaviour) does not
// hang on which pair of pauses is tried: it tries the second run's pauses
// more sparsely. Every other build tries every one.
#if defined(MVINST_SANITIZED)
constexpr uint32_t kSecondPauseStride = 5;
#else
constexpr uint32_t kSecondPauseStride = 1;
#endif

enum class Target : uint8_t { Description, Choices };

struct Record {
    char name = '?';  // "A" or "B", as the shared step log names the run
    std::vector<uint8_t> bytes;
};

// The record a run saves: a description filled with its own byte, or the
// permanent choices with its own entry mode.
Record RecordOf(Target target, char name) {
    Record record;
    record.name = name;
    if (target == Target::Description) {
        record.bytes.assign(facts::DescriptionFileBytes, static_cast<uint8_t>(name));
    } else {
        record.bytes.assign(mv::DefaultPermanentChoices, mv::DefaultPermanentChoices + facts::ChoicesFileBytes);
        record.bytes[facts::CurrentEntryModeOffset] = name == 'A' ? 2 : 3;
    }
    return record;
}

const char* FileName(Target target) { return target == Target::Description ? "EPSON.MVP" : "MV.SYS"; }

// The save itself, in the run's child: the whole record through the
// facility's own write.
bool Save(Target target, const Record& record) {
    if (target == Target::Description) {
        std::memcpy(&mv::CurrentDescription, record.bytes.data(), record.bytes.size());
        return mv::WriteDescriptionFile("D:\\EPSON.MVP");
    }
    mv::PermanentChoices.CurrentEntryMode = record.name == 'A' ? 2 : 3;
    mv::KeptSoundEffects = mv::PermanentChoices.SoundEffects;
    return mv::WritePermanentChoices("D:\\MV.SYS");
}

class Pipe {
public:
    Pipe() {
        if (::pipe(ends_.data()) != 0) ends_ = {-1, -1};
    }
    ~Pipe() {
        for (int end : ends_) {
            if (end >= 0) ::close(end);
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int Reader() const { return ends_[0]; }
    int Writer() const { return ends_[1]; }

private:
    std::array<int, 2> ends_{-1, -1};
};

// One save in a child of its own, held before its `pauseBeforeCall`th
// file-system call until the test lets it go on or ends it there.
class HeldSave {
public:
    HeldSave(Target target, const TempDirectory& directory, const std::string& stepLog, const Record& record,
             uint32_t pauseBeforeCall) {
        pc::MachineSettings settings;
        settings.drives.push_back({'D', directory.Path()});
        FileFaults faults;
        faults.stepLog = stepLog;
        faults.stepLogName = std::string(1, record.name) + " ";
        faults.pauseBeforeCall = pauseBeforeCall;
        faults.pausedFd = words_.Writer();
        faults.resumeFd = resume_.Reader();
        const int wordFd = words_.Writer();
        runner_ = std::thread([this, settings, faults, target, record, wordFd] {
            ended_ = mvtest::RunChild([&](int) {
                mvtest::ScriptedHost host({}, faults, [](const mvtest::Outcome&) { ::_exit(kRunCutShort); });
                pc::Machine machine(host, settings);
                const char word = Save(target, record) ? kSaved : kNotSaved;
                ::_exit(::write(wordFd, &word, 1) == 1 ? 0 : kWordLost);
            });
        });
    }
    ~HeldSave() {
        if (runner_.joinable()) {
            Resume();
            runner_.join();
        }
    }
    HeldSave(const HeldSave&) = delete;
    HeldSave& operator=(const HeldSave&) = delete;

    // The run's next word: kPaused, kSaved or kNotSaved ('?' when none came).
    char NextWord() const {
        pollfd watch{words_.Reader(), POLLIN, 0};
        if (::poll(&watch, 1, kWordWaitMs) != 1) return '?';
        char word = '?';
        return ::read(words_.Reader(), &word, 1) == 1 ? word : '?';
    }
    void Resume() const { Send('G'); }
    void Kill() const { Send(mvtest::kKillHere); }
    // Waits for the run's end: true when it ended as `killed` says (killed
    // where it was held, or exited after its word).
    bool EndedAs(bool killed) {
        runner_.join();
        if (killed) return WIFSIGNALED(ended_.status) && WTERMSIG(ended_.status) == SIGKILL;
        return !ended_.hung && WIFEXITED(ended_.status) && WEXITSTATUS(ended_.status) == 0;
    }

private:
    // Exit statuses of the child that mean something went wrong in it.
    static constexpr int kRunCutShort = 2;  // the machine ended the run
    static constexpr int kWordLost = 3;

    void Send(char byte) const { EXPECT_EQ(::write(resume_.Writer(), &byte, 1), 1); }

    Pipe words_;
    Pipe resume_;
    mvtest::ChildResult ended_;
    std::thread runner_;
};

// The run whose file took the target's place last, by the shared log's
// renames onto it; '?' when none did.
char LastIntoPlace(const std::string& stepLog, const std::string& targetPath) {
    char last = '?';
    const std::string onto = " to " + targetPath;
    for (const std::string& line : mvtest::LinesOf(stepLog)) {
        if (line.size() > onto.size() && line.compare(line.size() - onto.size(), onto.size(), onto) == 0 &&
            line.find(" rename ") == 1) {
            last = line[0];
        }
    }
    return last;
}

enum class Finishing : uint8_t {
    FirstRunFirst,
    SecondRunFirst,
    SecondRunKilled,  // where it is held, once the first has finished
};

const char* Described(Finishing finishing) {
    switch (finishing) {
        case Finishing::FirstRunFirst:
            return ", the first let go first";
        case Finishing::SecondRunFirst:
            return ", the second let go first";
        case Finishing::SecondRunKilled:
            return ", the first let go, the second killed";
    }
    return "";
}

// The runs for one pause of each and one order; false once the first run
// no longer reaches its pause (every interleaving has been tried), or the
// second no longer reaches its own (in `secondPaused`).
bool Interleave(Target target, uint32_t firstPause, uint32_t secondPause, Finishing finishing, bool& secondPaused) {
    SCOPED_TRACE("first run held before call " + std::to_string(firstPause) + ", second before call " +
                 std::to_string(secondPause) + Described(finishing));
    TempDirectory directory{"mvtest-saves", mvtest::TempPlace::Memory};
    TempDirectory logs{"mvtest-saves", mvtest::TempPlace::Memory};
    const std::string stepLog = logs.File("steps");
    const Record old = RecordOf(target, 'O');
    directory.Write(FileName(target), old.bytes);
    const Record first = RecordOf(target, 'A');
    const Record second = RecordOf(target, 'B');

    HeldSave a(target, directory, stepLog, first, firstPause);
    const char firstWord = a.NextWord();
    if (firstWord != mvtest::kPaused) {
        EXPECT_EQ(firstWord, kSaved);
        EXPECT_TRUE(a.EndedAs(false));
        secondPaused = false;
        return false;
    }
    HeldSave b(target, directory, stepLog, second, secondPause);
    const char secondWord = b.NextWord();
    secondPaused = secondWord == mvtest::kPaused;
    const bool killed = finishing == Finishing::SecondRunKilled && secondPaused;
    char firstEnd = '?';
    char secondEnd = secondPaused ? '?' : secondWord;
    if (finishing == Finishing::SecondRunFirst && secondPaused) {
        b.Resume();
        secondEnd = b.NextWord();
        a.Resume();
        firstEnd = a.NextWord();
    } else {
        a.Resume();
        firstEnd = a.NextWord();
        if (killed) {
            b.Kill();
        } else if (secondPaused) {
            b.Resume();
            secondEnd = b.NextWord();
        }
    }
    EXPECT_TRUE(a.EndedAs(false));
    EXPECT_TRUE(b.EndedAs(killed));

    // Each run told the truth: both saved (but one killed, which said
    // nothing), and the file holds, whole, the record of the one whose file
    // took its place last.
    EXPECT_EQ(firstEnd, kSaved);
    if (!killed) {
        EXPECT_EQ(secondEnd, kSaved);
    }
    const char last = LastIntoPlace(stepLog, directory.File(FileName(target)));
    EXPECT_TRUE(last == 'A' || last == 'B') << "no rename into place in the log";
    const std::vector<uint8_t> held = directory.Read(FileName(target));
    EXPECT_EQ(held, last == 'A' ? first.bytes : second.bytes)
        << "the file holds " << held.size() << " bytes, its first " << (held.empty() ? -1 : int{held[0]});
    if (!killed) {
        EXPECT_EQ(directory.Names(), std::vector<std::string>{FileName(target)});
        return !::testing::Test::HasFailure();
    }
    // The killed run may have left its new file; the next save takes it for
    // the leftover it is, and leaves nothing behind.
    const Record third = RecordOf(target, 'C');
    HeldSave c(target, directory, stepLog, third, 0);
    EXPECT_EQ(c.NextWord(), kSaved);
    EXPECT_TRUE(c.EndedAs(false));
    EXPECT_EQ(directory.Read(FileName(target)), third.bytes);
    EXPECT_EQ(directory.Names(), std::vector<std::string>{FileName(target)});
    return !::testing::Test::HasFailure();
}

void EveryInterleaving(Target target) {
    uint32_t interleavings = 0;
    for (uint32_t firstPause = 1;; ++firstPause) {
        bool reached = true;
        for (uint32_t secondPause = 1; reached; secondPause += kSecondPauseStride) {
            for (const Finishing finishing :
                 {Finishing::FirstRunFirst, Finishing::SecondRunFirst, Finishing::SecondRunKilled}) {
                bool secondPaused = false;
                const bool firstPaused = Interleave(target, firstPause, secondPause, finishing, secondPaused);
                if (::testing::Test::HasFailure()) return;
                if (!firstPaused) {
                    // Past the first run's last call: every pause has been tried.
                    EXPECT_GT(interleavings, 0u);
                    ::testing::Test::RecordProperty("interleavings", static_cast<int>(interleavings));
                    ::testing::Test::RecordProperty("calls of a save", static_cast<int>(firstPause - 1));
                    return;
                }
                ++interleavings;
                // A second run that ends before its pause is let go the same
                // whichever order was asked: once is enough.
                reached = secondPaused;
                if (!reached) break;
            }
        }
    }
}

TEST(ConcurrentSaves, TwoSavesOfOneDescriptionEachPutOneWholeRecordInPlace) { EveryInterleaving(Target::Description); }

TEST(ConcurrentSaves, TwoWritesOfThePermanentChoicesEachPutOneWholeBlockInPlace) { EveryInterleaving(Target::Choices); }

}  // namespace
