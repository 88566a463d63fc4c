/*
 * Places a channel's response curve in window pixels and fills its rows from the band set's summed
 * response. PlaceChannelCurve sets the columns and hands the plot rectangle to the equaliser, so
 * it must run before SumChannelCurve.
 */
#include "model/ChannelCurve.h"

#include <algorithm>

#include "image/Tables.h"

CSize PlaceChannelCurve(CKTVEQ& eq, const CRect& plot, CurvePoints& points, CurvePointsF& pointsF)
{
    // std::max turns a negative extent into 0: for example, left 50 and right 10 give a width of
    // -40, which is stored as 0.
    const CSize size(std::max(0, plot.Width()), std::max(0, plot.Height()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i] = { FreqToX(g_FreqTable[i], size.cx) + kPlotLeft, size.cy / 2 };
        pointsF[i].X = FreqToXf(g_FreqTable[i], size.cx) + kPlotLeft;
    }
    eq.SetPlotRect(plot);
    return size;
}

void SumChannelCurve(CKTVEQ& eq, CurvePoints& points, CurvePointsF& pointsF)
{
    eq.SumResponse();
    const auto& sum = eq.GetSumPoints();
    const auto& sumF = eq.GetSumPointsF();
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].y = sum[i].y;
        pointsF[i].Y = sumF[i].Y;
    }
}
