/*
 * Turns terminal bytes into input events by buffering them until a scanner recognises a whole
 * token. Feed appends bytes and runs Decode, which hands each token to Deliver; that emits events
 * or updates the paste, mouse and report state. What stays incomplete is settled by Expire, which
 * the caller runs when the time from Deadline comes. Both measure silence from lastInput_, so the
 * times passed in must share one clock.
 */
#include "host/key_decoder.h"

#include <algorithm>
#include <cstring>

#include "host/key_sequences.h"

namespace host {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kLineFeed = 0x0A;

constexpr bool IsSequenceBody(uint8_t b) { return b >= 0x20 && b <= 0x3F; }
constexpr bool IsFinalByte(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

InputEvent KeyEvent(const keys::KeyStroke& stroke) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = stroke.key;
    e.modifiers = stroke.modifiers;
    return e;
}

MonotonicTime Later(MonotonicTime t, std::chrono::milliseconds d) {
    return t + std::chrono::duration_cast<MonotonicTime>(d);
}

std::optional<MonotonicTime> Earliest(std::optional<MonotonicTime> a, MonotonicTime b) {
    return a ? std::min(*a, b) : b;
}

}  // namespace

void KeyDecoder::Feed(const uint8_t* bytes, std::size_t count, MonotonicTime now, std::vector<InputEvent>& events) {
    lastInput_ = now;
    // Input larger than the free space is decoded in slices. Decode leaves fewer than
    // kMaxUnfinished bytes behind, so as long as that limit is within kBufferSize, n is above zero
    // and the loop ends.
    while (count > 0) {
        const std::size_t n = std::min(count, buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, bytes, n);
        used_ += n;
        bytes += n;
        count -= n;
        Decode(events);
    }
}

void KeyDecoder::Decode(std::vector<InputEvent>& events) {
    std::size_t pos = 0;
    while (pos < used_) {
        const uint8_t* b = buffer_.data() + pos;
        const std::size_t rest = used_ - pos;
        if (skipping_) {
            // The tail of an overlong sequence: up to and with its final byte.
            if (IsSequenceBody(*b)) {
                ++pos;
                continue;
            }
            skipping_ = false;
            // Any other byte, such as a new ESC, ends the skip unconsumed and is scanned as fresh
            // input.
            if (IsFinalByte(*b)) ++pos;
            continue;
        }
        if (lineFeedIsEnter_ && !pasting_ && *b == kLineFeed) {
            ++pos;
            Deliver(keys::Token{keys::Token::Kind::Key, {PcKey::Enter, 0}}, events);
            continue;
        }
        const keys::Scan s =
            pasting_ ? keys::ScanPasted(b, rest, afterCarriageReturn_, text_) : keys::ScanInput(b, rest, text_);
        if (!s.complete) {
            if (rest < keys::kMaxUnfinished) break;  // wait for the rest
            // The recognisers give up before this; should one not, the
            // bytes go rather than the stream stalling.
            pos = used_;
            skipping_ = true;
            break;
        }
        // A pasted CR LF gives one Enter: CR delivers it, and this flag makes ScanPasted ignore
        // the LF.
        afterCarriageReturn_ = pasting_ && s.length == 1 && *b == '\r';
        skipping_ = s.overlong;
        pos += s.length;
        Deliver(s.token, events);
    }
    Consume(pos);
}

void KeyDecoder::Deliver(const keys::Token& token, std::vector<InputEvent>& events) {
    using Kind = keys::Token::Kind;
    switch (token.kind) {
        case Kind::Key:
            mouse_.Flush(events);  // keep the order in which things happened
            events.push_back(KeyEvent(token.stroke));
            break;
        case Kind::Character: {
            mouse_.Flush(events);
            InputEvent e;
            e.kind = InputEvent::Kind::Character;
            e.character = token.character;
            events.push_back(e);
            break;
        }
        case Kind::Mouse:
            mouse_.Report(token.mouse, lastInput_, events);
            break;
        case Kind::PasteStart:
            pasting_ = true;
            afterCarriageReturn_ = false;
            break;
        case Kind::PasteEnd:
            pasting_ = false;
            break;
        case Kind::PaletteReport:
            ownPalette_[token.ansiColour] = token.colour;
            paletteReported_ = true;
            break;
        case Kind::AttributesReport:
            attributesReported_ = true;
            break;
        case Kind::Ignored:
            break;
    }
}

