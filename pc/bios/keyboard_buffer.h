// The BIOS type-ahead buffer: keystroke words in a ring in the BIOS data
// area, between the offsets at 0040h:0080h and 0040h:0082h (16 words at
// 001Eh-003Dh after start-up), read at the head 0040h:001Ah and written at
// the tail 0040h:001Ch. Head equal to tail is empty; one slot always stays
// free, so the 16 words hold 15 keystrokes. Offsets a program has left out
// of place are put back to an empty buffer rather than followed out of the
// data area.
#pragma once

#include <cstdint>
#include <optional>

namespace pc {

class MemoryMap;

inline constexpr uint16_t kKeyboardBufferWords = 16;
inline constexpr uint16_t kKeyboardBufferDefaultEnd = 0x3E;

class KeyboardBuffer {
public:
    explicit KeyboardBuffer(MemoryMap& memory) : memory_(memory) {}

    // Start-up: the ring at 001Eh-003Dh, empty.
    void Reset();

    bool Empty();
    bool Full();
    // Stores at the tail; false when the buffer is full (the word is lost).
    [[nodiscard]] bool Put(uint16_t keystroke);
    [[nodiscard]] std::optional<uint16_t> Front();
    void Pop();

private:
    struct Bounds {
        uint16_t start = 0;
        uint16_t end = 0;
    };
    Bounds Checked();  // the ring's bounds, with head and tail put right if out of place
    uint16_t Next(uint16_t offset, const Bounds& bounds) const;

    MemoryMap& memory_;
};

}  // namespace pc
