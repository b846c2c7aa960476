// Directory searches, services 4Eh (find first) and 4Fh (find next).
//
// A search reads its host directory as a stream, in the host's order: find
// first reads up to the first name that matches, find next goes on from
// there, and the stream stays open in a small table of the kernel between
// them. The disk transfer area's 21 reserved bytes hold the search
// template, the attribute, and the table slot with the serial number of
// that search. Find next checks them before it trusts them: a DTA that is
// garbage, or whose search has ended or was pushed out of the table by
// newer ones, ends with error 12h.
//
// Only host names that are valid 8.3 names are found, in upper case; of
// two host names that differ only in case, only the first in the host's
// order is found. A search keeps the 8.3 names it has met for that rule and
// nothing else of the directory, so that what it holds never grows with the
// directory, only with what it has matched.
//
// A name without wildcards is looked up as a path is (as given, in upper
// and in lower case, with a status each), so that a program that tests for
// one file again and again does not read the directory each time the file
// is there; only when none of those is there is the directory read, up to
// the first name of any case.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "pc/dos/names.h"
#include "pc/dos/resolver.h"
#include "pc/dos/services.h"
#include "pc/dos/timestamp.h"
#include "pc/host_file_system.h"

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
    // A directory that fails to read part-way is reported as find first
    // reports it (a critical condition raised into `condition` leaves the
    // search where it was, for a retry).
    DosResult<uint16_t> Next(DiskTransferArea& area, CriticalCondition& condition);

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
        char drive = 'C';
        FcbName searchTemplate{};
        uint8_t attributes = 0;
        std::string directory;  // on the host
        std::unique_ptr<host::DirectoryStream> stream;
        // The 11-character forms of the names met that match the template:
        // a later name of the same form is the same name in another case.
        std::unordered_set<std::string> met;
    };
    // What a host name is to a search.
    enum class Verdict : uint8_t {
        Other,   // none of its names: not 8.3, not matching, not there, neither file nor directory
        Passed,  // one of its names, but one it does not show (its attributes, or a case met before)
        Shown,   // one it shows
    };
    // `hostName` in the search's directory as the search sees it; `found`
    // filled when it is Shown. The 8.3 form of each of its names is noted.
    [[nodiscard]] Verdict Judge(Search& search, const std::string& hostName, Found& found);
    // Reads `search`'s stream on to its next name it shows: 1 with `found`
    // filled, 0 at the end of the directory (or, for a single name, at the
    // first of its names when that is not shown), or a negative host error.
    [[nodiscard]] int ReadOn(Search& search, Found& found);
    // A template without wildcards names one name: the first of its names
    // decides. 1 with `found` filled, 0 for nothing, or a negative host
    // error.
    [[nodiscard]] int FindSingle(Search& search, std::string_view givenName, Found& found);
    std::size_t TakeSlot();
    // Closes the search's stream and frees its slot.
    static void EndSearch(Search& search);

    DosPathResolver& resolver_;
    std::array<Search, kSearchSlots> searches_{};
    uint32_t nextSerial_ = 1;
    uint64_t useClock_ = 0;
};

}  // namespace pc
