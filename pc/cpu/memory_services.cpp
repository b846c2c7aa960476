// The memory services a program calls act on the current machine.
#include "pc/cpu/memory_services.h"
#include "pc/cpu/memory.h"
#include "pc/machine.h"

namespace pc {

// The match is on the exact segment value, so B000h gives nullptr while the text memory is at
// B800h; callers must check before writing.
uint8_t* TextVideoMemory(uint16_t segment) {
    MemoryMap& memory = Machine::Current().Memory();
    return segment == memory.TextSegment() ? memory.Text() : nullptr;
}

// Only the linear address matters: 0040h:0017h and 0000h:0417h reach the same byte.
uint8_t PeekByte(FarAddress address) { return Machine::Current().Memory().Read(LinearAddress(address)); }

uint16_t PeekWord(FarAddress address) { return Machine::Current().Memory().ReadWord(LinearAddress(address)); }

void PokeByte(FarAddress address, uint8_t value) { Machine::Current().Memory().Write(LinearAddress(address), value); }

void PokeWord(FarAddress address, uint16_t value) {
    Machine::Current().Memory().WriteWord(LinearAddress(address), value);
}

}  // namespace pc
