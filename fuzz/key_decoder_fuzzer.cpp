// The terminal input decoder on any bytes, cut into chunks that arrive with
// time between them; and every key the host knows, sent as terminals send
// it, given back.
//
// Input, read twice. First as a sequence of chunks, each a header byte (low
// 5 bits: the chunk's length; high 3 bits: how long after the previous chunk
// it arrives, from nothing to past every timeout) and its bytes. Then as
// records of five bytes, each a key for the round trip: which PC key with
// which modifiers (2 bytes), the terminal form and how it writes them (1),
// when its bytes come (1), which of the form's ways of sending that key and
// where its bytes are cut into two reads (1).
//
// Invariants: the decoder never holds more than its buffer; a deadline, when
// it has one, lies after the moment it was last given; once every
// timeout has passed nothing is left buffered and no deadline remains; every
// event is a key, a character or a mouse report with sane fields; and the
// same bytes fed all at one moment decode to the same events however they
// are cut. The round trip: keys sent in any form the decoder reads
// (host/key_encodings.h), one after another, their bytes cut anywhere into
// reads that come close enough together for a terminal's sequence (closer
// than the ESC timeout) and the keys themselves at any time apart (after a
// key whose bytes a longer sequence could begin, only after a pause beyond
// the decoder's timeouts, as a terminal's next key comes), decode to exactly
// those keys with those modifiers, in order, in a UTF-8 locale and in any
// other.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/check.h"
#include "host/key_decoder.h"
#include "host/key_encodings.h"

namespace {

using host::InputEvent;
using host::KeyDecoder;
using host::MonotonicTime;
using namespace std::chrono_literals;

constexpr uint8_t kLengthMask = 0x1F;
constexpr unsigned kGapShift = 5;
// The gaps a chunk may follow: none, within and past the ESC timeout, within
// and past the sequence timeout, past the paste silence.
constexpr std::chrono::milliseconds kGaps[] = {0ms, 1ms, 10ms, 30ms, 60ms, 150ms, 900ms, 1500ms};
static_assert(sizeof kGaps / sizeof kGaps[0] == 8, "three bits of gap");
constexpr MonotonicTime kLongAfter = 10s;  // past every timeout

bool SameEvent(const InputEvent& a, const InputEvent& b) {
    return a.kind == b.kind && a.key == b.key && a.modifiers == b.modifiers && a.character == b.character &&
           a.motionColumns == b.motionColumns && a.motionRows == b.motionRows &&
           a.buttonsReleased == b.buttonsReleased && a.buttonsHeld == b.buttonsHeld;
}

void CheckEvent(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::Key:
            FUZZ_CHECK(event.key <= host::PcKey::KpEnter);
            FUZZ_CHECK((event.modifiers & ~(host::ModShift | host::ModCtrl | host::ModAlt)) == 0);
            break;
        case InputEvent::Kind::Character:
            break;
        case InputEvent::Kind::Mouse:
            FUZZ_CHECK((event.buttonsReleased & ~(host::MouseLeft | host::MouseRight)) == 0);
            FUZZ_CHECK((event.buttonsHeld & ~(host::MouseLeft | host::MouseRight)) == 0);
            break;
        case InputEvent::Kind::Resize:
        case InputEvent::Kind::Suspend:
            FUZZ_CHECK(false);  // the decoder never makes these: the host does
            break;
    }
}

void CheckState(const KeyDecoder& decoder, MonotonicTime now) {
    FUZZ_CHECK(decoder.Buffered() <= KeyDecoder::kBufferSize);
    // What is left after the timeouts due by `now` waits for a later moment.
    if (const auto deadline = decoder.Deadline()) FUZZ_CHECK(*deadline > now);
}

