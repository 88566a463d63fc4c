#pragma once
// Magnitude responses of the filters at the 241 points of g_FreqTable, from
// digital biquad sections at 96 kHz, in decibels. Pure functions of their
// arguments; thread-safe. Out-of-range family, slope and frequency values are
// clamped (a frequency to 20..20000 Hz), so no table is read past its end.

#include <array>
#include <span>

#include "image/Tables.h"
#include "model/FilterTypes.h"

namespace response
{

constexpr double kSampleRate = 96000.0;
constexpr double kTwoPi = 6.2831852;
// Two pi over the sample rate to seven digits: the design angle is kDesignFactor * fc.
constexpr double kDesignFactor = 0.00006544985;
constexpr double kLn2 = 0.69314718;
// Replaces a crossover section's a0 that is exactly 0.
constexpr double kSmallestDenominator = 1e-10;

using Curve = std::array<double, kFreqPoints>;

// One section H(z) = (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2).
struct Biquad {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0;
    double a0 = 1.0, a1 = 0.0, a2 = 0.0;
};

// Evaluation angle of table point i: kTwoPi * g_FreqTable[i] / kSampleRate.
double PointAngle(int i);

// Sum of the sections' levels in dB at every table point. A level that would be
// minus infinity (a zero on the unit circle) is held at about -3077 dB.
void EvaluateCascade(std::span<const Biquad> sections, Curve& out);

// Peaking band of gainDb at bandwidthOct octaves, centred on the table
// frequency nearest to hz.
void PeakResponse(int hz, double gainDb, double bandwidthOct, Curve& out);

// Low or high shelf (kind kLowShelf or kHighShelf) at hz. Slope 0 is the
// 6 dB/oct design; every other slope draws the 12 dB/oct design. A gain of
// exactly 0.0 is flat.
void ShelfResponse(int kind, int slope, int hz, double gainDb, Curve& out);

// High-pass and low-pass of the family (0..2) and slope (0..7, 6 to 48 dB/oct)
// at the cut-off hz. Slope kSlopeOff is flat.
void HighPassResponse(int family, int slope, int hz, Curve& out);
void LowPassResponse(int family, int slope, int hz, Curve& out);

} // namespace response
