/*
 * Turns an Outcome into a flat run of bytes and back. EncodeOutcome puts the fields out through
 * Writer and DecodeOutcome takes them in through Reader, in the same fixed order; the bytes carry
 * no field names, so a field added or moved on one side must be added or moved at the same place
 * on the other. Numbers go lowest byte first, and texts, cells and lists have their length in
 * front. The first value that is missing or out of range makes decoding return false, and the
 * outcome may then be partly filled.
 */
#include "tests/support/outcome_wire.h"

#include <cstdint>
#include <map>
#include <string>

namespace mvtest {
namespace {

// Marks the start of a report, so that stray bytes are not taken for one.
constexpr uint32_t kReportMagic = 0x4D56524Fu;  // "MVRO"
// Upper bound of any count in a report, against a damaged length.
constexpr uint32_t kMaxCount = 1u << 24;

// Writing puts no limit on lengths: a text or list beyond kMaxCount is encoded, but Reader refuses
// it.
class Writer {
public:
    void U8(uint8_t value) { bytes_.push_back(value); }
    void U32(uint32_t value) {
        // 258 (0x102) goes out as 02 01 00 00, whatever the host's byte order.
        for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Bytes(const uint8_t* data, std::size_t size) {
        U32(static_cast<uint32_t>(size));
        bytes_.insert(bytes_.end(), data, data + size);
    }
    void String(const std::string& text) { Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }
    void Strings(const std::vector<std::string>& texts) {
        U32(static_cast<uint32_t>(texts.size()));
        for (const std::string& text : texts) String(text);
    }
    // Of the frame, six bytes travel after the cells: the cursor's place and look, then monochrome
    // and blink. Other fields keep their defaults in Reader::Screen, save rows, which it fills
    // from the row count.
    void Screen(const mvtest::Screen& screen) {
        U32(screen.Rows());
        Bytes(screen.Cells().data(), screen.Cells().size());
        const host::Frame& frame = screen.Cursor();
        U8(frame.cursorRow);
        U8(frame.cursorColumn);
        U8(frame.cursorVisible ? 1 : 0);
        U8(frame.cursorUnderline ? 1 : 0);
        U8(frame.monochrome ? 1 : 0);
        U8(frame.blink ? 1 : 0);
    }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// Keeps a reference, so the bytes must outlive the reader. at_ never passes the size, which is why
// the subtractions below cannot wrap; a read past the end is refused before at_ moves.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    bool U8(uint8_t& value) {
        if (bytes_.size() - at_ < 1) return false;
        value = bytes_[at_++];
        return true;
    }
    bool U32(uint32_t& value) {
        if (bytes_.size() - at_ < 4) return false;
        value = 0;
        // Widened before the shift, as a byte promoted to int could reach the sign bit when
        // shifted by 24.
        for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes_[at_++]) << (8 * i);
        return true;
    }
    bool I32(int32_t& value) {
        uint32_t raw = 0;
        if (!U32(raw)) return false;
        value = static_cast<int32_t>(raw);
        return true;
    }
    // Without the limit a damaged count of 0xFFFFFFFF would have Strings allocate that many texts
    // before the first is read.
    bool Count(uint32_t& count) { return U32(count) && count <= kMaxCount; }
    bool Bytes(std::vector<uint8_t>& data) {
        uint32_t size = 0;
        if (!Count(size) || bytes_.size() - at_ < size) return false;
        data.assign(bytes_.begin() + static_cast<long>(at_), bytes_.begin() + static_cast<long>(at_ + size));
        at_ += size;
        return true;
    }
    bool String(std::string& text) {
        std::vector<uint8_t> data;
        if (!Bytes(data)) return false;
        text.assign(data.begin(), data.end());
        return true;
    }
    bool Strings(std::vector<std::string>& texts) {
        uint32_t count = 0;
        if (!Count(count)) return false;
        texts.assign(count, std::string());
        for (std::string& text : texts) {
            if (!String(text)) return false;
        }
        return true;
    }
    bool Screen(mvtest::Screen& screen) {
        uint32_t rows = 0;
        std::vector<uint8_t> cells;
        host::Frame frame;
        uint8_t flags[4] = {};
        // Rows above 0xFFFF are refused because the casts below would drop the high bits: 65561
        // would pass as 25.
        if (!U32(rows) || rows > 0xFFFF || !Bytes(cells) || !U8(frame.cursorRow) || !U8(frame.cursorColumn)) {
            return false;
        }
        for (uint8_t& flag : flags) {
            if (!U8(flag)) return false;
        }
        frame.cursorVisible = flags[0] != 0;
        frame.cursorUnderline = flags[1] != 0;
        frame.monochrome = flags[2] != 0;
        frame.blink = flags[3] != 0;
        frame.rows = static_cast<uint16_t>(rows);
        screen = mvtest::Screen(static_cast<uint16_t>(rows), std::move(cells), frame);
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    const std::vector<uint8_t>& bytes_;
    std::size_t at_ = 0;
};

// A count for each snapshot.
void PutCounts(Writer& out, const std::map<std::string, uint32_t>& counts) {
    out.U32(static_cast<uint32_t>(counts.size()));
    // The map runs in name order, so equal counts give equal bytes.
    for (const auto& [name, value] : counts) {
        out.String(name);
        out.U32(value);
    }
}

bool GetCounts(Reader& in, std::map<std::string, uint32_t>& counts) {
    uint32_t count = 0;
    if (!in.Count(count)) return false;
    counts.clear();
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        uint32_t value = 0;
        if (!in.String(name) || !in.U32(value)) return false;
        // A name that comes twice keeps its last value.
        counts[name] = value;
    }
    return true;
}

}  // namespace

