// CFilter: its response curve and the curve's placement in the plot.
#include <algorithm>

#include "model/Filter.h"

namespace
{

// Rows far off the plot still convert to pixels without overflowing an int.
constexpr double kDrawableDb = 10000.0;

} // namespace

// CurrentKey and the high-pass and low-pass calculations both call this, so the key records the
// slope that is actually drawn.
int CFilter::DrawnSlope() const
{
    const int s = m_nSlope;
    if (m_nSlopeListMode == kShortSlopeList && s == 2)
        return 3; // labelled 24 dB/oct
    return s;
}

// The key holds only what each kind's calculation reads, and every flat case gets the single kind
// -2 with default fields. Two bypassed peaking bands at 100 and 5000 Hz therefore give equal keys,
// and a shelf keeps its slope only as 0 or 1, which is all ShelfResponse distinguishes.
CFilter::ResponseKey CFilter::CurrentKey() const
{
    constexpr int kFlat = -2;
    ResponseKey key;
    const int kind = m_nKind;
    const int hz = m_nFreq;
    switch (kind) {
    case kPeaking:
        if (m_bForcedOff || m_bBypass)
            key.kind = kFlat;
        else
            key = { kind, 0, 0, hz, m_dGain, m_dBandwidth };
        break;
    case kLowShelf:
    case kHighShelf:
        if (m_bForcedOff || m_bBypass || m_dGain == 0.0)
            key.kind = kFlat;
        else
            key = { kind, m_nSlope != 0 ? 1 : 0, 0, hz, m_dGain, 0.0 };
        break;
    case kHighPass:
    case kLowPass:
        // A high-pass at the lowest frequency, a low-pass at the highest, or a switched-off slope
        // draws flat.
        if (hz == (kind == kHighPass ? kFreqMin : kFreqMax) || m_nSlope == kSlopeOff)
            key.kind = kFlat;
        else
            key = { kind, DrawnSlope(), m_nFamily, hz, 0.0, 0.0 };
        break;
    default:
        key.kind = kFlat;
        break;
    }
    return key;
}

// m_lastKey starts with kind -1, which differs from the flat kind -2, so the first call computes
// even a flat curve.
void CFilter::UpdateResponse()
{
    const ResponseKey key = CurrentKey();
    const bool changed = !(key == m_lastKey);
    if (changed) {
        switch (key.kind) {
        case kPeaking:
            CalcPeakResponse();
            break;
        case kLowShelf:
        case kHighShelf:
            CalcShelfResponse();
            break;
        case kHighPass:
            CalcHighPassResponse();
            break;
        case kLowPass:
            CalcLowPassResponse();
            break;
        default:
            m_dResponse.fill(0.0);
            break;
        }
        m_lastKey = key;
    }
    // Rows depend on both the response and the plot height, so a resize redoes the rows without
    // recomputing the response.
    if (changed || m_nCurveHeight != m_nPlotHeight) {
        for (std::size_t i = 0; i < m_dResponse.size(); ++i) {
            const double dB = std::clamp(m_dResponse[i], -kDrawableDb, kDrawableDb);
            // Point 0 and the last point are the 0 dB ends that SetPlotRect places, so response
            // point i becomes curve point i + 1.
            m_ptCurve[i + 1].y = GainToY(dB, m_nPlotHeight) + kPlotTop;
        }
        m_nCurveHeight = m_nPlotHeight;
    }
}

void CFilter::CalcPeakResponse()
{
    response::PeakResponse(m_nFreq, m_dGain, m_dBandwidth, m_dResponse);
}

void CFilter::CalcShelfResponse()
{
    response::ShelfResponse(m_nKind, m_nSlope, m_nFreq, m_dGain, m_dResponse);
}

void CFilter::CalcHighPassResponse()
{
    response::HighPassResponse(m_nFamily, DrawnSlope(), m_nFreq, m_dResponse);
}

void CFilter::CalcLowPassResponse()
{
    response::LowPassResponse(m_nFamily, DrawnSlope(), m_nFreq, m_dResponse);
}

// Negative sizes become 0. Columns depend only on the width, so they are placed only here. The
// following UpdateResponse redoes the rows whenever the height differs from the one they were last
// placed for.
void CFilter::SetPlotRect(const CRect& plot)
{
    m_nPlotHeight = std::max(0, plot.Height());
    m_nPlotWidth = std::max(0, plot.Width());
    PlaceHandles();
    const int zeroY = GainToY(0.0, m_nPlotHeight) + kPlotTop;
    m_ptCurve.front() = { kPlotLeft, zeroY };
    m_ptCurve.back() = { m_nPlotWidth + kPlotLeft, zeroY };
    for (std::size_t i = 0; i < g_FreqTable.size(); ++i)
        m_ptCurve[i + 1].x = FreqToX(g_FreqTable[i], m_nPlotWidth) + kPlotLeft;
    UpdateResponse();
}
