// Directory searches, services 4Eh (find first) and 4Fh (find next).
//
// Find first reads the host directory once, in the host's order, and keeps
// the names it found in a small table of the kernel; the disk transfer
// area's 21 reserved bytes hold the search template, the attribute, and the
// table slot with the serial number of that search. Find next checks them
// before it trusts them: a DTA that is garbage, or whose search has ended or
// was pushed out of the table by newer ones, ends with error 12h.
//
// Only host names that are valid 8.3 names are found, in upper case; of
// two host names that differ only in case, only the first is found.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/dos/names.h"
#include "pc/dos/resolver.h"
#include "pc/dos/services.h"
#include "pc/dos/timestamp.h"

namespace pc {

// Searches kept at once; the least recently used one makes room.
inline constexpr std::size_t kSearchSlots = 8;

class DosFinder {
public:
    explicit DosFinder(DosPathResolver& resolver);

    // `pattern` was parsed for a search (its last component may hold
    // wildcards). Attribute 0 finds normal files, read-only and archive
    // ones included; the hidden, system and directory bits widen the
    // search; 08h alone looks for the volume label, which no drive has.
    DosResult<uint16_t> First(const DosPath& pattern, uint8_t attributes, DiskTransferArea& area,
                              CriticalCondition& condition);
    DosResult<uint16_t> Next(DiskTransferArea& area);

private:
    struct Found {
        char name[kShortNameBytes] = {};
        uint8_t attribute = 0;
        DosTimestamp stamp{};
        uint32_t size = 0;
    };
    struct Search {
        bool active = false;
        uint32_t serial = 0;
        uint64_t lastUse = 0;
        std::vector<Found> found;
        std::size_t next = 0;
    };
    struct Candidate {
        FcbName fcb{};
        char name[kShortNameBytes] = {};
        uint32_t index = 0;  // position in the host's listing
        host::FileStatus status{};
    };

    // Fills matches_ from the host directory: 0, or a DOS error when it
    // cannot be read.
    [[nodiscard]] uint16_t Collect(const std::string& directory, const FcbName& searchTemplate, uint8_t attributes,
                                   char drive, CriticalCondition& condition);
    std::size_t TakeSlot();

    DosPathResolver& resolver_;
    std::array<Search, kSearchSlots> searches_{};
    uint32_t nextSerial_ = 1;
    uint64_t useClock_ = 0;
    // Working room kept between searches.
    std::vector<Candidate> candidates_;
    std::vector<Found> matches_;
};

}  // namespace pc
