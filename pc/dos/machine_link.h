// What the DOS kernel asks of the machine around it: the host, the
// delivery of hardware events and the idle count, the interrupt vector
// table, the call of a handler, the BIOS keyboard and the text screen.
// The machine's own link (machine_link.cpp) goes through pc::Machine
// and the BIOS services; the kernel's tests give it one of their own.
#pragma once

#include <cstdint>

#include "pc/cpu/interrupt_services.h"
#include "pc/host_interface.h"

namespace pc {

// The active display page as the console writes it.
struct TextScreen {
    uint8_t* cells = nullptr;  // rows * columns cells of (character, attribute); nullptr: none
    uint16_t rows = 0;
    uint16_t columns = 0;
};

struct TextCursor {
    uint8_t row = 0;     // 0-based
    uint8_t column = 0;  // 0-based
};

class DosMachineLink {
public:
    virtual ~DosMachineLink() = default;

    virtual host::Host& Host() = 0;

    // A delivery point: due ticks, keys and mouse reports reach their
    // handlers now.
    virtual void DeliverEvents() = 0;
    // A poll that found nothing new.
    virtual void NoteIdlePoll() = 0;
    // A file test that failed again as it failed before: a waiting
    // program's poll, and one that only a change of the file's directory
    // can end.
    virtual void NoteFileTestFailedAgain() = 0;
    // Something changed.
    virtual void NoteActivity() = 0;

    // The vector table at 0000h:0000h, four bytes per interrupt.
    virtual FarAddress ReadVector(uint8_t interrupt) = 0;
    virtual void WriteVector(uint8_t interrupt, FarAddress handler) = 0;
    // The stable address of a handler of the machine's own (CodeAddress).
    virtual FarAddress AddressOf(InterruptHandler handler) = 0;
    // True when code other than a bare IRET stands at `address`.
    virtual bool HasHandlerAt(FarAddress address) = 0;
    // Calls the handler at `address` as an interrupt.
    virtual void CallHandler(FarAddress address, InterruptFrame& frame) = 0;

    // Interrupt 16h service 00h: waits for a keystroke word.
    virtual uint16_t ReadKeystroke() = 0;

    // The active page of text video memory, and its cursor.
    virtual TextScreen Screen() = 0;
    virtual TextCursor Cursor() = 0;
    virtual void SetCursor(TextCursor cursor) = 0;
};

}  // namespace pc
