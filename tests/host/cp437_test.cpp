// The code page 437 table against the shared facts in cp437.tsv.
#include "host/cp437.h"

#include <gtest/gtest.h>

#include "shared_tables.h"

namespace hosttest {
namespace {

TEST(Cp437, EveryByteShowsTheGlyphOfTheCharacterRom) {
    const Cp437Table facts = ReadCp437Table();
    ASSERT_TRUE(facts.ok) << "cannot read " << SharedFile("cp437.tsv");
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(host::cp437::ToUnicode(static_cast<uint8_t>(b)), facts.unicode[b]) << "byte " << b;
    }
}

TEST(Cp437, GlyphsAreTheirCharactersInUtf8) {
    const Cp437Table facts = ReadCp437Table();
    ASSERT_TRUE(facts.ok);
    for (int b = 0; b < 256; ++b) {
        const auto& g = host::cp437::GlyphOf(static_cast<uint8_t>(b));
        ASSERT_GE(g.length, 1);
        ASSERT_LE(g.length, 3);
        // Decode and compare, so that a wrong encoder cannot hide behind the table.
        const auto u = [&](int i) { return static_cast<char32_t>(static_cast<unsigned char>(g.bytes[i])); };
        char32_t decoded = 0;
        if (g.length == 1) decoded = u(0);
        if (g.length == 2) decoded = ((u(0) & 0x1F) << 6) | (u(1) & 0x3F);
        if (g.length == 3) decoded = ((u(0) & 0x0F) << 12) | ((u(1) & 0x3F) << 6) | (u(2) & 0x3F);
        EXPECT_EQ(decoded, facts.unicode[b]) << "byte " << b;
        if (g.length == 1) {
            EXPECT_GE(u(0), 0x20u) << "a control byte would reach the terminal: byte " << b;
        }
    }
}

TEST(Cp437, EveryCharacterLeadsBackToItsByte) {
    const Cp437Table facts = ReadCp437Table();
    ASSERT_TRUE(facts.ok);
    for (int b = 1; b < 256; ++b) {
        EXPECT_EQ(host::cp437::FromUnicode(facts.unicode[b]), std::optional<uint8_t>(b)) << "byte " << b;
    }
    EXPECT_EQ(host::cp437::FromUnicode(U' '), std::optional<uint8_t>(0x20)) << "the blank of 00h is the space";
}

TEST(Cp437, LookAlikesAndStrangers) {
    struct Case {
        char32_t character;
        std::optional<uint8_t> byte;
    };
    const Case cases[] = {
        {0x03B2, 0xE1},          // Greek beta for the sharp s
        {0x03BC, 0xE6},          // Greek mu for the micro sign
        {0x2126, 0xEA},          // ohm sign
        {0x212B, 0x8F},          // angstrom sign
        {0x25B6, 0x10},          // black right-pointing triangle
        {0x20AC, std::nullopt},  // euro sign: not in code page 437
        {0x1F600, std::nullopt}, {0x110000, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::cp437::FromUnicode(c.character), c.byte)
            << "U+" << std::hex << static_cast<uint32_t>(c.character);
    }
}

}  // namespace
}  // namespace hosttest
