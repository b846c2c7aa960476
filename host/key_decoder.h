// The terminal input decoder: bytes as the terminal sends them in, PC key
// strokes, code page 437 characters and mouse reports out.
//
// Every recogniser (key_sequences.h) answers complete or partial; what no
// recogniser takes is dropped a byte at a time, so garbage never stalls
// the stream. A partial sequence stays buffered (never more than
// keys::kMaxUnfinished bytes; longer ones are skipped to their final byte)
// until the rest arrives or its timeout passes: a lone ESC is the Esc key
// after kEscapeTimeoutMs, ESC ESC is Alt+Esc. The decoder is given the time
// by its caller and never reads a clock, so the host applies the timeouts.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/mouse_tracker.h"
#include "host/pc_colours.h"
#include "host/text_encoding.h"
#include "pc/host_interface.h"

namespace host {

class KeyDecoder {
public:
    // How long a lone ESC (or ESC ESC, ESC [, ESC O) waits for the rest of
    // a sequence before it counts as typed.
    static constexpr std::chrono::milliseconds kEscapeTimeoutMs{25};
    // How long a longer unfinished sequence or character waits.
    static constexpr std::chrono::milliseconds kSequenceTimeoutMs{100};
    // A paste whose end never comes ends after this much silence.
    static constexpr std::chrono::milliseconds kPasteSilenceMs{1000};
    static constexpr std::size_t kBufferSize = 256;

    // `text`: the locale's character set, which says how the terminal
    // sends characters beyond ASCII (UTF-8, or one ISO-8859-1 byte each).
    // `lineFeedIsEnter`: LF typed is Enter, not Ctrl+J (a terminal that
    // sends its keypad's Enter so).
    explicit KeyDecoder(TextEncoding text = TextEncoding::Utf8, bool lineFeedIsEnter = false)
        : text_(text), lineFeedIsEnter_(lineFeedIsEnter) {}

    // Decodes `count` bytes that arrived at `now`; appends every complete event.
    void Feed(const uint8_t* bytes, std::size_t count, MonotonicTime now, std::vector<InputEvent>& events);
    // Applies the timeouts that have passed by `now`.
    void Expire(MonotonicTime now, std::vector<InputEvent>& events);
    // When Expire has something to do next, or nothing when it has not.
    std::optional<MonotonicTime> Deadline() const;
    // Forgets unfinished input (after the terminal was given away).
    void Reset();
    // Where the PC screen is in the terminal, for mouse reports.
    void SetMouseArea(const MouseTracker::Area& area);

    std::size_t Buffered() const { return used_; }

    // The terminal's own colours as far as it has reported them (the
    // replies to OSC 4 queries), once after each new report.
    [[nodiscard]] std::optional<OwnPalette> TakeOwnPalette();
    // Whether the terminal's device attributes (the answer to DA1) came
    // since the last call.
    [[nodiscard]] bool TakeAttributesReport();

private:
    void Decode(std::vector<InputEvent>& events);
    void Deliver(const keys::Token& token, std::vector<InputEvent>& events);
    void ResolveTimedOut(std::vector<InputEvent>& events);
    void Consume(std::size_t count);
    std::chrono::milliseconds PendingTimeout() const;

    std::array<uint8_t, kBufferSize> buffer_{};
    std::size_t used_ = 0;
    bool skipping_ = false;  // inside an overlong sequence, up to its final byte
    bool pasting_ = false;   // between the paste start and end marks
    bool afterCarriageReturn_ = false;
    MonotonicTime lastInput_{0};
    MouseTracker mouse_;
    MouseTracker::Area mouseArea_{};
    TextEncoding text_ = TextEncoding::Utf8;
    bool lineFeedIsEnter_ = false;
    OwnPalette ownPalette_{};
    bool paletteReported_ = false;
    bool attributesReported_ = false;
};

}  // namespace host