void KeyDecoder::Expire(MonotonicTime now, std::vector<InputEvent>& events) {
    mouse_.Expire(now, events);
    const auto quiet = now - lastInput_;
    // With used_ at 0, skipping_ alone still needs the timeout, or the next key typed could be
    // swallowed as part of the old sequence.
    if ((used_ > 0 || skipping_) && quiet >= PendingTimeout()) {
        skipping_ = false;
        ResolveTimedOut(events);
    }
    // Checked after the leftovers are resolved, so that bytes from an unfinished paste are dropped
    // instead of becoming keys.
    if (pasting_ && quiet >= kPasteSilenceMs) pasting_ = false;
}

// Nothing more came: what is buffered is taken as typed. ESC is the Esc
// key, ESC ESC Alt+Esc, ESC [ and ESC O Alt+[ and Alt+O; an unfinished
// longer sequence or character is dropped.
void KeyDecoder::ResolveTimedOut(std::vector<InputEvent>& events) {
    std::size_t pos = 0;
    while (pos < used_) {
        const uint8_t* b = buffer_.data() + pos;
        const std::size_t rest = used_ - pos;
        if (pasting_) break;
        const keys::Scan s = keys::ScanInput(b, rest, text_);
        // Taking a prefix as typed can leave a complete token behind it: ESC ESC [ gives Alt+Esc,
        // then [ as a plain key.
        if (s.complete) {
            pos += s.length;
            Deliver(s.token, events);
            continue;
        }
        if (b[0] != kEsc) break;
        if (rest == 1) {
            Deliver(keys::Token{keys::Token::Kind::Key, keys::ControlByte(kEsc)}, events);
            pos += 1;
            continue;
        }
        if (b[1] == kEsc) {
            keys::KeyStroke altEsc = keys::ControlByte(kEsc);
            altEsc.modifiers |= ModAlt;
            Deliver(keys::Token{keys::Token::Kind::Key, altEsc}, events);
            pos += 2;
            continue;
        }
        // ESC ] lands here too and becomes Alt+]. A second byte from 80h up starts an unfinished
        // character and falls through to be dropped.
        if (rest == 2 && b[1] < 0x80) {
            keys::KeyStroke alt = keys::PrintableCharacter(b[1]);
            alt.modifiers |= ModAlt;
            Deliver(keys::Token{keys::Token::Kind::Key, alt}, events);
            pos += 2;
            continue;
        }
        break;
    }
    used_ = 0;  // whatever is left cannot complete
}

void KeyDecoder::Consume(std::size_t count) {
    if (count == 0) return;
    std::memmove(buffer_.data(), buffer_.data() + count, used_ - count);
    used_ -= count;
}

// ESC [ is two bytes and waits 25 ms; ESC [ 1 is three and waits 100 ms, as does a skipped
// sequence with an empty buffer.
std::chrono::milliseconds KeyDecoder::PendingTimeout() const {
    if (used_ > 0 && used_ <= 2 && buffer_[0] == kEsc) return kEscapeTimeoutMs;
    return kSequenceTimeoutMs;
}

// The conditions mirror those in Expire; if they differed, the caller could wake for nothing or
// sleep past a timeout.
std::optional<MonotonicTime> KeyDecoder::Deadline() const {
    std::optional<MonotonicTime> deadline = mouse_.Deadline();
    if (used_ > 0 || skipping_) deadline = Earliest(deadline, Later(lastInput_, PendingTimeout()));
    if (pasting_) deadline = Earliest(deadline, Later(lastInput_, kPasteSilenceMs));
    return deadline;
}

// Palette and attribute reports not yet taken survive. The new tracker is given the stored area
// again, as it would otherwise lack one until the next SetMouseArea.
void KeyDecoder::Reset() {
    used_ = 0;
    skipping_ = false;
    pasting_ = false;
    afterCarriageReturn_ = false;
    MouseTracker fresh;
    fresh.SetArea(mouseArea_);
    mouse_ = fresh;
}

// Only the flag is cleared: ownPalette_ gathers one colour per report, so a later call also
// returns the colours reported earlier.
std::optional<OwnPalette> KeyDecoder::TakeOwnPalette() {
    if (!paletteReported_) return std::nullopt;
    paletteReported_ = false;
    return ownPalette_;
}

bool KeyDecoder::TakeAttributesReport() {
    const bool reported = attributesReported_;
    attributesReported_ = false;
    return reported;
}

void KeyDecoder::SetMouseArea(const MouseTracker::Area& area) {
    mouseArea_ = area;
    mouse_.SetArea(area);
}

}  // namespace host
