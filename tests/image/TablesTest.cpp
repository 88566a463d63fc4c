/*
 * Checks the lookup tables and conversions behind the EQ graph and delay display. The frequency
 * table has 241 strictly rising entries and the Q table has 296 non-increasing ones; both are
 * checked at key points. The tests cover how values are snapped to table indices, and how gain and
 * frequency map to pixel coordinates and back. They also cover clamping and the handling of
 * non-finite input, plus the text format of delay steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "image/Tables.h"

namespace
{

TEST(FreqTable, EndsAndKeyPoints)
{
    struct Case {
        int index;
        double hz;
    };
    // Index 0 holds 19.7 Hz and index 240 holds 20000 Hz; the loop below proves that each entry
    // exceeds the one before it.
    for (const Case c : { Case { 0, 19.7 }, { 76, 179 }, { 95, 306 }, { 136, 1000 }, { 137, 1030 }, { 192, 5000 },
             { 216, 10079 }, { 239, 19585 }, { 240, 20000 } })
        EXPECT_DOUBLE_EQ(g_FreqTable[static_cast<std::size_t>(c.index)], c.hz) << c.index;
    for (std::size_t i = 1; i < g_FreqTable.size(); ++i)
        EXPECT_LT(g_FreqTable[i - 1], g_FreqTable[i]) << i;
}

TEST(QTable, EndsAndOneOctave)
{
    EXPECT_DOUBLE_EQ(g_QTable[0], 28.852);
    EXPECT_DOUBLE_EQ(g_QTable[95], 1.414);
    EXPECT_DOUBLE_EQ(g_QTable[295], 0.404);
    for (std::size_t i = 1; i < g_QTable.size(); ++i)
        EXPECT_LE(g_QTable[i], g_QTable[i - 1]);
    // IndexToQ clamps its index to the table's ends, so −4 reads entry 0 and 1000 reads entry 295.
    EXPECT_DOUBLE_EQ(IndexToQ(95), 1.414);
    EXPECT_DOUBLE_EQ(IndexToQ(-4), 28.852);
    EXPECT_DOUBLE_EQ(IndexToQ(1000), 0.404);
}

TEST(FreqToIndex, NearestWithTiesUpward)
{
    struct Case {
        double hz;
        int index;
    };
    // FreqToIndex picks the nearest entry and breaks ties upward. 1015 lies midway between 1000
    // (index 136) and 1030 (index 137), so it goes to 137, while 1014.9 stays at 136. Values below
    // the table, and NaN, give 0; values above give 240.
    for (const Case c : { Case { 1014.9, 136 }, { 1015, 137 }, { 1000, 136 }, { 25000, 240 }, { 20000, 240 }, { 5, 0 },
             { 0, 0 }, { -10, 0 }, { 19.7, 0 }, { 20.0, 1 }, { 179, 76 }, { NAN, 0 } })
        EXPECT_EQ(FreqToIndex(c.hz), c.index) << c.hz;
}

TEST(QToIndex, FirstIndexAtOrBelow)
{
    struct Case {
        double q;
        int index;
    };
    // QToIndex returns the first index whose Q is at or below q. 1.5 gives 90 because g_QTable[90]
    // ≤ 1.5 < g_QTable[89]. A q above the first entry gives 0, and one below the last gives 295.
    for (const Case c : { Case { 1.414, 95 }, { 100, 0 }, { 28.852, 0 }, { 0.1, 295 }, { 0.404, 295 }, { 1.5, 90 } })
        EXPECT_EQ(QToIndex(c.q), c.index) << c.q;
    EXPECT_GE(1.5, g_QTable[90]);
    EXPECT_LT(1.5, g_QTable[89]);
}

TEST(GraphMapping, GainAndY)
{
    // Gain spans +20 to −20 dB over the height, with y = (20 − gain) × height / 40 rounded. For
    // example, 1.04 gives 18.96 × 10 = 189.6, which rounds to 190.
    EXPECT_EQ(GainToY(20, 400), 0);
    EXPECT_EQ(GainToY(0, 400), 200);
    EXPECT_EQ(GainToY(-20, 400), 400);
    EXPECT_EQ(GainToY(1.04, 400), 190); // 189.6 + 0.5
    EXPECT_DOUBLE_EQ(GainToYf(1.04, 400), 189.6);
    // These values are 20 − 40·y/height moved half a dB away from zero, with zero itself going to
    // −0.5. A height of 0 gives 0.
    EXPECT_DOUBLE_EQ(YToGain(200, 400), -0.5);
    EXPECT_DOUBLE_EQ(YToGain(0, 400), 20.5);
    EXPECT_DOUBLE_EQ(YToGain(400, 400), -20.5);
    EXPECT_DOUBLE_EQ(YToGain(190, 400), 1.5);
    EXPECT_DOUBLE_EQ(YToGain(10, 0), 0.0);
}

TEST(GraphMapping, FrequencyAndX)
{
    // Each decade takes width / 3 pixels: x = (width / 3) × log10(hz / 20), truncated. For
    // example, 1e9 at width 600 gives 200 × 7.699 ≈ 1539.
    EXPECT_EQ(FreqToX(20, 600), 0);
    EXPECT_EQ(FreqToX(200, 600), 200);
    EXPECT_EQ(FreqToX(2000, 600), 400);
    EXPECT_EQ(FreqToX(20000, 601), 600); // 601 / 3 = 200 per decade
    EXPECT_NEAR(FreqToXf(1000, 600), 200 * std::log10(50.0), 1e-9);
    // Outside the table the formula holds: (width / 3) log10(10 / 20), truncated.
    EXPECT_EQ(FreqToX(10, 600), -60);
    EXPECT_EQ(FreqToX(10, 601), -60);
    EXPECT_EQ(FreqToX(10, 700), -70);
    EXPECT_EQ(FreqToX(1e9, 600), 1539);
    // Only frequencies without a logarithm are mapped to the table's ends.
    const int lowest = FreqToX(g_FreqTable.front(), 600);
    const int highest = FreqToX(g_FreqTable.back(), 600);
    // 19.7 Hz gives 200 × log10(0.985) ≈ −1.3, which truncates to −1.
    EXPECT_EQ(lowest, -1);
    EXPECT_EQ(highest, 600);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double hz : { 0.0, -5.0, nan, -inf })
        EXPECT_EQ(FreqToX(hz, 600), lowest) << hz;
    EXPECT_EQ(FreqToX(inf, 600), highest);
    // A huge frequency with the largest width stays at int max instead of overflowing.
    EXPECT_EQ(FreqToX(1e300, std::numeric_limits<int>::max()), std::numeric_limits<int>::max());

    // XToFreq inverts the mapping as 20 × 10^(3x / width), clamped to 20–20000; a width below 3
    // gives 20.
    EXPECT_EQ(XToFreq(0, 600), 20);
    EXPECT_EQ(XToFreq(200, 600), 200);
    EXPECT_EQ(XToFreq(300, 600), 632); // 20 * 10^1.5 = 632.45
    EXPECT_EQ(XToFreq(-50, 600), 20);
    EXPECT_EQ(XToFreq(900, 600), 20000);
    EXPECT_EQ(XToFreq(1, 2), 20); // narrower than 3 pixels
    EXPECT_EQ(XToFreq(1, 0), 20);
}

TEST(Delay, FormatsStepsAsMilliseconds)
{
    // Steps up to 476 count 0.021 ms each with three decimals: 94 × 0.021 = 1.974. From 477 the
    // text has one decimal and each step adds 1 ms, so 1466 = 477 + 989 gives 11 + 989 = 1000.
    EXPECT_EQ(FormatDelay(0), "0.000");
    EXPECT_EQ(FormatDelay(94), "1.974");
    EXPECT_EQ(FormatDelay(476), "9.996");
    EXPECT_EQ(FormatDelay(477), "11.0");
    EXPECT_EQ(FormatDelay(1466), "1000.0");
}

} // namespace