std::vector<uint8_t> EncodeOutcome(const Outcome& outcome) {
    Writer out;
    out.U32(kReportMagic);
    out.U8(static_cast<uint8_t>(outcome.end));
    out.I32(outcome.exitCode);
    out.I32(outcome.signal);
    out.U32(outcome.bells);
    out.String(outcome.exec.hostPath);
    out.Strings(outcome.exec.arguments);
    out.Strings(outcome.exec.environment);
    out.Screen(outcome.last);
    out.U32(static_cast<uint32_t>(outcome.snapshots.size()));
    for (const auto& [name, screen] : outcome.snapshots) {
        out.String(name);
        out.Screen(screen);
    }
    PutCounts(out, outcome.fileLookups);
    PutCounts(out, outcome.directoryNamesRead);
    out.U32(static_cast<uint32_t>(outcome.speaker.size()));
    for (const auto& [name, speaker] : outcome.speaker) {
        out.String(name);
        out.U32(speaker.tones);
        out.U32(speaker.divisor);
    }
    return out.Take();
}

bool DecodeOutcome(const std::vector<uint8_t>& bytes, Outcome& outcome) {
    Reader in(bytes);
    uint32_t magic = 0;
    uint8_t end = 0;
    int32_t exitCode = 0;
    int32_t signal = 0;
    uint32_t bells = 0;
    // Evaluation runs left to right and stops at the first failure, so the reads keep the written
    // order. Hung is the upper bound for end: an enumerator placed after it would be refused until
    // this test is changed.
    if (!in.U32(magic) || magic != kReportMagic || !in.U8(end) || end > static_cast<uint8_t>(Outcome::End::Hung) ||
        !in.I32(exitCode) || !in.I32(signal) || !in.U32(bells) || !in.String(outcome.exec.hostPath) ||
        !in.Strings(outcome.exec.arguments) || !in.Strings(outcome.exec.environment) || !in.Screen(outcome.last)) {
        return false;
    }
    outcome.end = static_cast<Outcome::End>(end);
    outcome.exitCode = exitCode;
    outcome.signal = signal;
    outcome.bells = bells;
    uint32_t count = 0;
    if (!in.Count(count)) return false;
    outcome.snapshots.clear();
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        Screen screen;
        if (!in.String(name) || !in.Screen(screen)) return false;
        outcome.snapshots[name] = std::move(screen);
    }
    if (!GetCounts(in, outcome.fileLookups) || !GetCounts(in, outcome.directoryNamesRead)) return false;
    if (!in.Count(count)) return false;
    outcome.speaker.clear();
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        uint32_t tones = 0;
        uint32_t divisor = 0;
        // The divisor travels as 32 bits but is kept in 16; without the test 65536 would turn into
        // 0.
        if (!in.String(name) || !in.U32(tones) || !in.U32(divisor) || divisor > UINT16_MAX) return false;
        outcome.speaker[name] = {tones, static_cast<uint16_t>(divisor)};
    }
    // Bytes left over mean the report does not match this layout, so it is refused although the
    // fields were read.
    return in.AtEnd();
}

}  // namespace mvtest
