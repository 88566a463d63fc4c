/*
 * Checks the helpers that move text between strings and fixed-size byte fields in the device
 * image. The tests cover cutting and zero- or space-filling, refusing text that does not fit,
 * trimming when reading back, and searching for duplicate names across the preset stores and
 * effect library. They also cover the message language switch, elapsed-time formatting, link-group
 * queries and hex formatting. Each field under test is followed by guard bytes, so any write past
 * its size shows up.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "image/DataDefine.h"

namespace
{

using Field = std::array<BYTE, 10>; // 8-byte field and two guard bytes

// Filling with 0xEE makes any write past the 8-byte field visible in the guard bytes.
Field Guarded()
{
    Field f;
    f.fill(0xEE);
    return f;
}

std::string Bytes(const Field& f, std::size_t n)
{
    return std::string(reinterpret_cast<const char*>(f.data()), n);
}

TEST(StringToField, CutsZeroFillsAndStaysInside)
{
    struct Case {
        std::string text;
        int size;
        std::string expected;
    };
    // StringToField keeps at most size − 1 bytes, zero-fills the rest and does not split a
    // two-byte character. Four such characters take 8 bytes; only 7 fit, so the text is cut at 6.
    const Case cases[] = {
        { "Sub", 8, std::string("Sub\0\0\0\0\0", 8) },
        { "ABCDEFGHIJ", 8, std::string("ABCDEFG\0", 8) },
        { "ABCDEFGH", 8, std::string("ABCDEFG\0", 8) },
        { "", 8, std::string(8, '\0') },
        { "中置中置", 8, std::string("\xD6\xD0\xD6\xC3\xD6\xD0\0\0", 8) }, // 8 bytes: cut at 6
        { "a中置中", 8, std::string("a\xD6\xD0\xD6\xC3\xD6\xD0\0", 8) },
    };
    for (const auto& c : cases) {
        Field f = Guarded();
        StringToField(f.data(), c.size, c.text);
        EXPECT_EQ(Bytes(f, 8), c.expected) << c.text;
        EXPECT_EQ(f[8], 0xEE);
        EXPECT_EQ(f[9], 0xEE);
    }
    std::array<BYTE, 16> preset {};
    StringToField(preset.data(), 16, "ABCDEFGHIJKLMNOPQRST");
    // A 16-byte field keeps 15 characters plus its terminating zero.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(preset.data())), "ABCDEFGHIJKLMNO");
}

TEST(ChannelNameToField, RefusesEightBytesAndKeepsTheOldName)
{
    struct Case {
        std::string text;
        FieldResult result;
        std::string expected;
    };
    // ChannelNameToField refuses text of size bytes or more, returning TooLong and leaving the old
    // bytes in place. Shorter text is stored zero-filled.
    const Case cases[] = {
        { "SevenCh", FieldResult::Stored, std::string("SevenCh\0", 8) },
        { "EightChr", FieldResult::TooLong, "OLDNAME!" },
        { "中置全频", FieldResult::TooLong, "OLDNAME!" }, // 8 bytes
        { "中置全", FieldResult::Stored, std::string("\xD6\xD0\xD6\xC3\xC8\xAB\0\0", 8) },
        { "", FieldResult::Stored, std::string(8, '\0') },
    };
    for (const auto& c : cases) {
        Field f = Guarded();
        std::memcpy(f.data(), "OLDNAME!", 8);
        EXPECT_EQ(ChannelNameToField(f.data(), c.text, 8), c.result) << c.text;
        EXPECT_EQ(Bytes(f, 8), c.expected) << c.text;
        EXPECT_EQ(f[8], 0xEE);
    }
}

TEST(CheckedWriters, PaddedAndChecked)
{
    Field f = Guarded();
    // With TRUE, StringToFieldPadded pads with spaces. With FALSE, exactly size bytes are stored
    // with no terminator, and longer text is refused with the field left unchanged.
    // StringToFieldChecked, by contrast, needs room for a terminator.
    EXPECT_EQ(StringToFieldPadded(f.data(), 8, "AB", TRUE), FieldResult::Stored);
    EXPECT_EQ(Bytes(f, 8), "AB      ");
    EXPECT_EQ(StringToFieldPadded(f.data(), 8, "ABCDEFGH", FALSE), FieldResult::Stored);
    EXPECT_EQ(Bytes(f, 8), "ABCDEFGH");
    EXPECT_EQ(StringToFieldPadded(f.data(), 8, "ABCDEFGHI", FALSE), FieldResult::TooLong);
    EXPECT_EQ(Bytes(f, 8), "ABCDEFGH");
    EXPECT_EQ(StringToFieldChecked(f.data(), 8, "ABCDEFGH"), FieldResult::TooLong);
    EXPECT_EQ(StringToFieldChecked(f.data(), 8, "XY"), FieldResult::Stored);
    EXPECT_EQ(Bytes(f, 8), std::string("XY\0\0\0\0\0\0", 8));
    EXPECT_EQ(f[8], 0xEE);
}

TEST(BytesToString, FieldsToText)
{
    struct Case {
        std::string field;
        std::string text;
        std::string full;
    };
    const Case cases[] = {
        { "ABCDEFGH", "ABCDEFG", "ABCDEFGH" },
        { "        ", "", "" },
        { std::string("  Sub\0xy", 8), "Sub", "Sub" },
        { std::string("\xD6\xD0\xD6\xC3  \0\0", 8), "中置", "中置" },
        { std::string(8, '\0'), "", "" },
    };
    for (const auto& c : cases) {
        const auto* p = reinterpret_cast<const BYTE*>(c.field.data());
        // BytesToString reads only the first n − 1 bytes, while BytesToStringFull reads all n.
        // Both stop at a zero byte and trim spaces on both sides; a null pointer gives an empty
        // string.
        EXPECT_EQ(BytesToString(p, 8), c.text);
        EXPECT_EQ(BytesToStringFull(p, 8), c.full);
    }
    EXPECT_EQ(BytesToString(nullptr, 8), "");
}

TEST(NameChecks, IsNameUsedAndIsBlankText)
{
    // IsNameUsed(skip, name, kind, length) compares length bytes against every preset store (kind
    // 1) or library entry (kind 0), skipping index skip. The initialization first gives the other
    // stores their default headers.
    InitDefaultData();
    std::memcpy(g_PresetImages[2].bytes.data(), "Party", 5);
    std::array<BYTE, 16> name;
    std::memcpy(name.data(), g_PresetImages[2].bytes.data(), 16);
    EXPECT_TRUE(IsNameUsed(0, name.data(), 1, 16));
    EXPECT_FALSE(IsNameUsed(2, name.data(), 1, 16)); // the store itself is skipped
    name[6] = 0; // trailing zero bytes against trailing spaces
    EXPECT_FALSE(IsNameUsed(0, name.data(), 1, 16));
    // Limiting the comparison to 5 bytes compares only the copied name, so the zero at byte 6 no
    // longer matters.
    EXPECT_TRUE(IsNameUsed(0, name.data(), 1, 5));

    std::memcpy(g_EffectLibrary[7].bytes.data(), "Hall", 4);
    std::array<BYTE, 16> fx {};
    std::memcpy(fx.data(), "Hall", 4);
    EXPECT_TRUE(IsNameUsed(0, fx.data(), 0, 16));
    EXPECT_FALSE(IsNameUsed(7, fx.data(), 0, 16));
    // Running the initialization again keeps the changed stores and library entry from leaking
    // into later tests.
    InitDefaultData();

    // IsBlankText is true for empty text or text made only of whitespace, tabs included.
    EXPECT_TRUE(IsBlankText(""));
    EXPECT_TRUE(IsBlankText(" \t "));
    EXPECT_FALSE(IsBlankText(" a "));
}

TEST(Messages, FollowTheMessageLanguage)
{
    // g_bChineseMsg is shared, so it is set back to 0 after the check.
    g_bChineseMsg = 0;
    EXPECT_EQ(CharLenErrorText(), "char Len error!");
    g_bChineseMsg = 1;
    EXPECT_EQ(CharLenErrorText(), "字符长度错误!");
    g_bChineseMsg = 0;

    const LONGLONG saved = g_liPerfFreq;
    // FormatElapsed divides the ticks by g_liPerfFreq: 2500 / 1000 = 2.5, printed with six
    // decimals. The shared frequency is restored afterwards.
    g_liPerfFreq = 1000;
    const LONGLONG ticks = 2500;
    EXPECT_EQ(FormatElapsed(&ticks), "延时(秒)=2.500000 ");
    g_liPerfFreq = saved;
}

TEST(SharedGlobals, LinkGroupsAndHelpers)
{
    const auto saved = g_nLinkGroup;
    EXPECT_FALSE(IsLinkedOutput(3));
    // Setting entry 5 to 3 makes both output 3 and output 5 count as linked, while output 4 and
    // out-of-range indices do not.
    g_nLinkGroup[5] = 3;
    EXPECT_TRUE(IsLinkedOutput(3));
    EXPECT_TRUE(IsLinkedOutput(5));
    EXPECT_FALSE(IsLinkedOutput(4));
    EXPECT_FALSE(IsLinkedOutput(-1));
    EXPECT_FALSE(IsLinkedOutput(10));
    g_nLinkGroup = saved;

    for (auto& flag : g_abLinkState)
        flag = 7;
    ClearLinkFlags();
    for (BYTE b : g_abLinkState)
        EXPECT_EQ(b, 0);

    // Hex output is uppercase and padded to four digits, and wider values are kept whole; bases 10
    // and 2 are shown unpadded.
    EXPECT_EQ(FormatHexWord(0xab, 16), "00AB");
    EXPECT_EQ(FormatHexWord(0x12345, 16), "12345");
    EXPECT_EQ(FormatHexWord(42, 10), "42");
    EXPECT_EQ(FormatHexWord(5, 2), "101");
}

} // namespace
