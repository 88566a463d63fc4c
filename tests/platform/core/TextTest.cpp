/*
 * Tests the text helpers. UTF-8 to CP936 conversion comes in a lenient form that writes '?' and a
 * strict form that returns nullopt. Cp936PrefixLength never cuts a two-byte character. Number
 * formatting and strict parsing ignore the locale, and the little-endian byte readers and writers
 * check their bounds.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <optional>

#include "platform/core/ByteOrder.h"
#include "platform/core/Text.h"

namespace
{

const std::string kZhong = "中"; // CP936 D6 D0

TEST(Cp936, RoundTripsChineseAndAscii)
{
    const std::string utf8 = "Mic " + kZhong + "置";
    const std::string cp = text::Utf8ToCp936(utf8);
    EXPECT_EQ(cp, std::string("Mic \xD6\xD0\xD6\xC3"));
    EXPECT_EQ(text::Cp936ToUtf8(cp), utf8);
}

TEST(Cp936, UnconvertibleAndMalformedBecomeQuestionMarks)
{
    EXPECT_EQ(text::Utf8ToCp936("a\xF0\x9F\x8E\xB5"
                                "b"),
        "a?b"); // emoji
    EXPECT_EQ(text::Utf8ToCp936("a\xFF"
                                "b"),
        "a?b");
    // A lead byte with no trail byte at the end of the input becomes a single '?'.
    EXPECT_EQ(text::Cp936ToUtf8("a\xD6"), "a?"); // lead byte cut off
}

TEST(Cp936, StrictConversionRefusesWhatHasNoCp936Form)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::optional<std::string> cp936;
    };
    // Where the lenient conversion writes '?', the strict form returns nullopt, while a literal
    // '?' in the input passes through as it is.
    const Case cases[] = {
        { "ascii and a question mark", "Rock?", "Rock?" },
        { "chinese", "音效3",
            std::string("\xD2\xF4\xD0\xA7"
                        "3") },
        { "empty", "", "" },
        { "emoji", "a\xF0\x9F\x8E\xB5", std::nullopt },
        { "malformed", "a\xFF", std::nullopt },
        { "cut sequence", "a\xE4\xB8", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::Utf8ToCp936Strict(c.utf8), c.cp936) << c.name;
}

TEST(Cp936, PrefixNeverSplitsACharacter)
{
    const std::string cp = "ab\xD6\xD0\xD6\xC3";
    struct Case {
        std::size_t max, expected;
    };
    // The input is "ab" followed by two two-byte characters. A limit that falls inside a character
    // (3 or 5) drops back to the boundary before it (2 or 4), and a limit past the end gives the
    // full 6.
    for (const Case c : { Case { 0, 0 }, { 2, 2 }, { 3, 2 }, { 4, 4 }, { 5, 4 }, { 6, 6 }, { 100, 6 } })
        EXPECT_EQ(text::Cp936PrefixLength(cp, c.max), c.expected) << c.max;
}

TEST(Numbers, FormatAndParseIgnoreTheUserLocale)
{
    // In a German locale the decimal separator is a comma, so a formatter that followed the locale
    // would give "1,500" here.
    const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(text::FormatC("%0.3f", 1.5), "1.500");
    EXPECT_EQ(text::ParseDouble(" 2.25 "), 2.25);
    if (old)
        std::setlocale(LC_NUMERIC, "C");
}

TEST(Numbers, ParseIsStrict)
{
    // Only plain decimal text is accepted: exponents, inf, nan, a comma and text that is blank or
    // only spaces are all refused.
    for (const char* bad : { "", " ", "1.5x", "abc", "nan", "inf", "1e5", "--1", "1,5" })
        EXPECT_FALSE(text::ParseDouble(bad).has_value()) << bad;
    EXPECT_EQ(text::ParseDouble("-3.5"), -3.5);
    EXPECT_EQ(text::ParseDouble("+7"), 7.0);
    EXPECT_EQ(text::ParseInteger("42"), 42);
    EXPECT_FALSE(text::ParseInteger("4.2").has_value());
    EXPECT_FALSE(text::ParseInteger("99999999999999999999").has_value());
}

TEST(ByteOrder, LittleEndianWithBounds)
{
    std::uint8_t buf[4] = { 0x34, 0x12, 0xFE, 0xFF };
    // Bytes are read low byte first, so 0x34 0x12 gives 0x1234, and 0xFE 0xFF read as signed gives
    // -2.
    EXPECT_EQ(bytes::ReadU16(buf, 0), 0x1234);
    EXPECT_EQ(bytes::ReadI16(buf, 2), -2);
    EXPECT_FALSE(bytes::ReadU16(buf, 3).has_value());
    EXPECT_FALSE(bytes::ReadU16(buf, 4).has_value());
    // SIZE_MAX must be refused even though adding the 2-byte width to it would wrap around to a
    // small number.
    EXPECT_FALSE(bytes::ReadU16(buf, SIZE_MAX).has_value());
    EXPECT_TRUE(bytes::WriteI16(buf, 0, -600));
    // -600 is 0xFDA8 as a 16-bit two's complement value, stored low byte first.
    EXPECT_EQ(buf[0], 0xA8);
    EXPECT_EQ(buf[1], 0xFD);
    EXPECT_FALSE(bytes::WriteU16(buf, 3, 1));
    // The refused write left the buffer as it was.
    EXPECT_EQ(buf[3], 0xFF);
}

} // namespace
