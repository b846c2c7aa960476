#include "pc/dos/find.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "pc/dos/host_faults.h"

namespace pc {
namespace {

// The layout of the DTA's reserved bytes (DOS's own layout puts the drive
// and the template first as well).
constexpr std::size_t kStateDrive = 0;       // byte: drive, 1 = A
constexpr std::size_t kStateTemplate = 1;    // 11 bytes: the search template
constexpr std::size_t kStateAttribute = 12;  // byte: the search attribute
constexpr std::size_t kStateSlot = 13;       // word: table slot, kSearchOver when none
constexpr std::size_t kStateSerial = 15;     // double word: serial number of the search
constexpr std::size_t kStateCheck = 19;      // word: check of bytes 0-18
constexpr std::size_t kStateBytes = sizeof(DiskTransferArea::searchState);
static_assert(kStateCheck + 2 == kStateBytes, "the search state fills the 21 reserved bytes");
static_assert(kStateTemplate + kFcbLength == kStateAttribute, "the template is 11 bytes");

constexpr uint16_t kSearchOver = 0xFFFF;
// Must not be zero: a zeroed DTA would then compute a check of 0, match its stored 0 and pass.
// Rotating a nonzero seed never yields 0.
constexpr uint16_t kCheckSeed = 0xD05A;
constexpr uint8_t kIgnoredSearchBits = kAttributeReadOnly | kAttributeArchive;
constexpr uint64_t kLargestDosSize = 0xFFFFFFFFu;
constexpr char kHiddenPrefix = '.';

// Rotates the sum left by one before mixing in each byte, so that swapped bytes change the result
// too. With drive C the first round turns D05Ah into A0B5h, then xor 3 gives A0B6h.
uint16_t StateCheck(const uint8_t* state) {
    uint16_t check = kCheckSeed;
    for (std::size_t i = 0; i < kStateCheck; ++i) {
        check = static_cast<uint16_t>((check << 1 | check >> 15) ^ state[i]);
    }
    return check;
}

// Low byte first, one byte at a time, because the slot, serial and check lie at odd offsets where
// a direct word store would be misaligned.
void PutWord(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

uint16_t GetWord(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

void WriteState(DiskTransferArea& area, char drive, const FcbName& searchTemplate, uint8_t attributes, uint16_t slot,
                uint32_t serial) {
    uint8_t* state = area.searchState;
    state[kStateDrive] = static_cast<uint8_t>(drive - 'A' + 1);
    std::memcpy(state + kStateTemplate, searchTemplate.text, kFcbLength);
    state[kStateAttribute] = attributes;
    PutWord(state + kStateSlot, slot);
    PutWord(state + kStateSerial, static_cast<uint16_t>(serial));
    PutWord(state + kStateSerial + 2, static_cast<uint16_t>(serial >> 16));
    // Last, since the check covers all the bytes stored above.
    PutWord(state + kStateCheck, StateCheck(state));
}

// Renewing the check keeps the state valid, so a later Next gets as far as the slot test and stops
// there: FFFFh is never below kSearchSlots.
void EndState(DiskTransferArea& area) {
    PutWord(area.searchState + kStateSlot, kSearchOver);
    PutWord(area.searchState + kStateCheck, StateCheck(area.searchState));
}

uint8_t EntryAttributes(const std::string& name, const host::FileStatus& status) {
    uint8_t attributes = status.isDirectory ? kAttributeDirectory : kAttributeArchive;
    if (!status.isDirectory && status.readOnly) attributes |= kAttributeReadOnly;
    if (!name.empty() && name.front() == kHiddenPrefix) attributes |= kAttributeHidden;
    return attributes;
}

// DOS finds an entry when its hidden, system, directory and volume bits are
// all among those searched for.
bool AttributesAllowed(uint8_t entry, uint8_t searched) {
    // What is left are entry bits the caller did not ask for. A hidden directory searched for with
    // the directory bit alone keeps its hidden bit and is refused; a read-only file passes any
    // search.
    return (entry & static_cast<uint8_t>(~kIgnoredSearchBits) & static_cast<uint8_t>(~searched)) == 0;
}

bool SameFcb(const FcbName& left, const FcbName& right) { return std::memcmp(left.text, right.text, kFcbLength) == 0; }

void Fill(DiskTransferArea& area, const char* name, uint8_t attribute, DosTimestamp stamp, uint32_t size) {
    area.attribute = attribute;
    area.time = stamp.time;
    area.date = stamp.date;
    area.size = size;
    std::memset(area.name, 0, sizeof(area.name));
    std::memcpy(area.name, name, kShortNameBytes);
    area.name[sizeof(area.name) - 1] = '\0';
}

}  // namespace

DosFinder::DosFinder(DosPathResolver& resolver) : resolver_(resolver) {}

DosFinder::Verdict DosFinder::Judge(Search& search, const std::string& hostName, Found& found) {
    char shortName[kShortNameBytes];
    if (!MakeShortName(hostName, shortName)) return Verdict::Other;
    const FcbName fcb = ShortNameToFcb(shortName);
    if (!MatchesTemplate(search.searchTemplate, fcb)) return Verdict::Other;
    // Only the names that match are looked at on the disk.
    host::FileStatus status;
    if (resolver_.Files().Status(JoinHostPath(search.directory, hostName), status) != 0) return Verdict::Other;
    if (!status.isRegular && !status.isDirectory) return Verdict::Other;
    // Of names equal but for case, the first in the host's order stays,
    // even when the search does not show it.
    if (!search.met.emplace(fcb.text, kFcbLength).second) return Verdict::Passed;
    const uint8_t entryAttributes = EntryAttributes(hostName, status);
    if (!AttributesAllowed(entryAttributes, search.attributes)) return Verdict::Passed;
    resolver_.NoteShown(search.directory, shortName, hostName);
    std::memcpy(found.name, shortName, kShortNameBytes);
    found.attribute = entryAttributes;
    found.stamp = PackDosTimestamp(status.modified);
    const uint64_t size = status.isDirectory ? 0 : status.size;
    found.size = static_cast<uint32_t>(size > kLargestDosSize ? kLargestDosSize : size);
    return Verdict::Shown;
}

int DosFinder::ReadOn(Search& search, Found& found) {
    const bool single = IsSingleName(search.searchTemplate);
    std::string name;
    for (;;) {
        const int read = search.stream->Next(name);
        if (read <= 0) return read;
        const Verdict verdict = Judge(search, name, found);
        if (verdict == Verdict::Shown) return 1;
        // The first of a single name's names decides.
        if (verdict == Verdict::Passed && single) return 0;
    }
}

int DosFinder::FindSingle(Search& search, std::string_view givenName, Found& found) {
    char shortName[kShortNameBytes];
    FcbToShortName(search.searchTemplate, shortName);
    // A template that no 8.3 name has (a blank inside a field, say) finds
    // nothing, and the directory need not be read to know it.
    char asName[kShortNameBytes];
    if (!MakeShortName(HostTextOf(shortName), asName) || !SameFcb(ShortNameToFcb(asName), search.searchTemplate)) {
        return 0;
    }
    std::string lower(shortName);
    for (char& c : lower) c = DosLowerCase(c);
    // The forms a path's look-up tries, in its order.
    const std::string forms[] = {HostTextOf(givenName), HostTextOf(shortName), HostTextOf(lower)};
    for (std::size_t i = 0; i < std::size(forms); ++i) {
        if (std::find(forms, forms + i, forms[i]) != forms + i) continue;
        const Verdict verdict = Judge(search, forms[i], found);
        if (verdict != Verdict::Other) return verdict == Verdict::Shown ? 1 : 0;
    }
    if (const int opened = resolver_.Files().OpenDirectory(search.directory, search.stream); opened != 0) {
        return opened;
    }
    return ReadOn(search, found);
}

// Only picks a slot; First fills it. When all are active the oldest lastUse loses its search,
// whose DTA then fails the serial comparison in Next.
std::size_t DosFinder::TakeSlot() {
    std::size_t chosen = 0;
    for (std::size_t slot = 0; slot < kSearchSlots; ++slot) {
        if (!searches_[slot].active) return slot;
        if (searches_[slot].lastUse < searches_[chosen].lastUse) chosen = slot;
    }
    return chosen;
}

void DosFinder::EndSearch(Search& search) {
    search.active = false;
    search.stream.reset();
    search.directory.clear();
    // Given back, not only emptied: a long search's table goes with it.
    std::unordered_set<std::string>().swap(search.met);
}

DosResult<uint16_t> DosFinder::First(const DosPath& pattern, uint8_t attributes, DiskTransferArea& area,
                                     CriticalCondition& condition) {
    FcbName searchTemplate;
    std::memset(searchTemplate.text, kFcbPadding, kFcbLength);
    WriteState(area, pattern.drive, searchTemplate, attributes, kSearchOver, 0);

    if (pattern.IsRoot() || pattern.trailingSeparator) {
        // No name to look for: the directory must be there, and nothing
        // matches an empty name.
        ResolvedPath resolved;
        if (const uint16_t error = resolver_.Resolve(pattern, Intent::Read, resolved, condition); error != 0) {
            return {0, error};
        }
        if (!resolved.exists || !resolved.status.isDirectory) return {0, kDosPathNotFound};
        return {0, kDosNoMoreFiles};
    }

    Search search;
    const uint16_t unreachable = resolver_.ResolveDirectory(pattern, Intent::Read, search.directory, condition);
    if (unreachable != 0) return {0, unreachable};
    if (!MakeSearchTemplate(pattern.FinalComponent(), searchTemplate)) return {0, kDosFileNotFound};
    WriteState(area, pattern.drive, searchTemplate, attributes, kSearchOver, 0);
    if ((attributes & static_cast<uint8_t>(~kIgnoredSearchBits)) == kAttributeVolumeLabel) {
        return {0, kDosNoMoreFiles};  // only the volume label is looked for, and there is none
    }
    search.drive = pattern.drive;
    search.searchTemplate = searchTemplate;
    search.attributes = attributes;

    Found found;
    if (IsSingleName(searchTemplate)) {
        // One name at most, so no slot: the state says the search is over.
        const int single = FindSingle(search, pattern.FinalComponent(), found);
        if (single < 0) return {0, PathLookupError(single, pattern.drive, Intent::Read, condition)};
        if (single == 0) return {0, kDosNoMoreFiles};
        Fill(area, found.name, found.attribute, found.stamp, found.size);
        return {0, 0};
    }

    if (const int opened = resolver_.Files().OpenDirectory(search.directory, search.stream); opened != 0) {
        return {0, PathLookupError(opened, pattern.drive, Intent::Read, condition)};
    }
    const int read = ReadOn(search, found);
    if (read < 0) return {0, PathLookupError(read, pattern.drive, Intent::Read, condition)};
    if (read == 0) return {0, kDosNoMoreFiles};
    Fill(area, found.name, found.attribute, found.stamp, found.size);

    // The directory goes on: the search keeps its place in a slot, taken
    // only now, so that one that finds nothing pushes none out.
    const std::size_t slot = TakeSlot();
    Search& kept = searches_[slot];
    EndSearch(kept);
    kept = std::move(search);
    kept.active = true;
    kept.serial = nextSerial_++;
    if (nextSerial_ == 0) nextSerial_ = 1;
    kept.lastUse = ++useClock_;
    WriteState(area, pattern.drive, searchTemplate, attributes, static_cast<uint16_t>(slot), kept.serial);
    return {0, 0};
}

DosResult<uint16_t> DosFinder::Next(DiskTransferArea& area, CriticalCondition& condition) {
    const uint8_t* state = area.searchState;
    if (GetWord(state + kStateCheck) != StateCheck(state)) return {0, kDosNoMoreFiles};
    const uint16_t slot = GetWord(state + kStateSlot);
    if (slot >= kSearchSlots) return {0, kDosNoMoreFiles};
    const uint32_t serial = static_cast<uint32_t>(GetWord(state + kStateSerial)) |
                            static_cast<uint32_t>(GetWord(state + kStateSerial + 2)) << 16;
    Search& search = searches_[slot];
    if (!search.active || search.serial != serial) {
        EndState(area);
        return {0, kDosNoMoreFiles};
    }
    Found found;
    const int read = ReadOn(search, found);
    if (read > 0) {
        Fill(area, found.name, found.attribute, found.stamp, found.size);
        search.lastUse = ++useClock_;
        return {0, 0};
    }
    uint16_t error = kDosNoMoreFiles;
    if (read < 0) {
        error = PathLookupError(read, search.drive, Intent::Read, condition);
        if (condition.raised) return {0, error};  // kept as it is, for a retry
    }
    // The end of the directory, or one that cannot be read on: the slot is
    // free for the next search.
    EndSearch(search);
    EndState(area);
    return {0, error};
}

}  // namespace pc
