// Curves checked against a separate evaluation of the same designs: the
// sections are built here from the published formulas and evaluated as
// complex transfer functions, independently of the code under test.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "image/SharedGlobals.h"
#include "model/Filter.h"

namespace
{

using cd = std::complex<double>;

// Coefficients of one second-order section: b is the numerator and a the denominator, each over
// powers 0, 1 and 2 of z^-1. a0 is not normalised to 1 because LevelDb divides the whole
// polynomials; a first-order section sets b2 and a2 to 0.
struct Section {
    double b0, b1, b2, a0, a1, a2;
};

// Multiplier that Peak, Shelf and Crossover apply to a frequency in Hz to get the angle w0 their
// formulas use.
constexpr double kK = 0.00006544985;

// Multiplies every section's numerator-over-denominator at one point of the unit circle and
// returns the magnitude in dB. An empty list leaves h at 1, so 0 dB, and a section whose b equals
// its a also gives 0 dB.
double LevelDb(const std::vector<Section>& sections, double hz)
{
    // Unit-magnitude point whose angle scales with hz/96000; its square gives the z^-2 term.
    const cd z1 = std::polar(1.0, -6.2831852 * hz / 96000.0); // z^-1
    cd h = 1.0;
    for (const Section& s : sections)
        h *= (s.b0 + s.b1 * z1 + s.b2 * z1 * z1) / (s.a0 + s.a1 * z1 + s.a2 * z1 * z1);
    return 20.0 * std::log10(std::abs(h));
}

// Single peaking section with a = 10^(gain/40) and bw in octaves. At the centre the numerator
// reduces to 2j·alpha·a·sin(w0) and the denominator to 2j·alpha·sin(w0)/a, so the level there is
// 20·log10(a²) = gain; for +12 dB, a ≈ 1.995. A gain of 0 gives a = 1, so numerator equals
// denominator and the curve is flat.
std::vector<Section> Peak(double fc, double gain, double bw)
{
    const double w0 = kK * fc, a = std::pow(10.0, gain / 40.0);
    const double alpha = std::sin(w0) * std::sinh(0.69314718 * bw * w0 / std::sin(w0));
    return { { 1 + alpha * a, -2 * std::cos(w0), 1 - alpha * a, 1 + alpha / a, -2 * std::cos(w0), 1 - alpha / a } };
}

// Single shelf section. high picks the row of factor and slope picks its column, so slope must be
// 0 or 1. slope 0 uses a shelf slope s of 0.5 and slope 1 uses 1.3. For example, a low shelf with
// slope 0 uses w0 = 2.0·kK·fc.
std::vector<Section> Shelf(bool high, int slope, double fc, double gain)
{
    const double factor[2][2] = { { 2.0, 1.2727272727 }, { 0.4545454546, 0.76923076923 } };
    const double s = slope == 0 ? 0.5 : 1.3;
    const double w0 = factor[high][slope] * kK * fc, a = std::pow(10.0, gain / 40.0), c = std::cos(w0);
    // beta = 2·sqrt(a)·alpha is the term added and subtracted in the first and last coefficients
    // of both polynomials.
    const double alpha = std::sin(w0) / 2 * std::sqrt((a + 1 / a) * (1 / s - 1) + 2), beta = 2 * std::sqrt(a) * alpha;
    // Low-shelf branch. At z^-1 = 1 the numerator sums to 4a²(1−c) and the denominator to 4(1−c),
    // so at 0 Hz the level is 40·log10(a), the full gain.
    if (!high)
        return { { a * ((a + 1) - (a - 1) * c + beta), 2 * a * ((a - 1) - (a + 1) * c),
            a * ((a + 1) - (a - 1) * c - beta), (a + 1) + (a - 1) * c + beta, -2 * ((a - 1) + (a + 1) * c),
            (a + 1) + (a - 1) * c - beta } };
    // High-shelf branch: the same terms with the signs of the (a−1)·c parts swapped.
    return { { a * ((a + 1) + (a - 1) * c + beta), -2 * a * ((a - 1) + (a + 1) * c), a * ((a + 1) + (a - 1) * c - beta),
        (a + 1) - (a - 1) * c + beta, 2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - beta } };
}

// Damping by family (0 Linkwitz-Riley, 1 Bessel high-pass, 2 Butterworth) and slope.
const double kDamping[3][8][4] = {
    { { 1.0 }, { 1.0 }, { 1.0, 0.70422535211 }, { 0.70422535211, 0.70422535211 }, { 1.0, 0.62, 0.62 },
        { 1.0, 0.5, 0.5 }, { 1.0, 0.453134315, 0.92592592593, 0.453134315 },
        { 0.92592592593, 0.373134315, 0.92592592593, 0.373134315 } },
    { { 1.0 }, { 0.70422535 }, { 0.756, 0.72463768 }, { 0.96153846, 0.61728395 }, { 0.6656, 0.8928571428, 0.54347826 },
        { 0.980392156, 0.819672131, 0.490196 }, { 0.5937, 0.943396226415, 0.757575757576, 0.4424778761 },
        { 0.98039216, 0.89285714, 0.70422535, 0.40650406 } },
    { { 1.0 }, { 0.70422535 }, { 1.0, 0.5 }, { 0.92592593, 0.38167939 }, { 1.0, 0.8064616129, 0.3086417953 },
        { 0.96153846, 0.70422535211, 0.2590673575 }, { 1.0, 0.90909090909, 0.625, 0.2222222222 },
        { 0.98039216, 0.83333333, 0.55555556, 0.1953125 } },
};
// Indexed by slope. A Bessel high-pass cut-off is divided by this entry before the damping
// sections are built. Entry 0 is 1, so slope 0 keeps its frequency.
const double kBesselHpDivisor[8]
    = { 1.0, 1.2683112435, 1.2854981442, 1.5006420029, 1.3854981442, 1.5554981442, 1.5554981442, 1.679120141 };
// Bessel low-pass factors by slope: up to four (p0, p1) pairs, each giving one second-order
// section. A slot whose p0 is 0 is unused and is skipped. Row 0 is empty because slope 0 never
// reaches this table.
const double kBesselLp[8][4][2] = {
    {},
    { { 1.0, 0.3333333333 } },
    { { 0.5693712514, 0.154812441 }, { 0.430628846, 0 } },
    { { 0.369, 0.087858766 }, { 0.6278294896, 0.109408 } },
    { { 0.6656, 0 }, { 1.1402, 0.4128 }, { 0.6216, 0.3245 } },
    { { 1.2217, 0.3887 }, { 0.9686, 0.3505 }, { 0.5131, 0.2756 } },
    { { 0.5937, 0 }, { 1.0944, 0.3395 }, { 0.8304, 0.3011 }, { 0.4332, 0.2381 } },
    { { 0.117235677, 0.02064747 }, { 0.226516664, 0.0259273886 }, { 0.3067559, 0.0294683265 },
        { 0.3494916166, 0.031272257 } },
};
// Indexed by slope. The Bessel low-pass cut-off is divided by this entry before the tangent is
// taken.
const double kBesselLpDivisor[8] = { 1.0, 1.3616541287, 1.75567236868, 2.1139176749, 1.0, 1.0, 1.0, 3.17961723751 };

// Reference crossover sections for one family and slope. A Bessel low-pass with slope above 0 uses
// its own table in bilinear form. Every other case reads up to four damping values from kDamping.
// For example, a Butterworth slope 1 row holds only 0.70422535 in an odd slope, so it gives one
// second-order section.
std::vector<Section> Crossover(bool high, int family, int slope, double fc)
{
    std::vector<Section> out;
    if (!high && family == 1 && slope > 0) {
        // t is the tangent of half the scaled angle. Each section's numerator is tt·(1 + z^-1)²,
        // which puts both zeros at the top of the band.
        const double t = std::tan(kK * fc / kBesselLpDivisor[slope] / 2), tt = t * t;
        for (const auto& p : kBesselLp[slope])
            if (p[0] != 0)
                out.push_back({ tt, 2 * tt, tt, p[0] * t + tt + p[1], 2 * tt - 2 * p[1], tt - p[0] * t + p[1] });
        return out;
    }
    // Only the Bessel high-pass shifts its cut-off. The Bessel low-pass already returned above.
    if (high && family == 1)
        fc /= kBesselHpDivisor[slope];
    // A Bessel low-pass reaches this point only at slope 0, and it takes the Butterworth row,
    // whose single value 1.0 gives one first-order section.
    const int column = (!high && family == 1) ? 2 : family;
    const double w0 = kK * fc, c = std::cos(w0), t = std::tan(w0 / 2);
    // Zero entries pad the rows of kDamping, so each slope builds only the sections its row holds.
    for (int k = 0; k < 4; ++k) {
        const double d = kDamping[column][slope][k];
        if (d == 0)
            continue;
        // With an even slope index, the first slot is a first-order section, which makes the order
        // odd. Slope 0 is that section alone, and slope 2 adds one second-order section to it.
        // Every other slot is a second-order section whose alpha is sin(w0)·d.
        if (k == 0 && slope % 2 == 0)
            out.push_back(high ? Section { 1, -1, 0, d * t + 1, d * t - 1, 0 } : Section { t, t, 0, t + d, t - d, 0 });
        else if (high)
            out.push_back({ (1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + std::sin(w0) * d, -2 * c, 1 - std::sin(w0) * d });
        else
            out.push_back({ (1 - c) / 2, 1 - c, (1 - c) / 2, 1 + std::sin(w0) * d, -2 * c, 1 - std::sin(w0) * d });
    }
    return out;
}

// Reads the filter's response at the table index that FreqToIndex gives for hz, so a frequency off
// the table reads a neighbouring entry.
double At(const CFilter& f, double hz)
{
    return f.GetResponse()[static_cast<std::size_t>(FreqToIndex(hz))];
}

// Compares every table frequency to the reference within 1e-6 dB. ASSERT_NEAR ends only this
// helper at the first mismatch, so the calling loop goes on with its next case.
void ExpectCurve(const CFilter& f, const std::vector<Section>& ref, const std::string& what)
{
    for (int i = 0; i < kFreqPoints; ++i) {
        const double hz = g_FreqTable[static_cast<std::size_t>(i)];
        ASSERT_NEAR(f.GetResponse()[static_cast<std::size_t>(i)], LevelDb(ref, hz), 1e-6) << what << " at " << hz;
    }
}

// Sets the filter up as a crossover. SetEqBand(0) comes before SetKind, and the trailing 0
// arguments are the flag that FilterTest shows leaves the filter unstamped.
CFilter& Crossover(CFilter& f, int kind, int family, int slope, int hz)
{
    f.SetEqBand(0);
    f.SetKind(kind);
    f.SetFamily(family, 0);
    f.SetSlope(slope, 0);
    f.SetFreq(hz, 0);
    return f;
}

// Spot checks against known figures of the designs rather than reference sections. Each tolerance
// allows for the table point nearest atHz and for rounding in the expected value.
TEST(FilterResponse, FiguresOfTheDesigns)
{
    struct Case {
        const char* name;
        int kind, family, slope, hz;
        double gain, bw, atHz, expected, tolerance;
    };
    // Gain index is (gain + 20)·10, so +12 dB is index 320 and −6 dB is index 140.
    const Case cases[] = {
        { "peak +12 1 oct at centre", kPeaking, 0, 0, 1000, 12.0, 1.0, 1000, 12.0, 0.005 },
        { "peak +12 1 oct one octave up", kPeaking, 0, 0, 1000, 12.0, 1.0, 2000, 6.0, 0.05 },
        { "peak -6 at centre", kPeaking, 0, 0, 4000, -6.0, 0.5, 4000, -6.0, 0.005 },
        { "Butterworth HP 12 at cut-off", kHighPass, kButterworth, 1, 1000, 0, 0, 1000, -2.97, 0.01 },
        { "Butterworth HP 12 at 99.2 Hz", kHighPass, kButterworth, 1, 1000, 0, 0, 99.2, -40.1, 0.05 },
        { "Butterworth LP 12 at cut-off", kLowPass, kButterworth, 1, 1000, 0, 0, 1000, -2.97, 0.01 },
        { "Bessel LP 12 at cut-off", kLowPass, kBessel, 1, 1000, 0, 0, 1000, -3.0, 0.05 },
        { "Bessel HP 12 at cut-off", kHighPass, kBessel, 1, 1000, 0, 0, 1000, -1.4, 0.05 },
        { "Linkwitz-Riley HP 24 at cut-off", kHighPass, kLinkwitzRiley, 3, 1000, 0, 0, 1000, -5.95, 0.05 },
    };
    for (const Case& c : cases) {
        CFilter f;
        if (c.kind == kPeaking) {
            f.SetFreq(c.hz, 0);
            f.SetBandwidth(c.bw);
            // lround keeps a product such as 319.9999 from truncating to the index below.
            f.SetGainIndex(static_cast<int>(std::lround((c.gain + 20.0) * 10.0)));
        } else {
            Crossover(f, c.kind, c.family, c.slope, c.hz);
        }
        EXPECT_NEAR(At(f, c.atHz), c.expected, c.tolerance) << c.name;
    }
}

TEST(FilterResponse, PeakingAndShelvesMatchTheirSections)
{
    // Gains cover both ends of the range and a small non-zero value. Frequencies sit near both
    // ends of the range and just off a table point.
    for (double gain : { -20.0, -3.5, 0.1, 12.0, 20.0 }) {
        for (int hz : { 20, 1010, 19999 }) {
            CFilter f;
            f.SetFreq(hz, 0);
            // Q index 45 is compared against a 0.5-octave reference.
            f.SetQIndex(45);
            f.SetGainIndex(static_cast<int>(std::lround((gain + 20.0) * 10.0)));
            // The centre snaps to the nearest table frequency.
            const double fc = g_FreqTable[static_cast<std::size_t>(FreqToIndex(hz))];
            ExpectCurve(f, Peak(fc, gain, 0.5), "peak");
            for (int high : { 0, 1 })
                for (int slope : { 0, 1 }) {
                    // The same filter is switched to each shelf in turn. The shelf reference takes
                    // the filter's own GetFreq rather than the snapped fc.
                    high ? f.SetHighShelf(slope) : f.SetLowShelf(slope);
                    ExpectCurve(f, Shelf(high, slope, f.GetFreq(), gain), high ? "high shelf" : "low shelf");
                }
        }
    }
}

// Every family and slope for both kinds, at frequencies near both range ends and inside the range.
TEST(FilterResponse, CrossoversOfEveryFamilyAndSlope)
{
    for (int kind : { kHighPass, kLowPass })
        for (int family = 0; family < 3; ++family)
            for (int slope = 0; slope <= kSlopeMax; ++slope)
                for (int hz : { 21, 120, 1000, 19999 }) {
                    CFilter f;
                    Crossover(f, kind, family, slope, hz);
                    ExpectCurve(f, Crossover(kind == kHighPass, family, slope, hz),
                        "kind " + std::to_string(kind) + " family " + std::to_string(family) + " slope "
                            + std::to_string(slope) + " at " + std::to_string(hz));
                }
}

// A curve counts as flat only when every point is exactly 0.0. A high-pass at 20 Hz, a low-pass at
// 20000 Hz and slope off must all be exact identities.
TEST(FilterResponse, FlatCases)
{
    auto flat = [](const CFilter& f) {
        for (double v : f.GetResponse())
            if (v != 0.0)
                return false;
        return true;
    };
    for (int family = 0; family < 3; ++family) {
        CFilter f;
        EXPECT_TRUE(flat(Crossover(f, kHighPass, family, 3, 20))) << family;
        EXPECT_TRUE(flat(Crossover(f, kHighPass, family, kSlopeOff, 1000))) << family;
        EXPECT_TRUE(flat(Crossover(f, kLowPass, family, 3, 20000))) << family;
        EXPECT_TRUE(flat(Crossover(f, kLowPass, family, kSlopeOff, 1000))) << family;
    }
    CFilter band;
    // Index 320 is +12 dB on the default peaking band at 1000 Hz.
    band.SetGainIndex(320);
    EXPECT_FALSE(flat(band));
    band.SetBypass(1);
    EXPECT_TRUE(flat(band));
    band.SetBypass(0);
    band.SetForceOff(1);
    EXPECT_TRUE(flat(band));
    band.SetForceOff(0);
    // Forced-off is cleared, so a +12 dB low shelf again bends the curve. Setting index 200 (0 dB)
    // then flattens it.
    band.SetLowShelf(1);
    EXPECT_FALSE(flat(band));
    band.SetGainIndex(200);
    EXPECT_TRUE(flat(band));
    band.SetGain(0.0);
    band.SetBypass(0); // a 0 dB band stays bypassed; an unbypassed 0 dB shelf is the identity too
    EXPECT_TRUE(flat(band));
}

// In the short slope list, shown index 1 draws slope 1 (12 dB/Oct) and shown index 2 draws slope
// 3, labelled 24 dB/Oct.
TEST(FilterResponse, ShortSlopeListDrawsTheSlopeShown)
{
    struct Case {
        int shown, drawn;
    };
    for (int kind : { kHighPass, kLowPass })
        for (const Case c : { Case { 1, 1 }, Case { 2, 3 } }) {
            CFilter shortList;
            shortList.SetSlopeListMode(kShortSlopeList);
            Crossover(shortList, kind, kLinkwitzRiley, c.shown, 500);
            EXPECT_EQ(shortList.GetSlopeText(), c.shown == 1 ? "12dB/Oct" : "24dB/Oct");
            ExpectCurve(shortList, Crossover(kind == kHighPass, kLinkwitzRiley, c.drawn, 500), "short list");
        }
}

// The point list has one extra point before and one after the kFreqPoints response points, so
// response entry k maps to point k + 1. Both end points sit on the 0 dB row, halfway down the
// 200-pixel plot: 10 + 100 = 110.
TEST(FilterResponse, CurveInPlotPixels)
{
    CFilter f;
    f.SetFreq(1000, 0);
    f.SetGainIndex(320); // +12 dB
    f.SetPlotRect(CRect(35, 10, 35 + 600, 10 + 200));
    // pts is a reference held across later calls, so the checks below read the points after each
    // update in place.
    const auto& pts = f.GetCurvePoints();
    EXPECT_EQ(pts.front(), CPoint(35, 110));
    EXPECT_EQ(pts.back(), CPoint(635, 110));
    EXPECT_EQ(pts[1 + kFreqIndex1k], CPoint(FreqToX(1000, 600) + 35, GainToY(12.0, 200) + 10));
    for (int i = 0; i < kFreqPoints; ++i) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_EQ(pts[k + 1].x, FreqToX(g_FreqTable[k], 600) + 35);
        EXPECT_EQ(pts[k + 1].y, GainToY(f.GetResponse()[k], 200) + 10);
    }

    // Rows follow a new plot height even when the response is unchanged, and
    // a changed parameter recomputes after a change back and forth.
    f.SetPlotRect(CRect(0, 0, 300, 400));
    // The expected points keep the origin (35, 10) but take the new 300×400 size. The last point
    // is 35 + 300 across and 10 + 400/2 down.
    EXPECT_EQ(pts[1 + kFreqIndex1k].y, GainToY(12.0, 400) + 10);
    EXPECT_EQ(pts.back(), CPoint(335, 210));
    // Index 100 is −10 dB. The row at 1 kHz must follow the new response.
    f.SetGainIndex(100);
    EXPECT_NEAR(At(f, 1000), -10.0, 0.005);
    EXPECT_EQ(pts[1 + kFreqIndex1k].y, GainToY(f.GetResponse()[kFreqIndex1k], 400) + 10);
    // Going back to 320 must recompute to +12 dB rather than keep the −10 dB curve.
    f.SetGainIndex(320);
    EXPECT_NEAR(At(f, 1000), 12.0, 0.005);
}

} // namespace
