// The services of pc/dos/services.h: each acts on the kernel of the current machine.
#include "pc/dos/services.h"
#include "pc/dos/kernel.h"
#include "pc/machine.h"

namespace pc {
namespace {

// Looks the machine up on each call and keeps no reference, so a service follows whichever machine
// is current when it is called.
DosKernel& Kernel() { return Machine::Current().Dos(); }

}  // namespace

void DosCharacterOutput(uint8_t character) { Kernel().CharacterOutput(character); }
uint8_t DosConsoleInput() { return Kernel().ConsoleInput(); }
uint8_t DosGetCurrentDrive() { return Kernel().GetCurrentDrive(); }
void DosSetVector(uint8_t interrupt, FarAddress handler) { Kernel().SetVector(interrupt, handler); }
FarAddress DosGetVector(uint8_t interrupt) { return Kernel().GetVector(interrupt); }
DosResult<uint16_t> DosCreate(const char* path, uint8_t attributes) { return Kernel().Create(path, attributes); }
DosResult<uint16_t> DosOpen(const char* path, uint8_t access) { return Kernel().Open(path, access); }
DosResult<uint16_t> DosClose(uint16_t handle) { return Kernel().Close(handle); }
// The count is 16 bits wide, so one call asks for at most 65535 bytes; longer transfers need a
// loop.
DosResult<uint16_t> DosRead(uint16_t handle, void* buffer, uint16_t count) {
    return Kernel().Read(handle, buffer, count);
}
// In DOS a write of 0 bytes is not idle: it sets the file's length to the current position. A
// caller must not pass 0 expecting nothing to happen.
DosResult<uint16_t> DosWrite(uint16_t handle, const void* buffer, uint16_t count) {
    return Kernel().Write(handle, buffer, count);
}
DosResult<uint16_t> DosDelete(const char* path) { return Kernel().Delete(path); }
// The offset is signed: -128 with origin 2 asks for the position 128 bytes before the end.
DosResult<uint32_t> DosSeek(uint16_t handle, int32_t offset, uint8_t origin) {
    return Kernel().Seek(handle, offset, origin);
}
DosResult<uint8_t> DosGetFileAttributes(const char* path) { return Kernel().GetFileAttributes(path); }
// The 64 in the parameter is not enforced, since an array parameter is a plain pointer in C++; the
// caller must supply that much room.
DosResult<uint16_t> DosGetCurrentDirectory(uint8_t drive, char directory[64]) {
    return Kernel().GetCurrentDirectory(drive, directory);
}
DosResult<uint16_t> DosFindFirst(const char* pattern, uint8_t attributes, DiskTransferArea& area) {
    return Kernel().FindFirst(pattern, attributes, area);
}
// Pass the area that DosFindFirst filled, as it carries the search state from one call to the
// next.
DosResult<uint16_t> DosFindNext(DiskTransferArea& area) { return Kernel().FindNext(area); }
uint16_t DosExecReplace(const char* path, const char* const* arguments) {
    return Kernel().ExecReplace(path, arguments);
}
// Declared [[noreturn]], so the kernel's Exit must not come back: returning from here would be
// undefined behaviour.
void DosExit(uint8_t code) { Kernel().Exit(code); }
uint8_t DosGetVerifyFlag() { return Kernel().GetVerifyFlag(); }
DosResult<uint16_t> DosRename(const char* from, const char* to) { return Kernel().Rename(from, to); }
// The new name is added in the caller's own buffer, so path must be writable, and pathBytes
// carries the size the pointer cannot.
DosResult<uint16_t> DosCreateUnique(char* path, std::size_t pathBytes, uint8_t attributes) {
    return Kernel().CreateUnique(path, pathBytes, attributes);
}
DosResult<uint16_t> DosCreateNew(const char* path, uint8_t attributes) { return Kernel().CreateNew(path, attributes); }
DosResult<uint16_t> DosCommit(uint16_t handle) { return Kernel().Commit(handle); }
const char* DosGetEnvironmentValue(const char* name) { return Kernel().GetEnvironmentValue(name); }
// The same [[noreturn]] rule as DosExit applies, so nothing may be placed after this call.
void DosAbandonRequest() { Kernel().AbandonRequest(); }

}  // namespace pc
