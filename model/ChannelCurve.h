#pragma once
// A channel's summed response curve in window pixels, shared by the outputs,
// the inputs and the effect: one column per frequency of the table across the
// plot, the rows from the channel's band set.

#include <array>

#include "model/KTVEQ.h"
#include "platform/core/Geometry.h"

using CurvePoints = std::array<CPoint, kFreqPoints>;
using CurvePointsF = std::array<PointF, kFreqPoints>;

// Places the curve's columns across the plot with its rows at the plot's
// middle, and lays out the band set. A plot given upside down or inside out
// counts as 0 wide or high. Returns the plot size used.
CSize PlaceChannelCurve(CKTVEQ& eq, const CRect& plot, CurvePoints& points, CurvePointsF& pointsF);
// Sums the band set's response into the curve's rows.
void SumChannelCurve(CKTVEQ& eq, CurvePoints& points, CurvePointsF& pointsF);