// The round trip's records.
constexpr std::size_t kRecordBytes = 5;
constexpr unsigned kKeyCount = static_cast<unsigned>(host::PcKey::KpEnter) + 1;
constexpr unsigned kModifierCombinations = 8;
constexpr unsigned kForms = static_cast<unsigned>(host::keys::KeyForm::Count);
constexpr uint8_t kGapMask = 0x07;
constexpr unsigned kInnerGapShift = 3;
constexpr uint8_t kInnerGapMask = 0x03;
constexpr uint8_t kJoinBit = 0x40;
constexpr uint8_t kKittyLocksBit = 0x80;
constexpr uint8_t kAlternativeMask = 0x0F;
constexpr unsigned kCutShift = 4;
// Between the reads of one key's bytes: a terminal writes a sequence at
// once, so its pieces come closer together than any timeout.
constexpr std::chrono::milliseconds kInnerGaps[] = {0ms, 1ms, 10ms, 20ms};
static_assert(std::size(kInnerGaps) == kInnerGapMask + 1, "two bits of inner gap");
static_assert(kInnerGaps[kInnerGapMask] < KeyDecoder::kEscapeTimeoutMs,
              "a sequence's pieces come within every timeout");
// After a key a longer sequence could begin with, the next key comes after
// a pause the decoder takes as its end.
constexpr std::chrono::milliseconds kPause = KeyDecoder::kSequenceTimeoutMs + 1ms;

struct Read {
    MonotonicTime at{0};
    std::vector<uint8_t> bytes;
};

host::keys::KeyStyle StyleOf(uint8_t how, uint8_t timing) {
    host::keys::KeyStyle style;
    style.altAsPrefix = (how & 0x08) != 0;
    style.altAsMeta = (how & 0x10) != 0;
    style.explicitParameter = (how & 0x20) != 0;
    style.kittyEvent = static_cast<uint8_t>((how >> 6) % 3);
    style.kittyLocks = (timing & kKittyLocksBit) != 0;
    return style;
}

// The bytes of `stroke` in the form `how` asks for, or the next form that
// carries the stroke; empty when none does.
std::string Encoded(const host::keys::KeyStroke& stroke, uint8_t how, uint8_t timing, uint8_t alternative) {
    const host::keys::KeyStyle style = StyleOf(how, timing);
    for (unsigned tried = 0; tried < kForms; ++tried) {
        const auto form = static_cast<host::keys::KeyForm>((how % kForms + tried) % kForms);
        const std::vector<std::string> ways = host::keys::KeyBytes(stroke, form, style);
        if (!ways.empty()) return ways[alternative % ways.size()];
    }
    return {};
}

bool SameKeys(const std::vector<InputEvent>& events, const std::vector<host::keys::KeyStroke>& sent) {
    if (events.size() != sent.size()) return false;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (events[i].kind != InputEvent::Kind::Key || events[i].key != sent[i].key ||
            events[i].modifiers != sent[i].modifiers) {
            return false;
        }
    }
    return true;
}

void ShowRoundTrip(const std::vector<Read>& reads, const std::vector<host::keys::KeyStroke>& sent,
                   const std::vector<InputEvent>& events) {
    std::fprintf(stderr, "reads:");
    for (const Read& read : reads) {
        std::fprintf(stderr, "\n  at %lld ms:", static_cast<long long>(read.at.count() / 1000000));
        for (const uint8_t byte : read.bytes) std::fprintf(stderr, " %02X", byte);
    }
    std::fprintf(stderr, "\nsent:");
    for (const auto& stroke : sent) std::fprintf(stderr, " %d/%d", static_cast<int>(stroke.key), stroke.modifiers);
    std::fprintf(stderr, "\ndecoded:");
    for (const InputEvent& event : events) {
        std::fprintf(stderr, " %d:%d/%d", static_cast<int>(event.kind), static_cast<int>(event.key), event.modifiers);
    }
    std::fprintf(stderr, "\n");
}

