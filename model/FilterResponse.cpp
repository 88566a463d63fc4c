/*
 * Computes a filter's level in dB at each table frequency for peaking, shelving, high-pass and
 * low-pass designs. Each design turns its parameters into biquad sections, given as b0, b1, b2,
 * a0, a1, a2, at angle kDesignFactor times a clamped frequency. EvaluateCascade then sums the
 * sections' levels at the unit-circle points that TablePoints caches. High-pass and low-pass
 * sections come from per-family damping tables, except the Bessel low-pass, which maps analogue
 * prototypes. An out-of-range slope, or a shelf with no gain, gives a flat 0 dB curve.
 */
#include "model/FilterResponse.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace response
{
namespace
{

// Holds the cosine and sine of each point's angle, so evaluating a curve needs no trigonometric
// calls.
struct UnitCircle {
    std::array<double, kFreqPoints> cosw {};
    std::array<double, kFreqPoints> sinw {};
};

const UnitCircle& TablePoints()
{
    // Filled once, on the first call, from PointAngle.
    static const UnitCircle points = [] {
        UnitCircle p;
        for (int i = 0; i < kFreqPoints; ++i) {
            const double w = PointAngle(i);
            p.cosw[static_cast<std::size_t>(i)] = std::cos(w);
            p.sinw[static_cast<std::size_t>(i)] = std::sin(w);
        }
        return p;
    }();
    return points;
}

// Damping values d0..d3 of slopes 0..7 (a zero is an identity section).
using DampingRow = std::array<double, 4>;

constexpr std::array<DampingRow, 8> kLinkwitzRileyDamping = { {
    { 1.0, 0, 0, 0 },
    { 1.0, 0, 0, 0 },
    { 1.0, 0.70422535211, 0, 0 },
    { 0.70422535211, 0.70422535211, 0, 0 },
    { 1.0, 0.62, 0.62, 0 },
    { 1.0, 0.5, 0.5, 0 },
    { 1.0, 0.453134315, 0.92592592593, 0.453134315 },
    { 0.92592592593, 0.373134315, 0.92592592593, 0.373134315 },
} };

constexpr std::array<DampingRow, 8> kButterworthDamping = { {
    { 1.0, 0, 0, 0 },
    { 0.70422535, 0, 0, 0 },
    { 1.0, 0.5, 0, 0 },
    { 0.92592593, 0.38167939, 0, 0 },
    { 1.0, 0.8064616129, 0.3086417953, 0 },
    { 0.96153846, 0.70422535211, 0.2590673575, 0 },
    { 1.0, 0.90909090909, 0.625, 0.2222222222 },
    { 0.98039216, 0.83333333, 0.55555556, 0.1953125 },
} };

constexpr std::array<DampingRow, 8> kBesselHighPassDamping = { {
    { 1.0, 0, 0, 0 },
    { 0.70422535, 0, 0, 0 },
    { 0.756, 0.72463768, 0, 0 },
    { 0.96153846, 0.61728395, 0, 0 },
    { 0.6656, 0.8928571428, 0.54347826, 0 },
    { 0.980392156, 0.819672131, 0.490196, 0 },
    { 0.5937, 0.943396226415, 0.757575757576, 0.4424778761 },
    { 0.98039216, 0.89285714, 0.70422535, 0.40650406 },
} };

// Divides the cut-off of a Bessel high-pass; slope 0 has none.
constexpr std::array<double, 8> kBesselHighPassDivisor = {
    1.0,
    1.2683112435,
    1.2854981442,
    1.5006420029,
    1.3854981442,
    1.5554981442,
    1.5554981442,
    1.679120141,
};

// Analogue prototype sections 1 / (1 + a s + b s^2) of the Bessel low-pass.
struct Prototype {
    double a = 0.0, b = 0.0;
};
struct BesselLowPassRow {
    std::array<Prototype, 4> sections;
    double divisor;
};

constexpr std::array<BesselLowPassRow, 8> kBesselLowPass = { {
    { { { { 1.0, 0 } } }, 1.0 }, // slope 0 is built from the first-order section instead
    { { { { 1.0, 0.3333333333 } } }, 1.3616541287 },
    { { { { 0.5693712514, 0.154812441 }, { 0.430628846, 0 } } }, 1.75567236868 },
    { { { { 0.369, 0.087858766 }, { 0.6278294896, 0.109408 } } }, 2.1139176749 },
    { { { { 0.6656, 0 }, { 1.1402, 0.4128 }, { 0.6216, 0.3245 } } }, 1.0 },
    { { { { 1.2217, 0.3887 }, { 0.9686, 0.3505 }, { 0.5131, 0.2756 } } }, 1.0 },
    { { { { 0.5937, 0 }, { 1.0944, 0.3395 }, { 0.8304, 0.3011 }, { 0.4332, 0.2381 } } }, 1.0 },
    { { { { 0.117235677, 0.02064747 }, { 0.226516664, 0.0259273886 }, { 0.3067559, 0.0294683265 },
          { 0.3494916166, 0.031272257 } } },
        3.17961723751 },
} };

// 10 log10(x) as a multiple of the natural logarithm, which is cheaper.
constexpr double kPowerToDb = 4.3429448190325182765;

// A zero a0 would make the normalisation in EvaluateCascade divide by zero, so it becomes
// kSmallestDenominator instead.
double NonZero(double a0)
{
    return a0 == 0.0 ? kSmallestDenominator : a0;
}

bool IsOddOrder(int slope)
{
    // Returns true for slope indices 0, 2, 4 and 6; for these, BuildDampedSections makes the first
    // section first-order.
    return slope % 2 == 0;
}

// Any family other than Linkwitz-Riley and Bessel reads the Butterworth table, and slope indexes
// the eight rows without a check. The Bessel table is reached only from HighPassResponse, because
// LowPassResponse sends Bessel slope 0 to Butterworth.
const DampingRow& Damping(int family, int slope)
{
    const auto s = static_cast<std::size_t>(slope);
    switch (family) {
    case kLinkwitzRiley:
        return kLinkwitzRileyDamping[s];
    case kBessel:
        return kBesselHighPassDamping[s];
    default:
        return kButterworthDamping[s];
    }
}

int ClampFreq(int hz)
{
    return std::clamp(hz, kFreqMin, kFreqMax);
}

void Flat(Curve& out)
{
    out.fill(0.0);
}

// Sections of a high-pass or low-pass built from damping values at w0.
int BuildDampedSections(const DampingRow& d, int slope, double w0, bool highPass, std::array<Biquad, 4>& sections)
{
    const double c = std::cos(w0);
    const double sn = std::sin(w0);
    const double t = std::tan(w0 * 0.5);
    int n = 0;
    // Zero damping entries are skipped and n counts the sections written. For example, Butterworth
    // slope 2, {1.0, 0.5, 0, 0}, gives one first-order section and one second-order section with d
    // = 0.5.
    for (std::size_t k = 0; k < d.size(); ++k) {
        if (d[k] == 0.0)
            continue;
        Biquad q;
        if (k == 0 && IsOddOrder(slope)) {
            if (highPass) {
                // First-order high-pass (1 - z^-1) / ((d t + 1) + (d t - 1) z^-1) with t =
                // tan(w0/2); its numerator vanishes at w = 0.
                q = { 1.0, -1.0, 0.0, NonZero(d[0] * t + 1.0), d[0] * t - 1.0, 0.0 };
            } else {
                q = { t, t, 0.0, NonZero(t + d[0]), t - d[0], 0.0 };
            }
        } else {
            // Second-order section in which the damping scales sin(w0). b0 is (1 + cos w0)/2 for a
            // high-pass and (1 - cos w0)/2 for a low-pass.
            const double x = sn * d[k];
            const double b0 = highPass ? (1.0 + c) * 0.5 : (1.0 - c) * 0.5;
            q = { b0, highPass ? -2.0 * b0 : 2.0 * b0, b0, NonZero(1.0 + x), -2.0 * c, 1.0 - x };
        }
        sections[static_cast<std::size_t>(n++)] = q;
    }
    return n;
}

} // namespace

double PointAngle(int i)
{
    // The index is held within the table, so any i gives a valid angle.
    return kTwoPi * g_FreqTable[static_cast<std::size_t>(std::clamp(i, 0, kFreqPoints - 1))] / kSampleRate;
}

void EvaluateCascade(std::span<const Biquad> sections, Curve& out)
{
    // Normalise by a0 once; then the level of a section at w is
    // |b0 e^jw + b1 + b2 e^-jw| / |e^jw + a1 + a2 e^-jw|. The cascade's level is
    // the sum of the sections' levels, taken here as one logarithm of the
    // product of their power ratios.
    std::array<Biquad, 4> norm {};
    // At most four sections count. With no sections the ratio stays 1, so every point is 0 dB.
    const std::size_t n = std::min(sections.size(), norm.size());
    for (std::size_t k = 0; k < n; ++k) {
        const Biquad& q = sections[k];
        norm[k] = { q.b0 / q.a0, q.b1 / q.a0, q.b2 / q.a0, 1.0, q.a1 / q.a0, q.a2 / q.a0 };
    }
    const UnitCircle& p = TablePoints();
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double c = p.cosw[i];
        const double s = p.sinw[i];
        double ratio = 1.0;
        for (std::size_t k = 0; k < n; ++k) {
            const Biquad& q = norm[k];
            // With z = e^jw and a0 = 1, the numerator's real part is b0 cos w + b1 + b2 cos w and
            // its imaginary part is (b0 - b2) sin w. The denominator is built the same way from 1,
            // a1 and a2.
            const double nr = q.b0 * c + q.b1 + q.b2 * c;
            const double ni = q.b0 * s - q.b2 * s;
            const double dr = c + q.a1 + q.a2 * c;
            const double di = s - q.a2 * s;
            ratio *= (nr * nr + ni * ni) / (dr * dr + di * di);
        }
        // The negated test also catches NaN. A zero numerator, as a high-pass has at w = 0,
        // becomes DBL_MIN, about -3077 dB, so the logarithm stays finite.
        if (!(ratio >= DBL_MIN))
            ratio = DBL_MIN;
        else if (ratio > DBL_MAX)
            ratio = DBL_MAX;
        // For example, a power ratio of 4 gives 4.343 × ln 4 ≈ 6.02 dB.
        out[i] = kPowerToDb * std::log(ratio);
    }
}

