/*
 * Holds the 241-point frequency table and the Q table computed at start-up. Maps gain linearly to
 * pixel rows and frequency logarithmically to pixel columns, each with its inverse. Looks up the
 * nearest table index for a frequency or a Q, and formats delay steps as milliseconds. Lookups
 * scan the tables from the start.
 */
#include "image/Tables.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Text.h"

const std::array<double, kFreqPoints> g_FreqTable = {
    19.7,
    20.3,
    20.9,
    21.5,
    22.1,
    22.7,
    23.4,
    24.1,
    24.8,
    25.5,
    26.3,
    27,
    27.8,
    28.7,
    29.5,
    30.4,
    31.3,
    32.2,
    33.1,
    34.1,
    35.1,
    36.1,
    37.2,
    38.3,
    39.4,
    40.5,
    41.7,
    42.9,
    44.2,
    45.5,
    46.8,
    48.2,
    49.6,
    51.1,
    52.6,
    54.1,
    55.7,
    57.3,
    59,
    60.7,
    62.5,
    64.3,
    66.2,
    68.2,
    70.2,
    72.2,
    74.3,
    76.5,
    78.7,
    81.1,
    83.4,
    85.9,
    88.4,
    91,
    93.6,
    96.4,
    99.2,
    102,
    105,
    108,
    111,
    115,
    118,
    121,
    125,
    129,
    132,
    136,
    140,
    144,
    149,
    153,
    158,
    162,
    167,
    172,
    179,
    182,
    187,
    193,
    198,
    204,
    210,
    216,
    223,
    229,
    236,
    243,
    250,
    257,
    265,
    273,
    281,
    289,
    297,
    306,
    315,
    324,
    334,
    344,
    354,
    364,
    375,
    386,
    397,
    409,
    420,
    433,
    445,
    459,
    472,
    486,
    500,
    515,
    530,
    545,
    561,
    578,
    595,
    612,
    630,
    648,
    667,
    687,
    707,
    728,
    749,
    771,
    794,
    817,
    841,
    866,
    891,
    917,
    944,
    972,
    1000,
    1030,
    1060,
    1090,
    1123,
    1155,
    1190,
    1224,
    1260,
    1297,
    1335,
    1374,
    1414,
    1456,
    1498,
    1542,
    1587,
    1634,
    1682,
    1731,
    1782,
    1834,
    1888,
    1943,
    2000,
    2059,
    2119,
    2181,
    2245,
    2311,
    2378,
    2448,
    2520,
    2594,
    2670,
    2748,
    2828,
    2911,
    2997,
    3084,
    3175,
    3268,
    3364,
    3462,
    3564,
    3668,
    3776,
    3886,
    4000,
    4117,
    4238,
    4362,
    4490,
    4621,
    4757,
    4896,
    5000,
    5187,
    5339,
    5496,
    5657,
    5823,
    5993,
    6169,
    6350,
    6536,
    6727,
    6924,
    7127,
    7336,
    7551,
    7772,
    8000,
    8234,
    8476,
    8724,
    8980,
    9243,
    9514,
    9792,
    10079,
    10374,
    10679,
    10992,
    11314,
    11645,
    11987,
    12338,
    12699,
    13071,
    13454,
    13849,
    14254,
    14672,
    15102,
    15545,
    16000,
    16469,
    16951,
    17448,
    17959,
    18486,
    19027,
    19585,
    20000,
};

