// The terminal input decoder on any bytes, cut into chunks that arrive with
// time between them.
//
// Input: a sequence of chunks, each a header byte (low 5 bits: the chunk's
// length; high 3 bits: how long after the previous chunk it arrives, from
// nothing to past every timeout) and its bytes.
//
// Invariants: the decoder never holds more than its buffer; a deadline, when
// it has one, lies after the moment it was last given; once every
// timeout has passed nothing is left buffered and no deadline remains; every
// event is a key, a character or a mouse report with sane fields; and the
// same bytes fed all at one moment decode to the same events however they
// are cut.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/check.h"
#include "host/key_decoder.h"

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
    return 0;
}
