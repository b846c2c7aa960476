// Builders for the host's input events, so that a test says which event it
// hands the program in one call instead of filling its fields one by one.
#pragma once

#include <cstdint>

#include "pc/host_interface.h"

namespace mvtest::input {

// A key struck with `modifiers` (host::Modifier bits).
inline host::InputEvent Key(host::PcKey key, uint8_t modifiers = 0) {
    host::InputEvent event;
    event.kind = host::InputEvent::Kind::Key;
    event.key = key;
    event.modifiers = modifiers;
    return event;
}

// A code-page-437 character no US key types.
inline host::InputEvent Character(uint8_t cp437) {
    host::InputEvent event;
    event.kind = host::InputEvent::Kind::Character;
    event.character = cp437;
    return event;
}

// A mouse report: motion in character cells (right and down positive), the
// host::MouseButton bits released in it and those still held after it.
inline host::InputEvent Mouse(int16_t columns, int16_t rows, uint8_t released = 0, uint8_t held = 0) {
    host::InputEvent event;
    event.kind = host::InputEvent::Kind::Mouse;
    event.motionColumns = columns;
    event.motionRows = rows;
    event.buttonsReleased = released;
    event.buttonsHeld = held;
    return event;
}

// The terminal's size changed.
inline host::InputEvent Resize() {
    host::InputEvent event;
    event.kind = host::InputEvent::Kind::Resize;
    return event;
}

// The user asked to suspend.
inline host::InputEvent Suspend() {
    host::InputEvent event;
    event.kind = host::InputEvent::Kind::Suspend;
    return event;
}

}  // namespace mvtest::input