void PeakResponse(int hz, double gainDb, double bandwidthOct, Curve& out)
{
    // The centre is the table frequency that FreqToIndex picks, so the peak falls exactly on a
    // curve point.
    const double fc = g_FreqTable[static_cast<std::size_t>(FreqToIndex(ClampFreq(hz)))];
    const double w0 = kDesignFactor * fc;
    // a is the square root of the linear gain: +6 dB gives about 1.41. At 0 dB, a is 1, numerator
    // and denominator match, and the curve is flat.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double sn = std::sin(w0);
    const double alpha = sn * std::sinh(kLn2 * bandwidthOct * w0 / sn);
    const double c2 = -2.0 * std::cos(w0);
    const Biquad q { 1.0 + alpha * a, c2, 1.0 - alpha * a, 1.0 + alpha / a, c2, 1.0 - alpha / a };
    EvaluateCascade({ &q, 1 }, out);
}

void ShelfResponse(int kind, int slope, int hz, double gainDb, Curve& out)
{
    if (gainDb == 0.0 || (kind != kLowShelf && kind != kHighShelf)) {
        Flat(out);
        return;
    }
    struct Design {
        double angle, s;
    };
    const bool steep = slope != 0;
    // Each kind and steepness picks a multiplier of the frequency and a shelf slope s: 1.3 for a
    // nonzero slope and 0.5 for slope 0.
    const Design d = kind == kLowShelf ? (steep ? Design { 1.2727272727, 1.3 } : Design { 2.0, 0.5 })
                                       : (steep ? Design { 0.76923076923, 1.3 } : Design { 0.4545454546, 0.5 });
    const double w0 = d.angle * kDesignFactor * ClampFreq(hz);
    const double a = std::pow(10.0, gainDb / 40.0);
    const double alpha = std::sin(w0) / 2.0 * std::sqrt((a + 1.0 / a) * (1.0 / d.s - 1.0) + 2.0);
    const double beta = 2.0 * std::sqrt(a) * alpha;
    const double c = std::cos(w0);
    Biquad q;
    if (kind == kLowShelf) {
        q = { a * ((a + 1) - (a - 1) * c + beta), 2 * a * ((a - 1) - (a + 1) * c), a * ((a + 1) - (a - 1) * c - beta),
            (a + 1) + (a - 1) * c + beta, -2 * ((a - 1) + (a + 1) * c), (a + 1) + (a - 1) * c - beta };
    } else {
        q = { a * ((a + 1) + (a - 1) * c + beta), -2 * a * ((a - 1) + (a + 1) * c), a * ((a + 1) + (a - 1) * c - beta),
            (a + 1) - (a - 1) * c + beta, 2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - beta };
    }
    EvaluateCascade({ &q, 1 }, out);
}

