// The modelled address space: the BIOS data area the BIOS keeps, video
// memory where the adapter has it, and the open bus everywhere else.
#include <gtest/gtest.h>

#include "pc/bios/clock_services.h"
#include "pc/cpu/memory_services.h"
#include "pc/machine.h"
#include "tests/pc/fake_host.h"

namespace {

// Checks the PC's address space as a program sees it, through peek and poke functions that take a
// segment and offset but no machine. Each test therefore builds its machine on a fake host first
// and keeps it in scope for the accesses. What is read back is the BIOS data area filled at start,
// the chosen adapter's video memory, or FFh where nothing answers.
pc::FarAddress Bda(uint16_t offset) { return {pc::kBiosDataSegment, offset}; }

TEST(Memory, TheBiosDataAreaHoldsWhatTheBiosSetUp) {
    struct Case {
        pc::AdapterKind adapter;
        pc::KeyboardBiosKind keyboard;
        uint8_t mode;
        uint16_t crtc;
        uint8_t rowsLessOne;
        uint16_t height;
        uint8_t status3;
    };
    const Case cases[] = {
        {pc::AdapterKind::Vga, pc::KeyboardBiosKind::Enhanced, 3, 0x3D4, 24, 16, 0x10},
        {pc::AdapterKind::Ega, pc::KeyboardBiosKind::Standard, 3, 0x3D4, 24, 14, 0x00},
        {pc::AdapterKind::Monochrome, pc::KeyboardBiosKind::Standard, 7, 0x3B4, 0, 0, 0x00},
    };
    for (const Case& c : cases) {
        pctest::FakeHost host;
        pc::MachineSettings settings;
        settings.adapter = c.adapter;
        settings.keyboard = c.keyboard;
        pc::Machine machine(host, settings);
        EXPECT_EQ(pc::PeekByte(Bda(pc::kBdaVideoMode)), c.mode);
        EXPECT_EQ(pc::PeekWord(Bda(pc::kBdaScreenColumns)), 80);
        EXPECT_EQ(pc::PeekWord(Bda(pc::kBdaCrtcPort)), c.crtc);
        EXPECT_EQ(pc::PeekByte(Bda(pc::kBdaScreenRowsLessOne)), c.rowsLessOne);
        EXPECT_EQ(pc::PeekWord(Bda(pc::kBdaCharacterHeight)), c.height);
        // Offsets 1Eh to 3Eh span 32 bytes, sixteen two-byte keystrokes; equal head and tail mean
        // the buffer is empty.
        EXPECT_EQ(pc::PeekWord(Bda(pc::kBdaKeyboardBufferStart)), 0x1E);
        EXPECT_EQ(pc::PeekWord(Bda(pc::kBdaKeyboardBufferEnd)), 0x3E);
        EXPECT_EQ(pc::PeekWord(Bda(pc::kBdaKeyboardHead)), pc::PeekWord(Bda(pc::kBdaKeyboardTail)));
        // Only bit 4 is compared, so the other flags of this byte do not matter here.
        EXPECT_EQ(pc::PeekByte(Bda(pc::kBdaKeyboardStatus3)) & 0x10, c.status3);
        // The count is 32 bits with the low word first, so the high word is read two bytes further
        // on.
        const uint32_t ticks =
            pc::PeekWord(Bda(pc::kBdaTimerTicks)) | (uint32_t{pc::PeekWord(Bda(pc::kBdaTimerTicks + 2))} << 16);
        EXPECT_EQ(ticks, pc::ClockReadTicks().ticks);
    }
}

TEST(Memory, VideoMemoryIsWhereTheAdapterHasItAndNowhereElse) {
    pctest::FakeHost host;
    pc::MachineSettings settings;
    settings.adapter = pc::AdapterKind::Monochrome;
    pc::Machine machine(host, settings);
    uint8_t* text = pc::TextVideoMemory(pc::kMonoTextSegment);
    ASSERT_NE(text, nullptr);
    // Words are stored low byte first: 41h goes to 7FFEh and 70h to 7FFFh, the last byte of the 32
    // KiB.
    pc::PokeWord({pc::kMonoTextSegment, 0x7FFE}, 0x7041);
    EXPECT_EQ(text[0x7FFE], 0x41);
    EXPECT_EQ(text[0x7FFF], 0x70);
    pc::PokeByte({pc::kColourTextSegment, 0}, 0x12);  // no colour memory on this adapter
    EXPECT_EQ(pc::PeekByte({pc::kColourTextSegment, 0}), 0xFF);
}

TEST(Memory, EverythingElseIsAnOpenBus) {
    pctest::FakeHost host;
    pc::Machine machine(host, pc::MachineSettings{});
    for (const pc::FarAddress address : {pc::FarAddress{0x5000, 0}, pc::FarAddress{0xC000, 0x3A00},
                                         pc::FarAddress{0x0050, 0x0000}, pc::FarAddress{0xB000, 0x0000}}) {
        // Zero differs from FFh, so a byte that was stored after all would show.
        pc::PokeByte(address, 0x00);
        EXPECT_EQ(pc::PeekByte(address), 0xFF);
    }
    // Addresses wrap at 1 MiB, as on a PC with the A20 line off.
    pc::PokeByte({0xFFFF, 0x0010}, 0x5A);
    // FFFFh:0010h is FFFF0h + 10h = 100000h, which loses its top bit and becomes address 0.
    EXPECT_EQ(pc::PeekByte({0, 0}), 0x5A);
}

}  // namespace