void CheckRoundTrip(const uint8_t* data, std::size_t size) {
    std::vector<host::keys::KeyStroke> sent;
    std::vector<Read> reads;
    MonotonicTime now{1000000000};
    bool pauseNeeded = false;
    for (std::size_t at = 0; at + kRecordBytes <= size; at += kRecordBytes) {
        const uint8_t* record = data + at;
        const unsigned which = (record[0] | record[1] << 8) % (kKeyCount * kModifierCombinations);
        const host::keys::KeyStroke stroke{static_cast<host::PcKey>(which / kModifierCombinations),
                                           static_cast<uint8_t>(which % kModifierCombinations)};
        const uint8_t timing = record[3];
        const std::string bytes = Encoded(stroke, record[2], timing, record[4] & kAlternativeMask);
        if (bytes.empty()) continue;
        sent.push_back(stroke);

        std::chrono::milliseconds gap = kGaps[timing & kGapMask];
        if (pauseNeeded && gap < kPause) gap = kPause;
        const bool join = gap == 0ms && (timing & kJoinBit) != 0 && !reads.empty();
        if (!join) {
            now += gap;
            reads.push_back(Read{now, {}});
        }
        // Cut after the first `first` bytes (none: the whole key in one read).
        const std::size_t cut = record[4] >> kCutShift;
        const std::size_t first = cut == 0 || bytes.size() < 2 ? bytes.size() : 1 + (cut - 1) % (bytes.size() - 1);
        reads.back().bytes.insert(reads.back().bytes.end(), bytes.begin(), bytes.begin() + first);
        if (first < bytes.size()) {
            now += kInnerGaps[(timing >> kInnerGapShift) & kInnerGapMask];
            reads.push_back(Read{now, {bytes.begin() + first, bytes.end()}});
        }
        pauseNeeded = host::keys::EndsOnlyByPause(bytes);
    }

    for (const host::TextEncoding text : {host::TextEncoding::Utf8, host::TextEncoding::Latin1}) {
        KeyDecoder decoder(text);
        std::vector<InputEvent> events;
        for (const Read& read : reads) {
            decoder.Expire(read.at, events);  // as the host does before it reads
            decoder.Feed(read.bytes.data(), read.bytes.size(), read.at, events);
        }
        decoder.Expire(now + kLongAfter, events);
        if (!SameKeys(events, sent)) ShowRoundTrip(reads, sent, events);
        FUZZ_CHECK(events.size() == sent.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            FUZZ_CHECK(events[i].kind == InputEvent::Kind::Key);
            FUZZ_CHECK(events[i].key == sent[i].key);
            FUZZ_CHECK(events[i].modifiers == sent[i].modifiers);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // As the input comes, with its time between chunks.
    KeyDecoder timed;
    std::vector<InputEvent> events;
    MonotonicTime now{1000000000};
    std::vector<uint8_t> allBytes;
    std::vector<std::size_t> cuts;
    std::size_t position = 0;
    while (position < size) {
        const uint8_t header = data[position++];
        std::size_t length = header & kLengthMask;
        if (length > size - position) length = size - position;
        now += kGaps[header >> kGapShift];
        timed.Expire(now, events);
        timed.Feed(data + position, length, now, events);
        CheckState(timed, now);
        allBytes.insert(allBytes.end(), data + position, data + position + length);
        cuts.push_back(allBytes.size());
        position += length;
    }
    now += kLongAfter;
    timed.Expire(now, events);
    FUZZ_CHECK(timed.Buffered() == 0);
    FUZZ_CHECK(!timed.Deadline().has_value());
    for (const InputEvent& event : events) CheckEvent(event);

    // The same bytes at one moment: once whole, once in the same chunks.
    const MonotonicTime moment{5000000000};
    KeyDecoder whole;
    std::vector<InputEvent> wholeEvents;
    whole.Feed(allBytes.data(), allBytes.size(), moment, wholeEvents);
    whole.Expire(moment + kLongAfter, wholeEvents);
    KeyDecoder chunked;
    std::vector<InputEvent> chunkedEvents;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        chunked.Feed(allBytes.data() + from, cut - from, moment, chunkedEvents);
        from = cut;
    }
    chunked.Expire(moment + kLongAfter, chunkedEvents);
    FUZZ_CHECK(wholeEvents.size() == chunkedEvents.size());
    for (std::size_t i = 0; i < wholeEvents.size(); ++i) FUZZ_CHECK(SameEvent(wholeEvents[i], chunkedEvents[i]));

    // A terminal outside a UTF-8 locale, one byte per character: the same
    // bounds, nothing left once the timeouts pass.
    KeyDecoder narrow(host::TextEncoding::Latin1);
    std::vector<InputEvent> narrowEvents;
    narrow.Feed(allBytes.data(), allBytes.size(), moment, narrowEvents);
    CheckState(narrow, moment);
    narrow.Expire(moment + kLongAfter, narrowEvents);
    FUZZ_CHECK(narrow.Buffered() == 0);
    for (const InputEvent& event : narrowEvents) CheckEvent(event);

    CheckRoundTrip(data, size);
    return 0;
}
