/*
 * Answers a find first by building the whole list of matches at once, then hands them out one call
 * at a time. First resolves the directory, and Collect turns its entries into matches_; the front
 * match fills the DTA, and if more remain the list moves into a slot of searches_. Next has only
 * the DTA to go by: the slot and serial in its reserved bytes lead back to that list. WriteState
 * and EndState both finish by renewing the check word over those bytes, without which Next refuses
 * the area.
 */
#include "pc/dos/find.h"

#include <algorithm>
#include <cstring>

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

}  // namespace

DosFinder::DosFinder(DosPathResolver& resolver) : resolver_(resolver) {}

uint16_t DosFinder::Collect(const std::string& directory, const FcbName& searchTemplate, uint8_t attributes, char drive,
                            CriticalCondition& condition) {
    candidates_.clear();
    // Needed for more than the last search's results: after First swaps, matches_ holds the old
    // list of the slot it took.
    matches_.clear();
    const std::vector<std::string>* listing = nullptr;
    const int listed = resolver_.ListedNames(directory, listing);
    if (listed != 0) return PathLookupError(listed, drive, Intent::Read, condition);
    const std::vector<std::string>& names = *listing;

    // Names first, which costs nothing; only the names that match are looked
    // at on the disk, so a search for one file in a directory of thousands
    // stays cheap.
    const std::vector<DosPathResolver::ShortForm>& forms = resolver_.ListedShortForms();
    for (const uint32_t position : resolver_.ListedFormsMatching(searchTemplate)) {
        const DosPathResolver::ShortForm& form = forms[position];
        Candidate candidate;
        std::memcpy(candidate.name, form.name, kShortNameBytes);
        candidate.fcb = form.fcb;
        // An entry whose status cannot be read is left out and the search goes on. It is dropped
        // before duplicates are removed, so it cannot hide a twin that differs only in case.
        if (resolver_.Files().Status(JoinHostPath(directory, names[form.index]), candidate.status) != 0) continue;
        if (!candidate.status.isRegular && !candidate.status.isDirectory) continue;
        candidate.index = form.index;
        candidates_.push_back(candidate);
    }
    // Of names equal but for case, the first in the host's order stays.
    const auto byNameThenOrder = [](const Candidate& left, const Candidate& right) {
        const int order = std::memcmp(left.fcb.text, right.fcb.text, kFcbLength);
        return order != 0 ? order < 0 : left.index < right.index;
    };
    const auto sameName = [](const Candidate& left, const Candidate& right) {
        return std::memcmp(left.fcb.text, right.fcb.text, kFcbLength) == 0;
    };
    // std::unique drops only neighbours and keeps the first of them, hence the sort by name with
    // the host position as tie-break; the sort after it restores the host's order. Attributes are
    // tested only later: if directory "Data" precedes file "DATA", a search with attribute 0 finds
    // neither.
    std::sort(candidates_.begin(), candidates_.end(), byNameThenOrder);
    candidates_.erase(std::unique(candidates_.begin(), candidates_.end(), sameName), candidates_.end());
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Candidate& left, const Candidate& right) { return left.index < right.index; });

    for (const Candidate& candidate : candidates_) {
        const uint8_t entryAttributes = EntryAttributes(names[candidate.index], candidate.status);
        if (!AttributesAllowed(entryAttributes, attributes)) continue;
        Found found;
        std::memcpy(found.name, candidate.name, kShortNameBytes);
        found.attribute = entryAttributes;
        found.stamp = PackDosTimestamp(candidate.status.modified);
        const uint64_t size = candidate.status.isDirectory ? 0 : candidate.status.size;
        // Capped rather than cut to 32 bits: a file of 5 GiB shows FFFFFFFFh, where a plain cast
        // would show 1 GiB.
        found.size = static_cast<uint32_t>(size > kLargestDosSize ? kLargestDosSize : size);
        matches_.push_back(found);
    }
    return 0;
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

namespace {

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

DosResult<uint16_t> DosFinder::First(const DosPath& pattern, uint8_t attributes, DiskTransferArea& area,
                                     CriticalCondition& condition) {
    FcbName searchTemplate;
    std::memset(searchTemplate.text, ' ', kFcbLength);
    // Stored before anything can fail, so that after any error return a Next on this area ends at
    // once instead of continuing an earlier search.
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

    std::string directory;
    const uint16_t unreachable = resolver_.ResolveDirectory(pattern, Intent::Read, directory, condition);
    if (unreachable != 0) return {0, unreachable};
    if (!MakeSearchTemplate(pattern.FinalComponent(), searchTemplate)) return {0, kDosFileNotFound};
    WriteState(area, pattern.drive, searchTemplate, attributes, kSearchOver, 0);
    // Read-only and archive bits are masked off first, so 09h still counts as a label search,
    // while 18h also asks for directories and goes on to Collect.
    if ((attributes & static_cast<uint8_t>(~kIgnoredSearchBits)) == kAttributeVolumeLabel) {
        return {0, kDosNoMoreFiles};  // only the volume label is looked for, and there is none
    }
    const uint16_t unreadable = Collect(directory, searchTemplate, attributes, pattern.drive, condition);
    if (unreadable != 0) return {0, unreadable};
    if (matches_.empty()) return {0, kDosNoMoreFiles};

    const Found& first = matches_.front();
    Fill(area, first.name, first.attribute, first.stamp, first.size);
    // A single match takes no slot and so pushes out no other search; the state stored above
    // already says the search is over.
    if (matches_.size() > 1) {
        const std::size_t slot = TakeSlot();
        Search& search = searches_[slot];
        search.found.swap(matches_);
        search.next = 1;
        search.active = true;
        search.serial = nextSerial_++;
        // Serial 0 is what First stores for a search without a slot, so the counter wraps from
        // FFFFFFFFh to 1.
        if (nextSerial_ == 0) nextSerial_ = 1;
        search.lastUse = ++useClock_;
        WriteState(area, pattern.drive, searchTemplate, attributes, static_cast<uint16_t>(slot), search.serial);
    }
    return {0, 0};
}

// The position is kept in the slot, not in the DTA, so copies of one DTA all advance the same
// search.
DosResult<uint16_t> DosFinder::Next(DiskTransferArea& area) {
    const uint8_t* state = area.searchState;
    if (GetWord(state + kStateCheck) != StateCheck(state)) return {0, kDosNoMoreFiles};
    const uint16_t slot = GetWord(state + kStateSlot);
    if (slot >= kSearchSlots) return {0, kDosNoMoreFiles};
    const uint32_t serial = static_cast<uint32_t>(GetWord(state + kStateSerial)) |
                            static_cast<uint32_t>(GetWord(state + kStateSerial + 2)) << 16;
    Search& search = searches_[slot];
    // Only the DTA is marked as ended; the slot may by now belong to a newer search and must stay
    // as it is.
    if (!search.active || search.serial != serial || search.next >= search.found.size()) {
        EndState(area);
        return {0, kDosNoMoreFiles};
    }
    const Found& found = search.found[search.next++];
    Fill(area, found.name, found.attribute, found.stamp, found.size);
    search.lastUse = ++useClock_;
    // With three matches, First gives one and sets next to 1; the second Next raises it to 3,
    // still succeeds and frees the slot, and the third reports no more files. Fill has to come
    // before the clear, which destroys the entry that found refers to.
    if (search.next == search.found.size()) {
        // The last one is given: the slot is free for the next search.
        search.active = false;
        search.found.clear();
        EndState(area);
    }
    return {0, 0};
}

}  // namespace pc
