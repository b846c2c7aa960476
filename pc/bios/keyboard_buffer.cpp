/*
 * Queues keystroke words in a ring whose bounds, head and tail all live in the BIOS data area,
 * where other code can change them. Each operation except Reset therefore runs Checked first,
 * which repairs the stored offsets before they are used as addresses. Put moves only the tail and
 * Pop only the head, and both step through Next to wrap.
 */
#include "pc/bios/keyboard_buffer.h"

#include "pc/cpu/memory.h"
#include "pc/cpu/memory_services.h"

namespace pc {

namespace {
constexpr uint16_t kWordBytes = 2;
}

void KeyboardBuffer::Reset() {
    memory_.SetBdaWord(kBdaKeyboardBufferStart, kBdaKeyboardBuffer);
    memory_.SetBdaWord(kBdaKeyboardBufferEnd, kKeyboardBufferDefaultEnd);
    memory_.SetBdaWord(kBdaKeyboardHead, kBdaKeyboardBuffer);
    memory_.SetBdaWord(kBdaKeyboardTail, kBdaKeyboardBuffer);
}

KeyboardBuffer::Bounds KeyboardBuffer::Checked() {
    Bounds bounds{memory_.BdaWord(kBdaKeyboardBufferStart), memory_.BdaWord(kBdaKeyboardBufferEnd)};
    // A ring of at least two words, of whole words, inside the data area.
    const bool sane = bounds.start < bounds.end && bounds.end <= kBiosDataBytes &&
                      (bounds.end - bounds.start) % kWordBytes == 0 && bounds.end - bounds.start >= 2 * kWordBytes;
    // Two words are the least that work: with one, Next would return the same offset and the ring
    // would be empty and full at once.
    if (!sane) {
        bounds = Bounds{kBdaKeyboardBuffer, kKeyboardBufferDefaultEnd};
        memory_.SetBdaWord(kBdaKeyboardBufferStart, bounds.start);
        memory_.SetBdaWord(kBdaKeyboardBufferEnd, bounds.end);
    }
    auto inRing = [&](uint16_t offset) {
        return offset >= bounds.start && offset < bounds.end && (offset - bounds.start) % kWordBytes == 0;
    };
    // One bad offset empties the whole ring, since the words between head and tail can no longer
    // be told. In the default ring 1Fh fails as odd and 3Eh as past the end.
    if (!inRing(memory_.BdaWord(kBdaKeyboardHead)) || !inRing(memory_.BdaWord(kBdaKeyboardTail))) {
        memory_.SetBdaWord(kBdaKeyboardHead, bounds.start);
        memory_.SetBdaWord(kBdaKeyboardTail, bounds.start);
    }
    return bounds;
}

uint16_t KeyboardBuffer::Next(uint16_t offset, const Bounds& bounds) const {
    const uint16_t next = static_cast<uint16_t>(offset + kWordBytes);
    // In the default ring, 3Ch steps to 3Eh, which is the end, so the result is 1Eh.
    return next >= bounds.end ? bounds.start : next;
}

bool KeyboardBuffer::Empty() {
    Checked();
    return memory_.BdaWord(kBdaKeyboardHead) == memory_.BdaWord(kBdaKeyboardTail);
}

bool KeyboardBuffer::Full() {
    const Bounds bounds = Checked();
    return Next(memory_.BdaWord(kBdaKeyboardTail), bounds) == memory_.BdaWord(kBdaKeyboardHead);
}

bool KeyboardBuffer::Put(uint16_t keystroke) {
    const Bounds bounds = Checked();
    const uint16_t tail = memory_.BdaWord(kBdaKeyboardTail);
    const uint16_t next = Next(tail, bounds);
    // Filling the last free slot would make tail equal head, which reads as empty.
    if (next == memory_.BdaWord(kBdaKeyboardHead)) return false;
    memory_.SetBdaWord(tail, keystroke);
    memory_.SetBdaWord(kBdaKeyboardTail, next);
    return true;
}

std::optional<uint16_t> KeyboardBuffer::Front() {
    if (Empty()) return std::nullopt;
    return memory_.BdaWord(memory_.BdaWord(kBdaKeyboardHead));
}

void KeyboardBuffer::Pop() {
    if (Empty()) return;
    const Bounds bounds = Checked();
    memory_.SetBdaWord(kBdaKeyboardHead, Next(memory_.BdaWord(kBdaKeyboardHead), bounds));
}

}  // namespace pc
