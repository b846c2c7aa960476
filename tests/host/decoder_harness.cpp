/*
 * Runs a key decoder over given bytes and turns the events into short strings that tests can
 * compare. Both Decode functions start a fresh decoder and event list, feed it, and end in Finish,
 * which moves the time on to release pending input and then describes the whole list. Nothing
 * waits: the times are plain numbers handed to the decoder. Describe spells events through Key,
 * Char and Mouse, which tests also call for the expected side.
 */
#include "decoder_harness.h"

#include <cstdio>

#include "tests/common/pc_key_names.h"

namespace hosttest {
namespace {

// Both buttons give LR, neither gives a dash.
std::string Buttons(uint8_t bits) {
    std::string s;
    if (bits & host::MouseLeft) s += "L";
    if (bits & host::MouseRight) s += "R";
    return s.empty() ? "-" : s;
}

std::vector<std::string> Finish(host::KeyDecoder& decoder, host::MonotonicTime end,
                                std::vector<host::InputEvent>& events) {
    decoder.Expire(end + 10s, events);
    decoder.Expire(end + 20s, events);  // a paste that never ended gives way after silence
    return Describe(events);
}

}  // namespace

std::string Key(host::PcKey key, uint8_t modifiers) {
    // The table is indexed by the enum's value, so both must keep the same order.
    std::string s = mvtest::kPcKeyNames[static_cast<std::size_t>(key)];
    if (modifiers & host::ModShift) s += "+Shift";
    if (modifiers & host::ModCtrl) s += "+Ctrl";
    if (modifiers & host::ModAlt) s += "+Alt";
    return s;
}

std::string Char(uint8_t byte) {
    char text[16];
    std::snprintf(text, sizeof text, "Char %02X", byte);
    return text;
}

std::string Mouse(int columns, int rows, uint8_t released, uint8_t held) {
    char text[64];
    // The sign is always printed, so an axis without motion reads +0.
    std::snprintf(text, sizeof text, "Mouse %+d,%+d released %s held %s", columns, rows, Buttons(released).c_str(),
                  Buttons(held).c_str());
    return text;
}

std::string Describe(const host::InputEvent& e) {
    switch (e.kind) {
        case host::InputEvent::Kind::Key:
            return Key(e.key, e.modifiers);
        case host::InputEvent::Kind::Character:
            return Char(e.character);
        case host::InputEvent::Kind::Mouse:
            return Mouse(e.motionColumns, e.motionRows, e.buttonsReleased, e.buttonsHeld);
        case host::InputEvent::Kind::Resize:
            return "Resize";
        case host::InputEvent::Kind::Suspend:
            return "Suspend";
    }
    return "?";
}

std::vector<std::string> Describe(const std::vector<host::InputEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(Describe(e));
    return out;
}

std::vector<std::string> DecodeWhole(const std::string& bytes, host::TextEncoding text) {
    host::KeyDecoder decoder(text);
    std::vector<host::InputEvent> events;
    decoder.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0ms, events);
    return Finish(decoder, 0ms, events);
}

std::vector<std::string> DecodeByteByByte(const std::string& bytes, host::TextEncoding text) {
    host::KeyDecoder decoder(text);
    std::vector<host::InputEvent> events;
    host::MonotonicTime t = 0ms;
    for (char c : bytes) {
        decoder.Expire(t, events);  // as the host does before it reads
        const auto byte = static_cast<uint8_t>(c);
        decoder.Feed(&byte, 1, t, events);
        // Leaves t one millisecond past the last byte: three bytes go in at 0, 1 and 2, and Finish
        // counts from 3.
        t += 1ms;
    }
    return Finish(decoder, t, events);
}

}  // namespace hosttest