void HighPassResponse(int family, int slope, int hz, Curve& out)
{
    if (slope < 0 || slope > kSlopeMax) {
        Flat(out);
        return;
    }
    family = std::clamp(family, 0, 2);
    double fc = ClampFreq(hz);
    // A Bessel high-pass is designed below the set cut-off. Slope 2 divides by about 1.285, so a
    // 1000 Hz cut-off is designed at about 778 Hz.
    if (family == kBessel && slope > 0)
        fc /= kBesselHighPassDivisor[static_cast<std::size_t>(slope)];
    std::array<Biquad, 4> sections {};
    const int n = BuildDampedSections(Damping(family, slope), slope, kDesignFactor * fc, true, sections);
    EvaluateCascade({ sections.data(), static_cast<std::size_t>(n) }, out);
}

void LowPassResponse(int family, int slope, int hz, Curve& out)
{
    if (slope < 0 || slope > kSlopeMax) {
        Flat(out);
        return;
    }
    family = std::clamp(family, 0, 2);
    std::array<Biquad, 4> sections {};
    int n = 0;
    // Low-passes of other families, and every slope 0, use damped sections.
    if (family != kBessel || slope == 0) {
        // Slope 0 is the same first-order section for every family.
        const DampingRow& d = Damping(family == kBessel ? kButterworth : family, slope);
        n = BuildDampedSections(d, slope, kDesignFactor * ClampFreq(hz), false, sections);
    } else {
        const BesselLowPassRow& row = kBesselLowPass[static_cast<std::size_t>(slope)];
        // For example, Bessel slope 1 at 1000 Hz is designed at 1000 / 1.3617, about 734 Hz.
        const double w0 = kDesignFactor * (ClampFreq(hz) / row.divisor);
        const double t = std::tan(w0 * 0.5);
        const double tt = t * t;
        for (const Prototype& p : row.sections) {
            // Rows with fewer than four sections leave the rest at zero, and a zero a marks those
            // entries to be skipped.
            if (p.a == 0.0)
                continue;
            // This is the prototype with s = (1 - z^-1) / (t (1 + z^-1)), multiplied through by t²
            // (1 + z^-1)².
            sections[static_cast<std::size_t>(n++)]
                = { tt, 2 * tt, tt, p.a * t + tt + p.b, 2 * tt - 2 * p.b, tt - p.a * t + p.b };
        }
    }
    EvaluateCascade({ sections.data(), static_cast<std::size_t>(n) }, out);
}

} // namespace response