namespace
{

// Index i is a bandwidth of 0.05 + 0.01 i octaves, and Q = 1 / (2 sinh(ln 2 / 2 * bw)), so Q falls
// as i rises. For example, i = 95 gives bw 1.0, sinh 0.3536 and Q 1.414.
std::array<double, kQPoints> MakeQTable()
{
    std::array<double, kQPoints> q {};
    for (int i = 0; i < kQPoints; ++i) {
        const double bw = 0.05 + 0.01 * i;
        const double value = 1.0 / (2.0 * std::sinh(std::log(2.0) / 2.0 * bw));
        q[static_cast<std::size_t>(i)] = std::round(value * 1000.0) / 1000.0;
    }
    return q;
}

// A frequency whose logarithm is finite: zero, negative values and NaN map
// as the table's lowest point, +infinity as its highest; all else is kept.
double LoggableFreq(double hertz)
{
    if (!(hertz > 0.0))
        return g_FreqTable.front();
    return std::isinf(hertz) ? g_FreqTable.back() : hertz;
}

} // namespace

const std::array<double, kQPoints> g_QTable = MakeQTable();

int GainToY(double dB, int height)
{
    // Adding 0.5 before truncation rounds non-negative rows to the nearest pixel.
    return static_cast<int>(GainToYf(dB, height) + 0.5);
}

double GainToYf(double dB, int height)
{
    // With height 400, +20 dB maps to 0, 0 dB to 200 and -20 dB to 400.
    return height / 40.0 * (20.0 - dB);
}

double YToGain(int y, int height)
{
    if (height <= 0)
        return 0.0;
    // With y = 100 and height 400, g = 10, which is returned as 10.5.
    const double g = 20.0 - 40.0 * y / height;
    return g > 0 ? g + 0.5 : g - 0.5;
}

double FreqToXf(double hertz, int width)
{
    // The division width / 3 is done in integers first. Width 600 gives 200 pixels per decade, so
    // 2000 Hz maps to 200 * log10(100) = 400.
    return (width / 3) * std::log10(LoggableFreq(hertz) / 20.0);
}

int FreqToX(double hertz, int width)
{
    // Held within int before truncation: a huge width times a large logarithm
    // would not fit.
    constexpr double kMax = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(FreqToXf(hertz, width), -kMax, kMax));
}

int XToFreq(int x, int width)
{
    const int decade = width / 3;
    if (decade <= 0)
        return 20;
    // This inverts FreqToXf: x = 400 with width 600 gives 20 * 10^2 = 2000 Hz, which is then
    // clamped and truncated to whole hertz.
    double f = 20.0 * std::pow(10.0, static_cast<double>(x) / decade);
    f = std::clamp(f, 20.0, 20000.0);
    return static_cast<int>(f);
}

int FreqToIndex(double hertz)
{
    // Anything at or below 19.7 Hz returns 0, and so does NaN, because its comparison is false.
    if (!(hertz > g_FreqTable.front()))
        return 0;
    for (int i = 1; i < kFreqPoints; ++i) {
        const double p = g_FreqTable[static_cast<std::size_t>(i)];
        if (p >= hertz) {
            const double low = hertz - g_FreqTable[static_cast<std::size_t>(i - 1)];
            const double high = p - hertz;
            // 1015 Hz lies 15 from 1000 (index 136) and 15 from 1030, so the tie gives 137. Values
            // above 20000 fall through to 240.
            return low < high ? i - 1 : i;
        }
    }
    return kFreqPoints - 1;
}

int QToIndex(double q)
{
    // Because Q falls with the index, the first entry at or below q is the nearest one from below.
    for (int i = 0; i < kQPoints; ++i)
        if (q >= g_QTable[static_cast<std::size_t>(i)])
            return i;
    return kQPoints - 1;
}

double IndexToQ(int i)
{
    return g_QTable[static_cast<std::size_t>(std::clamp(i, 0, kQPoints - 1))];
}

std::string FormatDelay(int step)
{
    // Steps up to 476 count 0.021 ms each, so 476 gives 9.996 ms; above that each step adds a
    // whole millisecond, so 477 gives 11. Values under 10 ms show three decimals ("9.996") and the
    // rest show one ("11.0").
    const double ms = step <= 476 ? step * 0.021 : static_cast<double>(step - 466);
    return ms < 10.0 ? text::FormatC("%0.3f", ms) : text::FormatC("%0.1f", ms);
}
